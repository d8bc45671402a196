/*
 * Holds the menu commands as data and checks a form against a command. buildTable builds every
 * MenuCommand once; menuCommands hands out that same table for the rest of the program, so the
 * pointers that findMenuCommand returns stay valid. missingTargets runs each before and after
 * setting through fits, which accepts the same controls that the main window's applySetting can
 * act on, and names each setting that would do nothing.
 */
#include "MenuCommands.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

namespace {

using S = ScreenSetting;

// Repeated settings are named once, and the lambdas build the recurring BtnCreate caption and
// Property settings. Each command is given as action, form, caption, before and after; within a
// list, settings are applied in order, so for a change command FrmBody is hidden only after Opdoc
// has been clicked and ends hidden whatever the click did to it.
QVector<MenuCommand> buildTable() {
    const S hideClientStrip{S::Hide, "FrmClient", {}};
    const S showClientStrip{S::Show, "FrmClient", {}};
    const S selectDocument{S::Select, "Opdoc", {}};
    const S hideBody{S::Hide, "FrmBody", {}};
    auto caption = [](const char* text) { return S{S::Caption, "BtnCreate", text}; };
    // A Property setting, so it only takes effect on a form that declares GType_operation; fits
    // reports it otherwise.
    auto operation = [](const char* kind) { return S{S::Property, "GType_operation", kind}; };
    // The maintenance screens take their mode from here once, not from the button's caption.
    auto mode = [](const char* name) { return S{S::Property, "Mode", name}; };

    return {
        {"ClientCreate",
         "Client_Crud",
         "Nuevo Cliente",
         {hideClientStrip, caption("CREAR CLIENTE"), mode("create")},
         {}},
        {"ClientChange",
         "Client_Crud",
         "Modificar Datos del Cliente",
         {showClientStrip, caption("MODIFICAR CLIENTE"), mode("modify"), selectDocument, hideBody},
         {}},
        {"ClientDelete",
         "Client_Crud",
         "Eliminar Datos del Cliente",
         {showClientStrip, caption("ELIMINAR CLIENTE"), mode("delete"), selectDocument, hideBody},
         {}},
        {"CreateProvider",
         "Provider_Crud",
         "Nuevo Proveedor",
         {hideClientStrip, caption("CREAR PROVEEDOR"), mode("create")},
         {}},
        {"UpdateProvider",
         "Provider_Crud",
         "Modificar Datos del Proveedor",
         {showClientStrip, caption("MODIFICAR PROVEEDOR"), mode("modify"), selectDocument,
          hideBody},
         {}},
        {"DeleteProvider",
         "Provider_Crud",
         "Modificar Datos del Proveedor",
         {showClientStrip, caption("ELIMINAR PROVEEDOR"), mode("delete"), selectDocument, hideBody},
         {}},
        {"InputsCreate",
         "List_Price",
         "Nuevo Insumo",
         {caption("CREAR INSUMO"), {S::Hide, "BtnSearch", {}}},
         {}},
        {"InputsUpdate",
         "List_PriceEdit",
         "Nuevo Insumo",
         {caption("MODIFICAR INSUMO"), {S::Show, "BtnSearch", {}}},
         {}},
        {"quotation",
         "InvoiceAndQuotation",
         "Cotización Vorneza",
         {{S::Caption, "LblTittleCapture", "ESCOJA MATERIALES PARA COTIZACIÓN"},
          {S::Caption, "Lbltitle_in", "COTIZACIÓN N°"},
          selectDocument,
          {S::Select, "OpNot", {}},
          {S::Hide, "frmPagos", {}}},
         {operation("Cotización"), {S::Caption, "BtnCreate", "COTIZAR"}}},
        {"SaleEasy",
         "Sale_Easy",
         "Venta y chicharrones Vorneza",
         {{S::Caption, "Lbltitle_in", "VENTA N°"}, selectDocument},
         {operation("Venta"), {S::Caption, "BtnCreate", "VENTA"}}},
        {"invoice",
         "InvoiceAndQuotation",
         "Facturación Vorneza",
         {{S::Caption, "LblTittleCapture", "ESCOJA MATERIALES PARA FACTURACIÓN"},
          {S::Caption, "Lbltitle_in", "FACTURA N°"},
          selectDocument,
          {S::Select, "OpNot", {}},
          // An invoice takes a deposit, also on a screen the quotation command left without
          // its deposit panel.
          {S::Show, "frmPagos", {}}},
         {operation("Factura"), {S::Caption, "BtnCreate", "FACTURAR"}}},
        {"EndProyect", "PaymentsCredits", "Pagos y abonos Vorneza", {}, {}},
        {"CreateUsers",
         "Admin_Users",
         "Nuevo Usuario",
         {{S::Hide, "FrmUser", {}}, caption("CREAR USUARIO"), mode("create")},
         {}},
        {"UpdateUsers",
         "Admin_Users",
         "Modificar Usuario",
         {mode("modify"),
          {S::Select, "OpName", {}},
          {S::Show, "FrmUser", {}},
          caption("MODIFICAR USUARIO")},
         {}},
        {"ViewClients", "ViewClient", "Nuestro Clientes", {}, {}},
        {"Profitability", "ViewProfitability", "Rentabilidad de Proyectos", {}, {}},
        {"Cartera", "ViewCartera", "Cartera de Clientes", {}, {}},
        {"TurnoverSecuritiesAdministrators",
         "Admin_ValuesFact",
         "Administrador de valores operativos en facturación",
         {caption("ACTUALIZAR")},
         {}},
        {"WorkshopDetails", "Admin_Workshop", "Datos del Taller", {caption("ACTUALIZAR")}, {}},
    };
}

} // namespace

const QVector<MenuCommand>& menuCommands() {
    // A function-local static is built once on first use, and C++ makes that first use safe across
    // threads.
    static const QVector<MenuCommand> table = buildTable();
    return table;
}

// A linear search in table order; the first matching action wins, and an unknown action gives
// nullptr, which callers treat as nothing to run.
const MenuCommand* findMenuCommand(const QString& action) {
    for (const MenuCommand& command : menuCommands()) {
        if (command.action == action)
            return &command;
    }
    return nullptr;
}

namespace {

bool fits(const QWidget* form, const ScreenSetting& setting) {
    if (setting.kind == ScreenSetting::Property)
        return form->metaObject()->indexOfProperty(setting.target.toLatin1().constData()) >= 0;
    // A missing control is null, and qobject_cast of null is null, so it fails every kind below.
    const QWidget* control = form->findChild<QWidget*>(setting.target);
    switch (setting.kind) {
    case ScreenSetting::Hide:
    case ScreenSetting::Show:
        return control != nullptr;
    case ScreenSetting::Caption:
        return qobject_cast<const QAbstractButton*>(control) ||
               qobject_cast<const QLabel*>(control);
    case ScreenSetting::Select:
        // Select needs a button because applySetting runs it through click().
        return qobject_cast<const QAbstractButton*>(control) != nullptr;
    case ScreenSetting::Property:
        break;
    }
    return false;
}

QString describe(const ScreenSetting& setting) {
    static const char* const kinds[] = {"hide", "show", "caption", "select", "property"};
    // Indexes the array by the kind's enum value, so the array follows the enum's order; a Select
    // setting on "Opdoc" reads "select Opdoc".
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(kinds[setting.kind]), setting.target);
}

} // namespace

QStringList missingTargets(const QWidget* form, const MenuCommand& command) {
    QStringList missing;
    // Before settings are checked first, then after settings, so the list follows the order they
    // are applied in.
    for (const QVector<ScreenSetting>* settings : {&command.before, &command.after}) {
        for (const ScreenSetting& setting : *settings) {
            if (!fits(form, setting))
                missing << describe(setting);
        }
    }
    return missing;
}
