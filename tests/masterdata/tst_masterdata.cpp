/*
 * Exercises the master data: clients and providers, the client list, and the supplier price list
 * with its material measures. Each test starts from a fresh TestProgram and writes rows either
 * through the classes under test or with plain SQL. It then checks the RecordArray texts, the
 * Db::kOk or empty result codes, and the message boxes taken from program.messages(). Client and
 * provider tests share one body through the anonymous-namespace helpers and the party column of
 * parties_data. fillPriceList lays out a price list whose orphan entry and foreign-measure entry
 * let the list and view tests show which joins drop what.
 */
#include "Amounts.h"
#include "C_CRUD_Provider.h"
#include "C_CRUD_client.h"
#include "C_List_Price.h"
#include "Database.h"
#include "Dates.h"
#include "HeldWriteLock.h"
#include "PartyRecords.h"
#include "TestProgram.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// These serve both as the party column value and as the table name in raw SQL, so they must spell
// the tables exactly.
const QString kClient = QStringLiteral("Client");
const QString kProvider = QStringLiteral("Provider");

// Clients and providers share their behaviour; the party tests run on both through these.
QString addParty(const QString& party, const QString& name, const QString& document,
                 qint64 idDocument = 1, qint64 user = 7) {
    const QString address = QStringLiteral("CALLE 10 # 4-21");
    const QString phone = QStringLiteral("3001234567");
    const QString email = QStringLiteral("correo@taller.co");
    const QString notes = QStringLiteral("SIN OBSERVACIONES");
    // Every party gets the same address, phone, email and notes, so tests vary only name,
    // document, document type and user; any party other than kClient goes to the provider class.
    if (party == kClient)
        return C_CRUD_client().Add_Client(name, idDocument, document, address, phone, email, notes,
                                          user);
    return C_CRUD_Provider().Add_Provider(name, idDocument, document, address, phone, email, notes,
                                          user);
}

// Rewrites every field with fixed values (document type 2, document 900, and so on) so a test can
// see that the whole row changed; only the name and the user vary.
QString updateParty(const QString& party, qint64 id, const QString& name, qint64 user) {
    if (party == kClient)
        return C_CRUD_client().Update_Client(
            id, name, 2, QStringLiteral("900"), QStringLiteral("CARRERA 7"), QStringLiteral("601"),
            QStringLiteral("otro@taller.co"), QStringLiteral("NUEVO"), user);
    return C_CRUD_Provider().Update_Provider(
        id, name, 2, QStringLiteral("900"), QStringLiteral("CARRERA 7"), QStringLiteral("601"),
        QStringLiteral("otro@taller.co"), QStringLiteral("NUEVO"), user);
}

// The mode and value go straight to the list method; as the search test shows, "Name" searches
// names and any other mode searches the document number.
std::optional<RecordArray> searchParty(const QString& party, const QString& mode,
                                       const QString& value) {
    if (party == kClient)
        return C_CRUD_client().Charge_List_Client(mode, value);
    return C_CRUD_Provider().Charge_List_Provider(mode, value);
}

QString deleteParty(const QString& party, qint64 id) {
    if (party == kClient)
        return C_CRUD_client().Delete_client(id);
    return C_CRUD_Provider().Delete_Provider(id);
}

// The two tables spell the user column differently: Id_user for clients and Id_User for providers.
QString userColumn(const QString& party) {
    return party == kClient ? QStringLiteral("Id_user") : QStringLiteral("Id_User");
}

// Collects one row's texts in field order; RecordArray::text takes the field first and then the
// row.
QStringList rowTexts(const RecordArray& rows, qint64 row) {
    QStringList out;
    for (int f = 0; f < rows.fieldCount(); ++f)
        out << rows.text(f, row);
    return out;
}

// Takes the next pending box, which also consumes it; its text, Warning icon and title must all
// match.
void expectWarning(TestProgram& program, const QString& text) {
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, Messages::Icon::Warning);
    QCOMPARE(box.title, QStringLiteral("Información!"));
}

} // namespace

class TestMasterdata : public QObject {
    Q_OBJECT

private slots:
    void parties_data();
    void searchGivesTheRowInFieldOrder_data() { parties_data(); }
    void searchGivesTheRowInFieldOrder();
    void searchWithoutMatchWarns_data() { parties_data(); }
    void searchWithoutMatchWarns();
    void valuesWithApostrophesAreStoredAsTyped_data() { parties_data(); }
    void valuesWithApostrophesAreStoredAsTyped();
    void updateRewritesTheRowAndItsDate_data() { parties_data(); }
    void updateRewritesTheRowAndItsDate();
    void deleteRemovesOnlyUnreferencedParties_data() { parties_data(); }
    void deleteRemovesOnlyUnreferencedParties();

    void clientListIsByNameAndCountMatches();
    void clientListTextsComeFromIndexes_data();
    void clientListTextsComeFromIndexes();
    void clientListOfNoClientsWarns();

    void entryListJoinsProviderMaterialAndMeasure();
    void entryListOfAnEmptyPriceListWarns();
    void entryListAnswersABusyDatabaseSilently();
    void measuresOfAMaterial();
    void saleViewListsEveryProvidersEntries();
    void providerViewGeneralAndDetailed();
    void providerViewFindingNothingAnswersVacio_data();
    void providerViewFindingNothingAnswersVacio();
    void providerViewFailingOtherwiseIsNotVacio();
    void entriesAreWrittenAsGiven();

private:
    // Two providers, an orphan entry (no such provider) and an entry whose measure belongs to
    // another material. Material 0 owns measures 1 to 4, material 1 measures 5 to 8.
    void fillPriceList(TestProgram& program);
};

// Shared by the five party tests through their own _data slots, so each of them runs once per
// table.
void TestMasterdata::parties_data() {
    QTest::addColumn<QString>("party");
    QTest::newRow("client") << kClient;
    QTest::newRow("provider") << kProvider;
}

void TestMasterdata::searchGivesTheRowInFieldOrder() {
    QFETCH(QString, party);
    TestProgram program;
    QCOMPARE(addParty(party, QStringLiteral("CARPINTERÍA LOS PINOS"), QStringLiteral("800")),
             Db::kOk);
    // Document type 3, which the search shows as PASAPORTE; the other two parties use type 1.
    QCOMPARE(addParty(party, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("801"), 3), Db::kOk);
    QCOMPARE(addParty(party, QStringLiteral("MADERAS DEL SUR"), QStringLiteral("802")), Db::kOk);

    // Expected texts of the 801 party in the list's field order: name, document type description,
    // document, address, phone, email, notes, then one more field.
    const QStringList first{QStringLiteral("MADERAS DEL SUR"),
                            QStringLiteral("PASAPORTE"),
                            QStringLiteral("801"),
                            QStringLiteral("CALLE 10 # 4-21"),
                            QStringLiteral("3001234567"),
                            QStringLiteral("correo@taller.co"),
                            QStringLiteral("SIN OBSERVACIONES"),
                            QStringLiteral("3")};

    // By name, both namesakes in the order they were stored.
    std::optional<RecordArray> found = searchParty(party, QStringLiteral("Name"), first.at(0));
    QVERIFY(found);
    QCOMPARE(found->rowCount(), 2);
    QCOMPARE(rowTexts(*found, 0), first);
    // Row 1 is the 802 namesake, which was stored after 801.
    QCOMPARE(found->text(2, 1), QStringLiteral("802"));

    // Any other mode searches the document number.
    found = searchParty(party, QStringLiteral("Doc"), QStringLiteral("801"));
    QVERIFY(found);
    QCOMPARE(found->rowCount(), 1);
    QCOMPARE(rowTexts(*found, 0), first);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::searchWithoutMatchWarns() {
    QFETCH(QString, party);
    TestProgram program;
    // A party whose document type does not exist is stored but never found.
    QCOMPARE(addParty(party, QStringLiteral("SIN TIPO"), QStringLiteral("555"), 99), Db::kOk);
    // The count proves the row was stored, so the empty searches below come from the missing type
    // and not from a failed insert.
    QCOMPARE(program.value("SELECT count(*) FROM " + party).toLongLong(), 1);

    // A miss returns no RecordArray and leaves a warning box; each expectWarning consumes one box,
    // so each search is checked on its own.
    QVERIFY(!searchParty(party, QStringLiteral("Name"), QStringLiteral("SIN TIPO")));
    expectWarning(program, QStringLiteral("La consulta realizada NO existe!!!"));
    QVERIFY(!searchParty(party, QStringLiteral("Doc"), QStringLiteral("404")));
    expectWarning(program, QStringLiteral("La consulta realizada NO existe!!!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::valuesWithApostrophesAreStoredAsTyped() {
    QFETCH(QString, party);
    TestProgram program;
    // An ampersand and a trailing apostrophe besides the inner one; the text must come back
    // unchanged from both the name search and the document search.
    const QString name = QStringLiteral("O'BRIEN & HIJOS'");
    QCOMPARE(addParty(party, name, QStringLiteral("12'3")), Db::kOk);
    const std::optional<RecordArray> found = searchParty(party, QStringLiteral("Name"), name);
    QVERIFY(found);
    QCOMPARE(found->text(0, 0), name);
    QCOMPARE(found->text(2, 0), QStringLiteral("12'3"));
    QCOMPARE(searchParty(party, QStringLiteral("Doc"), QStringLiteral("12'3"))->text(0, 0), name);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::updateRewritesTheRowAndItsDate() {
    QFETCH(QString, party);
    TestProgram program;
    QCOMPARE(addParty(party, QStringLiteral("ANTES"), QStringLiteral("100"), 1, 7), Db::kOk);
    QCOMPARE(addParty(party, QStringLiteral("VECINO"), QStringLiteral("101"), 1, 7), Db::kOk);
    const QString columns = QStringLiteral("SELECT Name, IdDocument, Documents, StreetAddress, "
                                           "Phone, Email, Observations, %1, CreateDate FROM %2 "
                                           "ORDER BY Id")
                                .arg(userColumn(party), party);
    // Field 8 of the first row is CreateDate: adding a party stamps it with today's date in the
    // stored format.
    QCOMPARE(program.rows(columns).first().last().toString(), Dates::todayStored());
    // Backdates every row, so the update's new date and the neighbour's untouched date can both be
    // seen.
    program.exec("UPDATE " + party + " SET CreateDate = '2020-01-31'");

    // The test takes Id 1 to be ANTES, the first row added to the fresh table.
    QCOMPARE(updateParty(party, 1, QStringLiteral("D'AVILA"), 9), Db::kOk);
    const QVector<QVariantList> rows = program.rows(columns);
    const QVariantList expected{QStringLiteral("D'AVILA"), 2,
                                QStringLiteral("900"),     QStringLiteral("CARRERA 7"),
                                QStringLiteral("601"),     QStringLiteral("otro@taller.co"),
                                QStringLiteral("NUEVO"),   9,
                                Dates::todayStored()};
    // Every field, the user (9) and the date now come from the update.
    QCOMPARE(rows.at(0), expected);
    QCOMPARE(rows.at(1).at(0).toString(), QStringLiteral("VECINO"));
    // VECINO keeps its backdated date, because the update touched only Id 1.
    QCOMPARE(rows.at(1).at(8).toString(), QStringLiteral("2020-01-31"));

    // A row that is not there: "OK", and nothing changes.
    QCOMPARE(updateParty(party, 42, QStringLiteral("FANTASMA"), 9), Db::kOk);
    QCOMPARE(program.rows(columns), rows);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::deleteRemovesOnlyUnreferencedParties() {
    QFETCH(QString, party);
    TestProgram program;
    QCOMPARE(addParty(party, QStringLiteral("LIBRE"), QStringLiteral("1")), Db::kOk);
    QCOMPARE(addParty(party, QStringLiteral("CON REGISTROS"), QStringLiteral("2")), Db::kOk);
    // Gives party 2 a dependent row: a project for a client, a price list entry for a provider.
    if (party == kClient)
        program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                     "Id_Client, CreateDate) VALUES ('Venta', 'Cancelado', 1, 2, '2026-01-05')");
    else
        program.exec("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, "
                     "Id_Provider, Description, Price) VALUES (0, 1, 2, 'MDF', '1000')");

    // A refused delete returns an empty QString rather than kOk, and explains itself in an Error
    // box whose text names what holds the party.
    QCOMPARE(deleteParty(party, 2), QString());
    const Messages::Box refusal = program.messages().take();
    QCOMPARE(refusal.text, party == kClient
                               ? QStringLiteral("El cliente tiene proyectos registrados y no se "
                                                "puede eliminar.")
                               : QStringLiteral("El proveedor tiene precios registrados en la "
                                                "lista de precios y no se puede eliminar."));
    QCOMPARE(refusal.title, QStringLiteral("Error"));

    QCOMPARE(deleteParty(party, 1), Db::kOk);
    // Id 77 does not exist, yet the delete still answers kOk.
    QCOMPARE(deleteParty(party, 77), Db::kOk);
    QCOMPARE(program.rows("SELECT Id, Name FROM " + party),
             (QVector<QVariantList>{{2, QStringLiteral("CON REGISTROS")}}));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::clientListIsByNameAndCountMatches() {
    TestProgram program;
    const C_CRUD_client clients;
    // Four clients: ZAPATA of type 1, ÁLVARO of type 99 (no such type), BELTRÁN of type 0 and
    // ARIAS of type 4.
    QCOMPARE(addParty(kClient, QStringLiteral("ZAPATA"), QStringLiteral("3")), Db::kOk);
    QCOMPARE(addParty(kClient, QStringLiteral("ÁLVARO SIN TIPO"), QStringLiteral("4"), 99),
             Db::kOk);
    QCOMPARE(addParty(kClient, QStringLiteral("BELTRÁN"), QStringLiteral("5"), 0), Db::kOk);
    QCOMPARE(addParty(kClient, QStringLiteral("ARIAS"), QStringLiteral("6"), 4), Db::kOk);
    // Gives ARIAS a known date, so field 7 of its row can be checked.
    program.exec("UPDATE Client SET CreateDate = '2025-06-30' WHERE Name = 'ARIAS'");

    const std::optional<RecordArray> list = clients.ChargeClient();
    QVERIFY(list);
    // Q_ChargeClient counts what ChargeClient lists: both leave out the client of unknown type,
    // giving 3 of 4.
    QCOMPARE(list->rowCount(), clients.Q_ChargeClient());
    QCOMPARE(list->rowCount(), 3);
    // ARIAS comes first by name; type 4 reads TARJETA DE IDENTIDAD, field 7 is CreateDate and
    // field 8 is the client's Id.
    QCOMPARE(rowTexts(*list, 0),
             (QStringList{"ARIAS", "TARJETA DE IDENTIDAD", "6", "CALLE 10 # 4-21", "3001234567",
                          "correo@taller.co", "SIN OBSERVACIONES", "2025-06-30",
                          program.value("SELECT Id FROM Client WHERE Name = 'ARIAS'").toString()}));
    QCOMPARE(list->text(0, 1), QStringLiteral("BELTRÁN"));
    // Type 0 reads CÉDULA DE CIUDADANÍA.
    QCOMPARE(list->text(1, 1), QStringLiteral("CÉDULA DE CIUDADANÍA"));
    QCOMPARE(list->text(0, 2), QStringLiteral("ZAPATA"));

    // Read a page at a time: the same Ids in the same order, the client of no known type left
    // out; of the document type, one client of each type in use.
    const std::optional<RecordArray> ids = clients.ChargeClientIds();
    QVERIFY(ids);
    QCOMPARE(ids->rowCount(), 3);
    // Field 8 of the full list holds each client's Id.
    for (qint64 r = 0; r < 3; ++r)
        QCOMPARE(ids->number(0, r), list->number(8, r));
    // Field 1, the document type: one row per listed client, holding the client's Id and the
    // length of its type's text.
    const std::optional<RecordArray> types = clients.LongestClientTexts(1, 64);
    QVERIFY(types);
    QCOMPARE(types->rowCount(), 3);
    QSet<qint64> typed;
    QList<qint64> lengths;
    for (qint64 r = 0; r < 3; ++r) {
        typed.insert(types->number(0, r));
        lengths << types->number(1, r);
    }
    // Each of the three listed clients appears, in whatever order.
    QCOMPARE(typed, (QSet<qint64>{list->number(8, 0), list->number(8, 1), list->number(8, 2)}));
    // Longest first, counted in characters: CÉDULA DE CIUDADANÍA counts 20, even though its two
    // accented letters take extra bytes in UTF-8.
    QCOMPARE(lengths, (QList<qint64>{20, 20, 3})); // two types of 20 letters, and NIT
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::clientListTextsComeFromIndexes_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("index");
    // Field n of the client list and the index that must serve it, in the list's field order; for
    // example, field 2, the document number, maps to Client_Documents_Length.
    const char* const indexes[] = {"Client_Name_Length",         "Client_Document_Type",
                                   "Client_Documents_Length",    "Client_Address_Length",
                                   "Client_Phone_Length",        "Client_Email_Length",
                                   "Client_Observations_Length", "Client_Date_Length"};
    for (int field = 0; field < int(std::size(indexes)); ++field)
        QTest::newRow(indexes[field]) << field << QString::fromLatin1(indexes[field]);
}

void TestMasterdata::clientListTextsComeFromIndexes() {
    QFETCH(int, field);
    QFETCH(QString, index);
    // Plans are compared as SQLite prints them, so the test is skipped on the server.
    SKIP_ON_SERVER("SQLite's query plan; the server's planner chooses by its statistics");
    TestProgram program;
    const Db::Statement statement =
        PartyRecords::longestTextsStatement(PartyRecords::client(), field, 64);
    QString steps;
    // The last column of each plan row is its detail text; the texts are joined one per line so
    // the checks below can match whole lines.
    for (const QVariantList& row :
         program.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.values))
        steps += row.last().toString() + QLatin1Char('\n');
    // The longest texts in the index's order, the walk stopping after them (even where every
    // text is as long as the others): no sort of every client.
    QVERIFY2(steps.contains(QStringLiteral("INDEX ") + index), qPrintable(steps));
    // The trailing newline matches only a bare scan of the table; a scan line that goes on to name
    // an index does not match.
    QVERIFY2(!steps.contains(QStringLiteral("SCAN Client\n")), qPrintable(steps));
    // Field 1, the document type, is exempt from the no-sort check.
    if (field != 1)
        QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::clientListOfNoClientsWarns() {
    TestProgram program;
    const C_CRUD_client clients;
    // With no clients the count is 0, the list is absent, and a warning box is shown.
    QCOMPARE(clients.Q_ChargeClient(), 0);
    QVERIFY(!clients.ChargeClient());
    expectWarning(program, QStringLiteral("El insumo NO existe!!!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::fillPriceList(TestProgram& program) {
    // In this fresh program these become providers 1 and 2, and the entries below refer to them by
    // those numbers.
    QCOMPARE(addParty(kProvider, QStringLiteral("MADERAS ANDINAS"), QStringLiteral("10")), Db::kOk);
    QCOMPARE(addParty(kProvider, QStringLiteral("FERRETERÍA CENTRAL"), QStringLiteral("11")),
             Db::kOk);
    const char* insert = "INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, "
                         "Id_Provider, Description, Price, Id_User, CreateDate) "
                         "VALUES (?, ?, ?, ?, ?, 1, '2026-01-01')";
    program.exec(insert, {0, 1, 1, "MDF 3MM ANDINO", "52000"});      // 1
    program.exec(insert, {0, 1, 2, "MDF 3MM CENTRAL", "49900"});     // 2
    program.exec(insert, {0, 2, 1, "MDF 9MM ANDINO", "88000"});      // 3
    program.exec(insert, {0, 1, 99, "MDF 3MM SIN PROVEEDOR", "1"});  // 4: orphan
    program.exec(insert, {1, 1, 1, "TRIPLEX EN MEDIDA AJENA", "7"}); // 5: foreign measure
}

void TestMasterdata::entryListJoinsProviderMaterialAndMeasure() {
    TestProgram program;
    fillPriceList(program);
    const std::optional<RecordArray> entries = C_List_Price().Datos_Charge_S();
    QVERIFY(entries);
    // Entries 1, 2, 3 and 5 appear: the orphan, whose provider 99 does not exist, drops out of the
    // join, while the foreign-measure entry stays.
    QCOMPARE(entries->rowCount(), 4);
    // Fields: entry Id, material, measure, provider name and description, then the material,
    // measure and provider Ids.
    QCOMPARE(rowTexts(*entries, 0),
             (QStringList{"1", "TABLERO MDF", "3 MM 1.83 X 2.44 M", "MADERAS ANDINAS",
                          "MDF 3MM ANDINO", "0", "1", "1"}));
    QCOMPARE(entries->text(0, 1), QStringLiteral("2"));
    QCOMPARE(entries->text(0, 2), QStringLiteral("3"));
    // The fourth row is entry 5, right after entry 3 once the orphan is gone.
    QCOMPARE(entries->text(0, 3), QStringLiteral("5"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::entryListOfAnEmptyPriceListWarns() {
    TestProgram program;
    QVERIFY(!C_List_Price().Datos_Charge_S());
    expectWarning(program, QStringLiteral("El cliente ingresado NO existe!!!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::entryListAnswersABusyDatabaseSilently() {
    TestProgram program;
    fillPriceList(program);
    // A zero busy timeout makes a locked database fail at once instead of waiting.
    Db::setBusyTimeout(0);
    {
        // On the file, with the write-ahead log only the exclusive locking mode keeps readers
        // out, and it is granted only while no other connection has the file open.
        Db::closeConnections();
        HeldWriteLock lock(program, HeldWriteLock::ReadersToo);
        QVERIFY(lock.held);

        // When the database is busy, this list returns nothing and shows no box.
        QVERIFY(!C_List_Price().Datos_Charge_S());
        QVERIFY(!program.messages().hasBoxes());
        // Other reads report the busy database.
        QCOMPARE(C_List_Price().Q_Measure(0), 0);
        QVERIFY(program.messages().take().text.startsWith("Ha ocurrido un error inesperado!"));
    }
    // Restores the timeout; with the lock gone at the end of the block, the list reads all 4 rows
    // again.
    Db::setBusyTimeout(5000);
    QCOMPARE(C_List_Price().Datos_Charge_S()->rowCount(), 4);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::measuresOfAMaterial() {
    TestProgram program;
    const C_List_Price prices;
    // Material 1 owns measures 5 to 8; each row holds the measure Id and its description.
    const std::optional<RecordArray> measures = prices.Measure(1);
    QVERIFY(measures);
    QCOMPARE(measures->rowCount(), prices.Q_Measure(1));
    QCOMPARE(measures->rowCount(), 4);
    QCOMPARE(rowTexts(*measures, 0), (QStringList{"5", "4 MM 1.22 X 2.44 M"}));
    QCOMPARE(rowTexts(*measures, 3), (QStringList{"8", "18 MM 1.22 X 2.44 M"}));

    // An unknown material gives a count of 0 and, for the list, a warning box.
    QCOMPARE(prices.Q_Measure(99), 0);
    QVERIFY(!prices.Measure(99));
    expectWarning(program, QStringLiteral("El insumo NO existe!!!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::saleViewListsEveryProvidersEntries() {
    TestProgram program;
    fillPriceList(program);
    const C_List_Price prices;
    // Material 0 with measure 1 gives entries 1 and 2; the orphan entry 4 of provider 99 is left
    // out.
    const std::optional<RecordArray> view = prices.Charge_List_View_sale(0, 1);
    QVERIFY(view);
    QCOMPARE(view->rowCount(), prices.Q_Charge_List_View_sale(0, 1));
    QCOMPARE(view->rowCount(), 2);
    // Last, the entry's own Id: the line priced from it remembers it.
    const QString entry =
        program.value("SELECT Id FROM Suppliers_List_Prices WHERE Description = 'MDF 3MM ANDINO'")
            .toString();
    // Fields: provider name, material, measure, description and price, then the provider, material
    // and measure Ids, and last the entry Id.
    QCOMPARE(rowTexts(*view, 0),
             (QStringList{"MADERAS ANDINAS", "TABLERO MDF", "3 MM 1.83 X 2.44 M", "MDF 3MM ANDINO",
                          "52000", "1", "0", "1", entry}));
    QCOMPARE(view->text(0, 1), QStringLiteral("FERRETERÍA CENTRAL"));
    // The plain join keeps an entry whose measure belongs to another material.
    QCOMPARE(prices.Charge_List_View_sale(1, 1)->rowCount(), prices.Q_Charge_List_View_sale(1, 1));

    // Measure 4 has no entries: the count is 0, there is no list, and a warning is shown.
    QCOMPARE(prices.Q_Charge_List_View_sale(0, 4), 0);
    QVERIFY(!prices.Charge_List_View_sale(0, 4));
    expectWarning(program, QStringLiteral("El insumo NO existe!!!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::providerViewGeneralAndDetailed() {
    TestProgram program;
    fillPriceList(program);
    const C_List_Price prices;

    // General ignores the description, so any text works; it lists the provider's entries under
    // the material and measure, with 8 fields.
    C_List_Price::ListView general =
        prices.Charge_List_View(1, 0, 1, QStringLiteral("NO IMPORTA"), QStringLiteral("General"));
    QVERIFY(!general.isVacio());
    QCOMPARE(general.rows->fieldCount(), 8);
    QCOMPARE(general.rows->rowCount(), prices.Q_Charge_List_View(1, 0, 1));
    QCOMPARE(rowTexts(*general.rows, 0),
             (QStringList{"MADERAS ANDINAS", "TABLERO MDF", "3 MM 1.83 X 2.44 M", "MDF 3MM ANDINO",
                          "52000", "1", "0", "1"}));

    // Detallado also picks the entry by description and adds the entry Id as a ninth field.
    const C_List_Price::ListView detailed = prices.Charge_List_View(
        2, 0, 1, QStringLiteral("MDF 3MM CENTRAL"), QStringLiteral("Detallado"));
    QVERIFY(!detailed.isVacio());
    QCOMPARE(detailed.rows->rowCount(), 1);
    QCOMPARE(rowTexts(*detailed.rows, 0),
             (QStringList{"FERRETERÍA CENTRAL", "TABLERO MDF", "3 MM 1.83 X 2.44 M",
                          "MDF 3MM CENTRAL", "49900", "2", "0", "1", "2"}));

    // The entry under a measure of another material is in the general view only.
    general = prices.Charge_List_View(1, 1, 1, QString(), QStringLiteral("General"));
    QCOMPARE(general.rows->rowCount(), prices.Q_Charge_List_View(1, 1, 1));
    QCOMPARE(general.rows->text(3, 0), QStringLiteral("TRIPLEX EN MEDIDA AJENA"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::providerViewFindingNothingAnswersVacio_data() {
    QTest::addColumn<qint64>("provider");
    QTest::addColumn<qint64>("input");
    QTest::addColumn<qint64>("measure");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("mode");
    // Each case must answer Vacio with a warning: provider 2 has no entry under measure 2;
    // provider 99 has only the orphan, which the view does not show; the description belongs to
    // another provider; and entry 5's measure 1 is not a measure of material 1.
    QTest::newRow("general, no entry")
        << qint64(2) << qint64(0) << qint64(2) << QString() << QStringLiteral("General");
    QTest::newRow("general, provider missing")
        << qint64(99) << qint64(0) << qint64(1) << QString() << QStringLiteral("General");
    QTest::newRow("detailed, other description")
        << qint64(1) << qint64(0) << qint64(1) << QStringLiteral("MDF 3MM CENTRAL")
        << QStringLiteral("Detallado");
    QTest::newRow("detailed, measure of another material")
        << qint64(1) << qint64(1) << qint64(1) << QStringLiteral("TRIPLEX EN MEDIDA AJENA")
        << QStringLiteral("Detallado");
}

void TestMasterdata::providerViewFindingNothingAnswersVacio() {
    QFETCH(qint64, provider);
    QFETCH(qint64, input);
    QFETCH(qint64, measure);
    QFETCH(QString, description);
    QFETCH(QString, mode);
    TestProgram program;
    fillPriceList(program);
    const C_List_Price::ListView view =
        C_List_Price().Charge_List_View(provider, input, measure, description, mode);
    // Vacio marks "nothing found" and so tells that case apart from a failed query.
    QVERIFY(view.isVacio());
    QCOMPARE(view.text, QStringLiteral("Vacio"));
    expectWarning(program, QStringLiteral("El insumo NO existe!!!"));
    // The count takes no description, so it is checked only for the general cases.
    if (mode == QLatin1String("General"))
        QCOMPARE(C_List_Price().Q_Charge_List_View(provider, input, measure), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::providerViewFailingOtherwiseIsNotVacio() {
    TestProgram program;
    // Without the table the query fails: no rows, not Vacio, and the unexpected-error box instead
    // of the warning.
    QVERIFY(program.exec(QStringLiteral("DROP TABLE Suppliers_List_Prices")));
    const C_List_Price::ListView view =
        C_List_Price().Charge_List_View(1, 0, 1, QString(), QStringLiteral("General"));
    QVERIFY(!view.rows);
    QVERIFY(!view.isVacio());
    QVERIFY(program.messages().take().text.startsWith(
        QStringLiteral("Ha ocurrido un error inesperado!")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestMasterdata::entriesAreWrittenAsGiven() {
    TestProgram program;
    const C_List_Price prices;
    // The arguments are provider, material, measure, description, price and user, as the stored
    // row shows; the quotes and the apostrophe are kept as typed.
    QCOMPARE(prices.Add_ListInt(3, 0, 2, QStringLiteral("MDF 9MM \"PREMIUM\" D'ORO"), 125000, 7),
             Db::kOk);
    QCOMPARE(prices.Add_ListInt(4, 1, 5, QStringLiteral("TRIPLEX 4MM"), 30000, 7), Db::kOk);
    const QString columns = QStringLiteral(
        "SELECT Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, Id_User, "
        "CreateDate FROM Suppliers_List_Prices ORDER BY Id");
    // The price is stored as the number given, and CreateDate as today's date.
    QCOMPARE(program.rows(columns).at(0),
             (QVariantList{0, 2, 3, QStringLiteral("MDF 9MM \"PREMIUM\" D'ORO"), 125000, 7,
                           Dates::todayStored()}));
    // Backdating shows which row the update restamps.
    program.exec("UPDATE Suppliers_List_Prices SET CreateDate = '2020-02-02'");

    // Rewrites the description, price, user and date of entry 1 only; entry 2 keeps 2020-02-02.
    QCOMPARE(prices.Update_List(1, QStringLiteral("MDF 9MM L'ÉLITE"), 130000, 8), Db::kOk);
    const QVector<QVariantList> rows = program.rows(columns);
    QCOMPARE(rows.at(0), (QVariantList{0, 2, 3, QStringLiteral("MDF 9MM L'ÉLITE"), 130000, 8,
                                       Dates::todayStored()}));
    QCOMPARE(rows.at(1).at(6).toString(), QStringLiteral("2020-02-02"));

    // An Id with no entry still answers kOk.
    QCOMPARE(prices.Update_List(50, QStringLiteral("NADA"), 1, 8), Db::kOk);
    // A price past the limit is never stored.
    QCOMPARE(prices.Update_List(1, QStringLiteral("MDF"), Amounts::kLimit + 1, 8), QString());
    // The refusal is an empty result plus a box carrying Amounts::tooLargeText.
    QCOMPARE(program.messages().take().text, Amounts::tooLargeText());
    // Neither the missing Id nor the refused price changed any row.
    QCOMPARE(program.rows(columns), rows);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestMasterdata)
#include "tst_masterdata.moc"
