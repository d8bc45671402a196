/*
 * Builds the sales screens' client search bar and finds the client its list names. Choosing
 * "Documento" or "Nombre" clears the list, resizes it (with "BUSCAR" moved after it), fills it
 * from the Client table's document or name column and leaves it on the choose entry. find() looks
 * up the list's text in the mode the checked option gives, first for the client's row and then for
 * its Id. "CREAR CLIENTE" sets Crear_client and opens the client screen. The event filter then
 * reloads the list for the checked option the next time the user moves into it, so a client
 * created meanwhile appears.
 */
#include "SaleClientSearch.h"

#include "C_CRUD_client.h"
#include "C_General_Procedures.h"
#include "FormParts.h"
#include "Lookups.h"
#include "MasterScreenParts.h"
#include "ScreenHost.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>

const QString SaleClientSearch::kChoose = MasterScreenParts::kChoose;

namespace {

// Places in the bar, in twips.
constexpr int kOptionTop = 150;
constexpr int kOptionWidth = 1400;
constexpr int kButtonHeight = 450;
constexpr int kListLeft = 3300;
constexpr int kListTop = 150;
constexpr int kListByDocument = 2500;
constexpr int kListByName = 5865;
constexpr int kSearchWidth = 1400;
constexpr int kGap = 120;

} // namespace

SaleClientSearch::SaleClientSearch(QWidget* form)
    : QWidget(form) {
    setObjectName(QStringLiteral("FrmClient"));
    setAutoFillBackground(false);

    m_byDocument = FormParts::option(QStringLiteral("Opdoc"), QStringLiteral("Documento"), this);
    place(m_byDocument, 180, kOptionTop, kOptionWidth, kButtonHeight);
    m_byName = FormParts::option(QStringLiteral("OpName"), QStringLiteral("Nombre"), this);
    // "Nombre" sits 90 twips after the 1400-wide "Documento" option, so it starts at 180 + 1400 +
    // 90 = 1670.
    place(m_byName, 180 + kOptionWidth + 90, kOptionTop, kOptionWidth, kButtonHeight);

    m_list = MasterScreenParts::list(QStringLiteral("CbnSearch"), this);
    m_search = FormParts::button(QStringLiteral("BtnSearch"), QStringLiteral("BUSCAR"), this);
    // The button's parent is the form, not this bar, so the screen decides where it goes.
    m_createClient =
        FormParts::button(QStringLiteral("BtnCreateClient"), QStringLiteral("CREAR CLIENTE"), form);
    // Nothing is listed until an option is chosen (the menu command chooses "Documento").
    placeList(false);

    // The bar watches the list's own events so it can react when the list takes the focus.
    m_list->installEventFilter(this);
    connect(m_byDocument, &QAbstractButton::clicked, this, &SaleClientSearch::Opdoc_Click);
    connect(m_byName, &QAbstractButton::clicked, this, &SaleClientSearch::OpName_Click);
    connect(m_search, &QPushButton::clicked, this, &SaleClientSearch::searchRequested);
    connect(m_createClient, &QPushButton::clicked, this, &SaleClientSearch::BtnCreateClient_Click);
}

QString SaleClientSearch::searchMode() const {
    return m_byName->isChecked() ? QStringLiteral("Name") : QStringLiteral("Doc");
}

bool SaleClientSearch::nothingChosen() const {
    return m_list->currentText() == kChoose;
}

std::optional<SaleClientSearch::Found> SaleClientSearch::find() const {
    const QString mode = searchMode();
    const QString sought = m_list->currentText();
    std::optional<RecordArray> row = C_CRUD_client().Charge_List_Client(mode, sought);
    // A missing or empty row means no client holds the text, and no Id lookup is made then.
    if (!row || row->isEmpty())
        return std::nullopt;
    // Both lookups deliver the clients in the order they were stored, so this is the client
    // of row 0.
    const qint64 id = C_General_Procedures().Recover_Id(mode, QStringLiteral("Client"), sought);
    // An Id of 0 is treated as no client found, even if a row came back.
    if (id == 0)
        return std::nullopt;
    return Found{id, std::move(*row)};
}

void SaleClientSearch::Opdoc_Click() {
    loadList(false);
}

void SaleClientSearch::OpName_Click() {
    loadList(true);
}

void SaleClientSearch::loadList(bool byName) {
    // Reloading clears the flag, so later focus-ins do nothing until "CREAR CLIENTE" is pressed
    // again.
    Crear_client = false;
    m_list->clear();
    placeList(byName);
    fillFromTable(m_list, QStringLiteral("Client"),
                  byName ? QStringLiteral("Add_Name") : QStringLiteral("Add_Doc"));
    MasterScreenParts::choose(m_list);
}

void SaleClientSearch::placeList(bool byName) {
    // By document the list is 2500 wide and "BUSCAR" goes to 3300 + 2500 + 120 = 5920; by name it
    // is 5865 wide and "BUSCAR" goes to 9285.
    const int width = byName ? kListByName : kListByDocument;
    place(m_list, kListLeft, kListTop, width, kButtonHeight);
    place(m_search, kListLeft + width + kGap, kOptionTop, kSearchWidth, kButtonHeight);
}

void SaleClientSearch::CbnSearch_GotFocus() {
    // The list is reloaded only after "CREAR CLIENTE"; otherwise the focus leaves its contents and
    // current text alone.
    if (!Crear_client)
        return;
    // With neither option checked this takes the document branch.
    if (m_byName->isChecked())
        OpName_Click();
    else
        Opdoc_Click();
}

void SaleClientSearch::BtnCreateClient_Click() {
    Crear_client = true;
    // The client screen opens as the clients' menu command "Crear" opens it; this screen
    // stays open behind it.
    if (ScreenHost* host = ScreenHost::of(this))
        host->openCommand(QStringLiteral("ClientCreate"));
}

bool SaleClientSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // Closing the list's own drop-down, or coming back to the program, is not entering
        // the list.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The check on the drop-down's view skips focus that arrives while the popup is still
        // showing, so a reload never empties a list the user is picking from.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !m_list->view()->isVisible())
            CbnSearch_GotFocus();
    }
    return QWidget::eventFilter(watched, event);
}
