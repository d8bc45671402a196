/*
 * Fills a PartyScreenSetup for the providers' maintenance screen with its form name, table, sizes
 * in twips, colour, captions and messages, plus lambdas that send searching, the document check,
 * adding, updating and deleting to a C_CRUD_Provider. The constructor passes that setup to its
 * PartyScreen base.
 */
#include "Provider_Crud.h"

#include "C_CRUD_Provider.h"
#include "Twips.h"

namespace {

PartyScreenSetup providerSetup() {
    PartyScreenSetup setup;
    setup.formName = QStringLiteral("Provider_Crud");
    setup.table = QStringLiteral("Provider");
    setup.widthTwips = 12735;
    setup.loadHeightTwips = 6000;
    // With the grid shown the screen is 1910 twips taller than at load (7910 against 6000).
    setup.gridHeightTwips = 7910;
    setup.backColour = bgr(0x000000); // the menu-text colour, black
    setup.gridFirstHeader = QStringLiteral("Proveedor");
    setup.createCaption = QStringLiteral("CREAR PROVEEDOR");
    setup.modifyCaption = QStringLiteral("MODIFICAR PROVEEDOR");
    setup.deleteCaption = QStringLiteral("ELIMINAR PROVEEDOR");
    setup.missingFields =
        QStringLiteral("Para poder generar el prveedor debe registrar los campos obligatorios "
                       "señalados en la parte superior!");
    setup.searchNotChosen =
        QStringLiteral("Para poder generar el PROVEEDOR debe registrar los campos obligatorios "
                       "señalados en la parte superior!");
    setup.duplicatePrefix = QStringLiteral("el Proveedor  ");
    setup.created = QStringLiteral("El Proveedor creado con exito!");
    setup.modified = QStringLiteral("El Proveedor ha sido modificado con exito!");
    setup.deleted = QStringLiteral("El Proveedor ha sido eliminado con exito!");
    // Each lambda builds its own C_CRUD_Provider for the one call, so no instance outlives a
    // single operation.
    setup.search = [](const QString& op_Search, const QString& value) {
        return C_CRUD_Provider().Charge_List_Provider(op_Search, value);
    };
    setup.documentTaken = [](const QString& document) {
        return C_CRUD_Provider().Document_Taken(document);
    };
    setup.add = [](const PartyRecords::Fields& f) {
        return C_CRUD_Provider().Add_Provider(f.Name, f.IdDocument, f.Documents, f.StreetAddress,
                                              f.Phone, f.Email, f.Observations, f.Id_User);
    };
    // Takes the same fields in the same order as add, with the row's id put first.
    setup.update = [](qint64 id, const PartyRecords::Fields& f) {
        return C_CRUD_Provider().Update_Provider(id, f.Name, f.IdDocument, f.Documents,
                                                 f.StreetAddress, f.Phone, f.Email, f.Observations,
                                                 f.Id_User);
    };
    setup.remove = [](qint64 id) { return C_CRUD_Provider().Delete_Provider(id); };
    return setup;
}

} // namespace

// The setup is built anew for every screen constructed.
Provider_Crud::Provider_Crud(QWidget* parent)
    : PartyScreen(providerSetup(), parent) {
}
