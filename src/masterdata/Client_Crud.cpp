/*
 * Builds the client maintenance screen by filling a PartyScreenSetup with the Client table's sizes
 * in twips, colour, captions and messages, and with callbacks to C_CRUD_client for search,
 * document check, add, update and remove; the constructor hands the finished setup to PartyScreen.
 */
#include "Client_Crud.h"

#include "C_CRUD_client.h"
#include "Twips.h"

namespace {

const QString kCreateCaption = QStringLiteral("CREAR CLIENTE");

PartyScreenSetup clientSetup() {
    PartyScreenSetup setup;
    setup.formName = QStringLiteral("Client_Crud");
    setup.table = QStringLiteral("Client");
    setup.widthTwips = 12870;
    setup.loadHeightTwips = 6400;
    setup.gridHeightTwips = 7875;
    setup.backColour = bgr(0x800000);
    setup.gridFirstHeader = QStringLiteral("Cliente");
    setup.createCaption = kCreateCaption;
    setup.modifyCaption = QStringLiteral("MODIFICAR CLIENTE");
    setup.deleteCaption = QStringLiteral("ELIMINAR CLIENTE");
    setup.missingFields =
        QStringLiteral("Para poder generar el cliente debe registrar los campos obligatorios "
                       "señalados en la parte superior!");
    setup.searchNotChosen = setup.missingFields;
    setup.duplicatePrefix = QStringLiteral("el Cliente  ");
    setup.created = QStringLiteral("Cliente creado con exito!");
    setup.modified = QStringLiteral("Cliente ha sido modificado con exito!");
    setup.deleted = QStringLiteral("Cliente ha sido eliminado con exito!");
    // Each callback builds a fresh C_CRUD_client for its single call.
    setup.search = [](const QString& op_Search, const QString& value) {
        return C_CRUD_client().Charge_List_Client(op_Search, value);
    };
    setup.documentTaken = [](const QString& document) {
        return C_CRUD_client().Document_Taken(document);
    };
    // The fields go in C_CRUD_client's parameter order: Name, IdDocument, Documents,
    // StreetAddress, Phone, Email, Observations, Id_User; two swapped arguments of the same type
    // would still compile.
    setup.add = [](const PartyRecords::Fields& f) {
        return C_CRUD_client().Add_Client(f.Name, f.IdDocument, f.Documents, f.StreetAddress,
                                          f.Phone, f.Email, f.Observations, f.Id_User);
    };
    setup.update = [](qint64 id, const PartyRecords::Fields& f) {
        return C_CRUD_client().Update_Client(id, f.Name, f.IdDocument, f.Documents, f.StreetAddress,
                                             f.Phone, f.Email, f.Observations, f.Id_User);
    };
    setup.remove = [](qint64 id) { return C_CRUD_client().Delete_client(id); };
    return setup;
}

} // namespace

// clientSetup runs anew for each screen built.
Client_Crud::Client_Crud(QWidget* parent)
    : PartyScreen(clientSetup(), parent) {
}
