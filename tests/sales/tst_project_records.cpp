/*
 * Tests how C_Project reads and writes projects and their detail lines. A project is an invoice, a
 * quotation or a sale, and each test works against the database its TestProgram sets up. Helpers
 * in the anonymous namespace build a fixed header, write Project and Client rows directly, and
 * read back row texts and query plans. Each test drives C_Project, and once C_CRUD_client, then
 * compares the answers with what program.rows and program.value find stored. Each message box a
 * call raises is taken from program.messages() and checked before VERIFY_NO_UNEXPECTED_BOXES ends
 * the test.
 */
#include "C_CRUD_client.h"
#include "C_Connections.h"
#include "C_Project.h"
#include "Database.h"
#include "Dates.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QLocale>
#include <QtTest>

namespace {

// These are the kind words as stored in CampoType_Operator. stateForKind and the per-kind
// numbering compare against them exactly, so a lower-case "factura" counts as a different kind.
const QString kInvoice = QStringLiteral("Factura");
const QString kQuote = QStringLiteral("Cotización");
const QString kSale = QStringLiteral("Venta");

// Builds a complete header whose amounts add up. The subtotal of 2,100,000 is inputs 1,000,000
// plus labor 800,000 plus winner 300,000. Iva of 399,000 is 19% of the subtotal, the total of
// 2,499,000 is subtotal plus Iva, and the saldo of 1,499,000 is the total minus the 1,000,000
// abono. Several tests compare against these exact figures and against the stored date text
// 2026-03-05.
C_Project::Header header(const QString& kind, qint64 number, qint64 client = 1,
                         const QString& description = QStringLiteral("COCINA INTEGRAL")) {
    C_Project::Header h;
    h.CampoType_Operator = kind;
    h.Id_Operator = number;
    h.Id_Client = client;
    h.Description = description;
    h.CreateDate = QDate(2026, 3, 5);
    h.TimeOfManufacture = 12;
    h.VR_Inputs = 1000000;
    h.VR_Labor = 800000;
    h.VR_Winner = 300000;
    h.VR_Subtotal = 2100000;
    h.VR_Iva = 399000;
    h.VR_Total = 2499000;
    h.VR_Abono = 1000000;
    h.VR_Saldo = 1499000;
    h.Id_User = 7;
    return h;
}

// A project row written straight into the table under the given number, as stored data
// that the reads meet (the program itself stores projects only through Save_Project).
QString add(const C_Project::Header& h) {
    // Unlike Save_Project, this takes Id_Operator as given, checks no client and writes no lines.
    // State_Project still comes from stateForKind and the date goes through Dates::toStored, so
    // the row matches what a save stores. It returns the write's status, which callers compare
    // with Db::kOk.
    return Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral(
             "INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
             "Id_Client, Description, CreateDate, TimeOfManufacture, VR_Inputs, "
             "VR_Labor, VR_Winner, VR_Subtotal, VR_Iva, VR_Total, VR_Abono, "
             "VR_Saldo, Id_User) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {h.CampoType_Operator, C_Project::stateForKind(h.CampoType_Operator), h.Id_Operator,
          h.Id_Client, h.Description, Dates::toStored(h.CreateDate), h.TimeOfManufacture,
          h.VR_Inputs, h.VR_Labor, h.VR_Winner, h.VR_Subtotal, h.VR_Iva, h.VR_Total, h.VR_Abono,
          h.VR_Saldo, h.Id_User}});
}

// Three lines in a fixed order, each VR_Total being Quantity times VR_Unit: 3 × 98,000 = 294,000,
// 12 × 4,500 = 54,000 and 1 × 65,000 = 65,000. Tests rely on this order, and the refusal triggers
// below match the second line.
const QVector<C_Project::Line> kLines{
    {QStringLiteral("MDF 15MM ANDINO"), QStringLiteral("15 MM 1.83 X 2.44 M"), 3, 98000, 294000},
    {QStringLiteral("BISAGRA CAZOLETA"), QStringLiteral("CAZOLETA 35 MM RECTA"), 12, 4500, 54000},
    {QStringLiteral("CANTO PVC 22"), QStringLiteral("22 MM ROLLO 100 M"), 1, 65000, 65000},
};

// Writes a client row with IdDocument 0 and Documents set to the id times 100 as text, so id 4
// gives "400". The result of the exec is not checked here.
void addClient(TestProgram& program, qint64 id, const QString& name) {
    program.exec("INSERT INTO Client (Id, Name, IdDocument, Documents) VALUES (?, ?, 0, ?)",
                 {id, name, QString::number(id * 100)});
}

// The clients the saved projects belong to: a save refuses a client that is not stored.
// An older file may hold two projects of a kind under one number: its upgrade keeps them and
// holds only later rows to the unique index.
void allowSharedNumbers(TestProgram& program) {
    // QVERIFY inside a void helper leaves only the helper on failure. The test still records the
    // failure and carries on.
    QVERIFY(program.exec("DROP INDEX Project_Kind_Number_Unique"));
}

// Clients 1 and 4 are the ones header's default client and projectIsStoredAsGiven refer to.
void addSavedClients(TestProgram& program) {
    addClient(program, 1, QStringLiteral("ANA RUIZ"));
    addClient(program, 4, QStringLiteral("LUIS PEÑA"));
}

// Returns every field of one row as text, field 0 first. RecordArray::text takes the field before
// the row.
QStringList rowTexts(const RecordArray& rows, qint64 row) {
    QStringList out;
    for (int f = 0; f < rows.fieldCount(); ++f)
        out << rows.text(f, row);
    return out;
}

// The table name is concatenated into the SQL, and only fixed names are passed.
qint64 count(TestProgram& program, const QString& table) {
    return program.value("SELECT count(*) FROM " + table).toLongLong();
}

// The steps of SQLite's plan for a statement, a line each.
QString planOf(TestProgram& program, const QString& sql, const QVariantList& values = {}) {
    // Each EXPLAIN QUERY PLAN row ends with its detail text, such as "SEARCH Project USING INDEX
    // ...". Only that last column is kept.
    QString steps;
    for (const QVariantList& row :
         program.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values))
        steps += row.last().toString() + QLatin1Char('\n');
    return steps;
}

bool hasIndex(TestProgram& program, const QString& name) {
    // True only when exactly one index of that name is listed in sqlite_master.
    return program
               .value("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?",
                      {name})
               .toInt() == 1;
}

} // namespace

// Each slot builds its own TestProgram, so no slot sees another's rows. Each _data slot feeds the
// slot of the same name one row at a time.
class TestProjectRecords : public QObject {
    Q_OBJECT

private slots:
    void numbersRunPerKind();
    void stateFollowsTheKind_data();
    void stateFollowsTheKind();
    void projectIsStoredAsGiven();
    void screenDateReadsTheShownDate_data();
    void screenDateReadsTheShownDate();
    void unreadableDateIsRefused();
    void linesComeBackInTheirOrder();
    void openInvoicesWithTheirClient();
    void noOpenInvoiceWarns();
    void invoiceById();
    void openInvoicesComeFromTheKindStateNumberIndex();
    void clientInvoicesComeFromTheClientKindIndex();
    void widestOpenInvoicesComeFromIndexes_data();
    void widestOpenInvoicesComeFromIndexes();
    void widestClientsCountTheMarkOfAClientGone_data();
    void widestClientsCountTheMarkOfAClientGone();
    void clientHistoryByKind_data();
    void clientHistoryByKind();
    void singleReconciliationWrites();

    void saveStoresProjectAndLinesTogether();
    void saveAnswersItsOwnRowEvenWhenANewerOneExists();
    void saveStoresNothingWhenALineFails();
    void reconciliationIsAllOrNothing();
    void reconciliationMustCoverEveryLine_data();
    void reconciliationMustCoverEveryLine();
    void saveRefusesAClientDeletedAfterTheSearch();
    void reconciliationRefusedOnceTheProjectIsNotOpen_data();
    void reconciliationRefusedOnceTheProjectIsNotOpen();
};

// Each new number is Q_Project(kind) + 1, so the two kinds run from 1 to 5 independently. A kind
// never written stays at 0.
void TestProjectRecords::numbersRunPerKind() {
    TestProgram program;
    const C_Project projects;
    QCOMPARE(projects.Q_Project(kInvoice), 0);
    for (const QString& kind : {kInvoice, kQuote}) {
        for (int n = 0; n < 5; ++n)
            QCOMPARE(add(header(kind, projects.Q_Project(kind) + 1)), Db::kOk);
    }
    QCOMPARE(projects.Q_Project(kInvoice), 5);
    QCOMPARE(projects.Q_Project(kQuote), 5);
    QCOMPARE(projects.Q_Project(kSale), 0);
    // Number 5 exists once per kind: the invoice with Id 5 and the quotation with Id 10, listed in
    // Id order.
    QCOMPARE(program.rows("SELECT CampoType_Operator, Id_Operator FROM Project "
                          "WHERE Id_Operator = 5 ORDER BY Id"),
             (QVector<QVariantList>{{kInvoice, 5}, {kQuote, 5}}));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::stateFollowsTheKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    QTest::newRow("invoice") << kInvoice << QStringLiteral("inicial");
    QTest::newRow("quotation") << kQuote << QStringLiteral("valida");
    QTest::newRow("minimum sale") << kSale << QStringLiteral("Cancelado");
    QTest::newRow("kind in other case") << QStringLiteral("factura") << QString("");
    QTest::newRow("unknown kind") << QStringLiteral("Pedido") << QString("");
}

void TestProjectRecords::stateFollowsTheKind() {
    QFETCH(QString, kind);
    QFETCH(QString, state);
    TestProgram program;
    addSavedClients(program);
    // Both saves pass number 1 while the unique kind-number index is still in place, yet both
    // succeed, so Save_Project must number each project itself.
    QCOMPARE(C_Project().Save_Project(header(kind, 1), {}).has_value(), true);
    QCOMPARE(C_Project().Save_Project(header(kind, 1), {}).has_value(), true);
    const QVector<QVariantList> stored = program.rows("SELECT State_Project FROM Project");
    QCOMPARE(stored.size(), 2);
    for (const QVariantList& row : stored) {
        // For the lower-case and unknown kinds the state is an empty string, not NULL, and the two
        // checks tell these apart.
        QVERIFY(!row.at(0).isNull());
        QCOMPARE(row.at(0).toString(), state);
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::projectIsStoredAsGiven() {
    TestProgram program;
    addSavedClients(program);
    // The description mixes an accent, an apostrophe and double quotes, all of which must come
    // back unchanged.
    C_Project::Header h = header(kQuote, 3, 4, QStringLiteral("CLÓSET D'ANA \"ESQUINERO\""));
    h.VR_Total = 5000000000LL; // beyond 32 bits
    QVERIFY(C_Project().Save_Project(h, {}));
    // Id_Operator comes back as 1, not the header's 3, because the first quotation saved gets
    // number 1. Every other field matches the header, with the date stored as the text
    // "2026-03-05".
    QCOMPARE(program.rows("SELECT CampoType_Operator, State_Project, Id_Operator, Id_Client, "
                          "Description, CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, "
                          "VR_Winner, VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, Id_User "
                          "FROM Project"),
             (QVector<QVariantList>{{kQuote, "valida", 1, 4, "CLÓSET D'ANA \"ESQUINERO\"",
                                     "2026-03-05", 12, 1000000, 800000, 300000, 2100000, 399000,
                                     5000000000LL, 1000000, 1499000, 7}}));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::screenDateReadsTheShownDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate today = QDate::currentDate();
    // These rows pass a null QString, which the slot replaces with the locale's short-format text
    // of the expected date. The "empty" row passes a non-null "", which reaches screenDate
    // unchanged and must give an invalid QDate.
    QTest::newRow("today") << QString() << today;
    QTest::newRow("start of year") << QString() << QDate(today.year(), 1, 1);
    QTest::newRow("stored text") << QStringLiteral("2026-03-05") << QDate(2026, 3, 5);
    QTest::newRow("not a date") << QStringLiteral("mañana") << QDate();
    QTest::newRow("empty") << QStringLiteral("") << QDate();
}

void TestProjectRecords::screenDateReadsTheShownDate() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    TestProgram program; // pins the locale: es_CO writes the year with two digits
    // Without a text, the date as a screen shows it.
    if (text.isNull())
        text = QLocale().toString(date, QLocale::ShortFormat);
    // screenDate answers an invalid QDate for text it cannot read, as the "mañana" and "" rows
    // show.
    QCOMPARE(C_Project::screenDate(text), date);
}

void TestProjectRecords::unreadableDateIsRefused() {
    TestProgram program;
    C_Project::Header h = header(kInvoice, 1);
    // February has no 31st, so screenDate gives an invalid date. The save must then refuse with an
    // Error box and store neither the project nor its lines.
    h.CreateDate = C_Project::screenDate(QStringLiteral("31/02/26"));
    QVERIFY(!C_Project().Save_Project(h, kLines));
    QCOMPARE(program.messages().take().title, QStringLiteral("Error"));
    QCOMPARE(count(program, "Project"), 0);
    QCOMPARE(count(program, "Project_Detail"), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::linesComeBackInTheirOrder() {
    TestProgram program;
    const C_Project projects;
    QCOMPARE(add(header(kInvoice, 1)), Db::kOk);
    QCOMPARE(add(header(kInvoice, 2)), Db::kOk);
    // Lines of the two projects interleaved.
    for (const C_Project::Line& line : kLines) {
        // Inserting project 2's copy before project 1's for each line numbers Project_Detail 1 to
        // 6 alternately. Project 1's lines therefore get Ids 2, 4 and 6, which the check below
        // expects as 2 × row + 2.
        for (qint64 project : {2, 1})
            QVERIFY(program.exec("INSERT INTO Project_Detail (Id_Project, CampoType, Description, "
                                 "Measure, Quantity, VR_Unit, VR_Total) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                 {project, kInvoice, line.Description, line.Measure, line.Quantity,
                                  line.VR_Unit, line.VR_Total}));
    }
    // Confirms the interleaving: the row with Id 2 is project 1's first line.
    QCOMPARE(program.rows("SELECT Id_Project, CampoType, Description, Measure, Quantity, "
                          "VR_Unit, VR_Total FROM Project_Detail WHERE Id = 2"),
             (QVector<QVariantList>{
                 {1, kInvoice, "MDF 15MM ANDINO", "15 MM 1.83 X 2.44 M", 3, 98000, 294000}}));

    const std::optional<RecordArray> lines = projects.SearchDetailsProject(1);
    const std::optional<RecordArray> ids = projects.SearchDetailsProject_ID(1);
    QVERIFY(lines && ids);
    // The count query must agree with the number of rows the search returns.
    QCOMPARE(lines->rowCount(), projects.Q_SearchDetailsProject(1));
    QCOMPARE(ids->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const C_Project::Line& line = kLines.at(row);
        // SearchDetailsProject gives five fields per line, namely description, measure, quantity,
        // unit price and total, in kLines order.
        QCOMPARE(rowTexts(*lines, row),
                 (QStringList{line.Description, line.Measure, QString::number(line.Quantity),
                              QString::number(line.VR_Unit), QString::number(line.VR_Total)}));
        // SearchDetailsProject_ID gives each line's own Id in field 0.
        QCOMPARE(ids->number(0, row), 2 * row + 2);
    }

    // Project 9 has no lines, so the count is 0 and both searches answer nullopt, each raising the
    // same box.
    QCOMPARE(projects.Q_SearchDetailsProject(9), 0);
    QVERIFY(!projects.SearchDetailsProject(9));
    QCOMPARE(program.messages().take().text, QStringLiteral("El insumo NO existe!!!"));
    QVERIFY(!projects.SearchDetailsProject_ID(9));
    QCOMPARE(program.messages().take().text, QStringLiteral("El insumo NO existe!!!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::openInvoicesWithTheirClient() {
    TestProgram program;
    const C_Project projects;
    addClient(program, 1, QStringLiteral("ANA RUIZ"));
    addClient(program, 2, QStringLiteral("LUIS PEÑA"));
    // Dropping the unique index lets invoice number 1 be written twice below.
    allowSharedNumbers(program);
    // Rows get their Ids in this order. Id 1 is invoice 3 of client 2 with total 300, Ids 2 and 3
    // are invoices 1 and 2 of client 1, Id 4 belongs to client 77, which is never stored, Id 5 is
    // a quotation and Id 6 is a second invoice 1, for client 2.
    C_Project::Header h = header(kInvoice, 3, 2);
    h.VR_Total = 300;
    QCOMPARE(add(h), Db::kOk);
    QCOMPARE(add(header(kInvoice, 1, 1)), Db::kOk);
    QCOMPARE(add(header(kInvoice, 2, 1)), Db::kOk);
    // Update_Project takes a Project.Id and sets State_Project to "Cancelado", closing Id 3.
    QCOMPARE(projects.Update_Project(3), Db::kOk);   // invoice 2 closed
    QCOMPARE(add(header(kInvoice, 4, 77)), Db::kOk); // client not stored
    QCOMPARE(add(header(kQuote, 1, 1)), Db::kOk);
    QCOMPARE(add(header(kInvoice, 1, 2)), Db::kOk); // a number an older file holds twice

    // Open invoices come ordered by number, then by Id. Number 1 gives Ids 2 and 6, then come
    // number 3 (Id 1) and number 4 (Id 4). The quotation and the closed invoice drop out, leaving
    // four rows of number, client name, total and Project.Id.
    const std::optional<RecordArray> open = projects.Charge_GProject();
    QVERIFY(open);
    QCOMPARE(open->rowCount(), projects.Q_Charge_GProject());
    QCOMPARE(open->rowCount(), 4);
    // Each row with its own Project.Id; the invoice whose client is gone stays, marked.
    QCOMPARE(rowTexts(*open, 0), (QStringList{"1", "ANA RUIZ", "2499000", "2"}));
    QCOMPARE(rowTexts(*open, 1), (QStringList{"1", "LUIS PEÑA", "2499000", "6"}));
    QCOMPARE(rowTexts(*open, 2), (QStringList{"3", "LUIS PEÑA", "300", "1"}));
    QCOMPARE(rowTexts(*open, 3), (QStringList{"4", C_Project::kMissingClient, "2499000", "4"}));
    QCOMPARE(program.value("SELECT State_Project FROM Project WHERE Id = 3").toString(),
             QStringLiteral("Cancelado"));
    // An Id with no row still answers Db::kOk.
    QCOMPARE(projects.Update_Project(99), Db::kOk);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::noOpenInvoiceWarns() {
    TestProgram program;
    const C_Project projects;
    addClient(program, 1, QStringLiteral("ANA RUIZ"));
    // A sale is stored with its kind's state "Cancelado", so no open invoice exists.
    QCOMPARE(add(header(kSale, 1, 1)), Db::kOk);
    QCOMPARE(projects.Q_Charge_GProject(), 0);
    QVERIFY(!projects.Charge_GProject());
    // An empty result raises an information box, not an error.
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, QStringLiteral("El insumo NO existe!!!"));
    QCOMPARE(box.title, QStringLiteral("Información!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::invoiceById() {
    TestProgram program;
    addClient(program, 1, QStringLiteral("ANA RUIZ"));
    allowSharedNumbers(program);
    // Id 1 is a quotation and Id 2 is invoice 1 of client 1. Id 3 is invoice 1 again, for client
    // 9, which is never stored, and has saldo 7.
    QCOMPARE(add(header(kQuote, 1, 1, QStringLiteral("COTIZADO"))), Db::kOk);
    QCOMPARE(add(header(kInvoice, 1, 1, QStringLiteral("FACTURADO"))), Db::kOk);
    C_Project::Header same = header(kInvoice, 1, 9, QStringLiteral("MISMO NUMERO"));
    same.VR_Saldo = 7;
    QCOMPARE(add(same), Db::kOk); // shares the number; its client is not stored
    // DateProjectDetail looks up by Project.Id, not by number, and answers description, total and
    // saldo. Id 3 is found even though it shares Id 2's number and its client is missing.
    const std::optional<RecordArray> invoice = C_Project().DateProjectDetail(2);
    QVERIFY(invoice);
    QCOMPARE(invoice->rowCount(), 1);
    QCOMPARE(rowTexts(*invoice, 0), (QStringList{"FACTURADO", "2499000", "1499000"}));
    const std::optional<RecordArray> other = C_Project().DateProjectDetail(3);
    QVERIFY(other);
    QCOMPARE(rowTexts(*other, 0), (QStringList{"MISMO NUMERO", "2499000", "7"}));
    // Project 1 is a quotation, not an invoice.
    for (qint64 id : {1, 4}) {
        QVERIFY(!C_Project().DateProjectDetail(id));
        QCOMPARE(program.messages().take().text, QStringLiteral("El insumo NO existe!!!"));
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::clientHistoryByKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("descriptions");
    // "All" takes every kind. Each expected list gives client 5's projects in the order they are
    // written below.
    QTest::newRow("all") << QStringLiteral("All")
                         << QStringList{"MESA", "PUERTA", "REPISA", "ALACENA"};
    QTest::newRow("invoices") << kInvoice << QStringList{"MESA", "ALACENA"};
    QTest::newRow("quotations") << kQuote << QStringList{"PUERTA"};
    QTest::newRow("sales") << kSale << QStringList{"REPISA"};
}

void TestProjectRecords::clientHistoryByKind() {
    QFETCH(QString, kind);
    QFETCH(QStringList, descriptions);
    TestProgram program;
    const C_Project projects;
    // Client 5 owns Ids 1, 2, 4 and 5, while Id 3 belongs to client 6 and must never appear. No
    // Client rows are written, so this search does not need them.
    QCOMPARE(add(header(kInvoice, 1, 5, QStringLiteral("MESA"))), Db::kOk);
    QCOMPARE(add(header(kQuote, 1, 5, QStringLiteral("PUERTA"))), Db::kOk);
    QCOMPARE(add(header(kInvoice, 2, 6, QStringLiteral("OTRO CLIENTE"))), Db::kOk);
    QCOMPARE(add(header(kSale, 1, 5, QStringLiteral("REPISA"))), Db::kOk);
    QCOMPARE(add(header(kInvoice, 3, 5, QStringLiteral("ALACENA"))), Db::kOk);

    const std::optional<RecordArray> history = projects.SearchProjectClient(5, kind);
    QVERIFY(history);
    QCOMPARE(history->rowCount(), projects.Q_SearchProjectClient(5, kind));
    QStringList found;
    for (qint64 row = 0; row < history->rowCount(); ++row)
        found << history->text(0, row);
    QCOMPARE(found, descriptions);
    // Fields 1 to 3 of the first row are date, total and state. Under "All" the first row is MESA,
    // an invoice, so its state is the invoice's.
    QCOMPARE(rowTexts(*history, 0).mid(1, 3),
             (QStringList{"2026-03-05", "2499000",
                          C_Project::stateForKind(kind == "All" ? kInvoice : kind)}));
    // Then its number and its own Id.
    for (qint64 row = 0; row < history->rowCount(); ++row) {
        // Field 5 holds the Project.Id and field 4 the number. Each row is checked against the
        // Project row its Id names.
        const qint64 id = history->number(5, row);
        QCOMPARE(history->number(4, row),
                 program.value("SELECT Id_Operator FROM Project WHERE Id = ?", {id}).toLongLong());
        QCOMPARE(history->text(0, row),
                 program.value("SELECT Description FROM Project WHERE Id = ?", {id}).toString());
    }

    // Client 8 has no projects, so the count is 0 and the search answers nullopt with the box.
    QCOMPARE(projects.Q_SearchProjectClient(8, kind), 0);
    QVERIFY(!projects.SearchProjectClient(8, kind));
    QCOMPARE(program.messages().take().text, QStringLiteral("El insumo NO existe!!!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::singleReconciliationWrites() {
    TestProgram program;
    addSavedClients(program);
    // The three lines get Project_Detail Ids 1 to 3.
    QVERIFY(C_Project().Save_Project(header(kInvoice, 1), kLines));
    QCOMPARE(C_Project().Update_DatailProject(2, QStringLiteral("FP-77'A"), 50000, -4000), Db::kOk);
    // A line Id with no row answers Db::kOk and writes nothing, as the single row found below
    // shows.
    QCOMPARE(C_Project().Update_DatailProject(99, "X", 1, 1), Db::kOk);
    QCOMPARE(program.rows("SELECT Id, NumberProviderFact, Vr_FactProvider, Winner_Loser FROM "
                          "Project_Detail WHERE NumberProviderFact IS NOT NULL"),
             (QVector<QVariantList>{{2, "FP-77'A", 50000, -4000}}));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::saveStoresProjectAndLinesTogether() {
    TestProgram program;
    addSavedClients(program);
    // The quotation takes Project Id 1, so the saved invoice gets Id 2. Its number is still 1,
    // because numbers run per kind.
    QCOMPARE(add(header(kQuote, 1)), Db::kOk);
    const std::optional<C_Project::Saved> saved =
        C_Project().Save_Project(header(kInvoice, 1), kLines);
    QVERIFY(saved);
    QCOMPARE(saved->Id, 2);
    QCOMPARE(saved->Id_Operator, 1);
    // Every line carries the new project's Id and the project's kind in CampoType.
    QCOMPARE(program.rows("SELECT DISTINCT Id_Project, CampoType FROM Project_Detail"),
             (QVector<QVariantList>{{2, kInvoice}}));
    QCOMPARE(C_Project().Q_SearchDetailsProject(2), 3);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::saveAnswersItsOwnRowEvenWhenANewerOneExists() {
    TestProgram program;
    addSavedClients(program);
    // Another writer stores an invoice of its own right behind ours.
    QVERIFY(program.addTrigger("another_writer", "AFTER INSERT", "Project",
                               "NEW.Description = 'NUESTRA'",
                               "INSERT INTO Project (CampoType_Operator, Description) "
                               "VALUES (NEW.CampoType_Operator, 'AJENA')"));
    const std::optional<C_Project::Saved> saved =
        C_Project().Save_Project(header(kInvoice, 1, 1, QStringLiteral("NUESTRA")), kLines);
    QVERIFY(saved);
    const std::optional<qint64> id = saved->Id;
    // Saved.Id must name the row this save wrote, not the highest Id in the table, and the lines
    // must go to that row alone.
    QCOMPARE(program.value("SELECT Description FROM Project WHERE Id = ?", {*id}).toString(),
             QStringLiteral("NUESTRA"));
    QVERIFY(program.value("SELECT max(Id) FROM Project").toLongLong() > *id);
    QCOMPARE(program.rows("SELECT DISTINCT Id_Project FROM Project_Detail"),
             (QVector<QVariantList>{{*id}}));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::saveStoresNothingWhenALineFails() {
    TestProgram program;
    addSavedClients(program);
    // Refuses only the second line, which comes after the project row and the first line within
    // the same save.
    QVERIFY(program.refuseChanges("refuse_line", "BEFORE INSERT", "Project_Detail",
                                  "NEW.Description = 'BISAGRA CAZOLETA'", "linea rechazada"));
    QVERIFY(!C_Project().Save_Project(header(kInvoice, 1), kLines));
    const Messages::Box box = program.messages().take();
    // The box text begins with a fixed sentence and carries the database's own refusal text.
    QVERIFY(box.text.startsWith("Se ha producido un error desconocido."));
    QVERIFY(box.text.contains("linea rechazada"));
    QCOMPARE(box.title, QStringLiteral("Error"));
    // Nothing survives the failed save: the project and its lines are stored together or not at
    // all.
    QCOMPARE(count(program, "Project"), 0);
    QCOMPARE(count(program, "Project_Detail"), 0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::reconciliationIsAllOrNothing() {
    TestProgram program;
    addSavedClients(program);
    const qint64 id = C_Project().Save_Project(header(kInvoice, 1), kLines).value().Id;
    const QVector<C_Project::Reconciliation> lines{
        {1, "FP-1", 290000, 4000}, {2, "FP-2", 56000, -2000}, {3, "FP'3", 65000, 0}};
    const QString reconciled =
        QStringLiteral("SELECT NumberProviderFact, Vr_FactProvider, Winner_Loser "
                       "FROM Project_Detail ORDER BY Id");

    // The project cannot be closed: none of the lines is written either.
    QVERIFY(program.refuseChanges("refuse_close", "BEFORE UPDATE OF State_Project", "Project", "",
                                  "cierre rechazado"));
    // Finish_Reconciliation answers an empty string when refused and Db::kOk on success. A refused
    // close must also undo the line writes, leaving every provider number NULL and the state
    // "inicial".
    QCOMPARE(C_Project().Finish_Reconciliation(id, lines), QString());
    QVERIFY(program.messages().take().text.contains("cierre rechazado"));
    for (const QVariantList& row : program.rows(reconciled))
        QVERIFY(row.at(0).isNull());
    QCOMPARE(program.value("SELECT State_Project FROM Project").toString(),
             QStringLiteral("inicial"));

    QVERIFY(program.dropTrigger("refuse_close", "Project"));
    // With the trigger dropped, the same entries write all three lines and close the project as
    // "Cancelado".
    QCOMPARE(C_Project().Finish_Reconciliation(id, lines), Db::kOk);
    QCOMPARE(program.rows(reconciled),
             (QVector<QVariantList>{
                 {"FP-1", 290000, 4000}, {"FP-2", 56000, -2000}, {"FP'3", 65000, 0}}));
    QCOMPARE(program.value("SELECT State_Project FROM Project").toString(),
             QStringLiteral("Cancelado"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::reconciliationMustCoverEveryLine_data() {
    QTest::addColumn<QVector<qint64>>("lineIds");
    QTest::newRow("a line missing") << QVector<qint64>{1, 2};
    QTest::newRow("a line twice") << QVector<qint64>{1, 2, 2, 3};
    QTest::newRow("a line of another project") << QVector<qint64>{1, 2, 4};
    QTest::newRow("no line") << QVector<qint64>{};
}

void TestProjectRecords::reconciliationMustCoverEveryLine() {
    QFETCH(QVector<qint64>, lineIds);
    TestProgram program;
    addSavedClients(program);
    const qint64 id = C_Project().Save_Project(header(kInvoice, 1), kLines).value().Id;
    // A second invoice with a single line, Project_Detail Id 4, which is the foreign line the data
    // names.
    QVERIFY(C_Project().Save_Project(header(kInvoice, 2), {kLines.first()}));
    QVector<C_Project::Reconciliation> lines;
    for (qint64 line : lineIds)
        lines.append({line, "FP", 1, 1});

    // Every case is refused with an Error box and nothing is written: no provider number and no
    // cancelled project.
    QCOMPARE(C_Project().Finish_Reconciliation(id, lines), QString());
    QCOMPARE(program.messages().take().title, QStringLiteral("Error"));
    QCOMPARE(program
                 .value("SELECT count(*) FROM Project_Detail WHERE NumberProviderFact IS NOT "
                        "NULL")
                 .toLongLong(),
             0);
    QCOMPARE(program.value("SELECT count(*) FROM Project WHERE State_Project = 'Cancelado'")
                 .toLongLong(),
             0);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::openInvoicesComeFromTheKindStateNumberIndex() {
    SKIP_ON_SERVER("SQLite's query plan; the server's planner chooses by its statistics");
    TestProgram program;
    const Db::Statement statement = C_Project::openInvoicesStatement();
    const QString steps = planOf(program, statement.sql, statement.values);
    // The open invoices alone, already in the order of their numbers: no scan of every
    // project, no sort.
    QVERIFY2(steps.contains(QStringLiteral("SEARCH Project USING INDEX Project_Kind_State_Number")),
             qPrintable(steps));
    QVERIFY2(!steps.contains(QStringLiteral("SCAN")), qPrintable(steps));
    QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));

    // A file of an earlier version gets the index when it is brought up to date.
    QVERIFY(program.exec(QStringLiteral("DROP INDEX Project_Kind_State_Number")));
    // Lowering user_version marks the file as older, so Schema::upgrade must add the dropped index
    // back and raise the version to currentVersion.
    QVERIFY(program.exec(QStringLiteral("PRAGMA user_version = 5")));
    QVERIFY(Schema::upgrade());
    QVERIFY(hasIndex(program, QStringLiteral("Project_Kind_State_Number")));
    QCOMPARE(program.value(QStringLiteral("PRAGMA user_version")).toInt(),
             Schema::currentVersion());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::clientInvoicesComeFromTheClientKindIndex() {
    SKIP_ON_SERVER("SQLite's query plan; the server's planner chooses by its statistics");
    TestProgram program;
    // A client's invoices in the order of their numbers, as the client history and the
    // client's amounts due read them: the client's rows alone, not every invoice by number.
    const QString steps =
        planOf(program,
               QStringLiteral("SELECT Project.Id, Project.VR_Total FROM Project"
                              " WHERE Project.Id_Client = ? AND Project.CampoType_Operator = ?"
                              " ORDER BY Project.Id_Operator, Project.Id"),
               {7, QStringLiteral("Factura")});
    QVERIFY2(steps.contains(QStringLiteral("SEARCH Project USING INDEX Project_Client_Kind")),
             qPrintable(steps));
    QVERIFY2(!steps.contains(QStringLiteral("SCAN")), qPrintable(steps));

    QVERIFY(program.exec(QStringLiteral("DROP INDEX Project_Client_Kind")));
    // Starting from version 10, the upgrade must bring back the dropped index.
    QVERIFY(program.exec(QStringLiteral("PRAGMA user_version = 10")));
    QVERIFY(Schema::upgrade());
    QVERIFY(hasIndex(program, QStringLiteral("Project_Client_Kind")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::widestOpenInvoicesComeFromIndexes_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QStringList>("indexes");
    // Field 0 is the number, 1 the client name and 2 the total. The client field needs the
    // name-length index on Client as well as the project index.
    QTest::newRow("number") << 0 << QStringList{"Project_Kind_State_Number"};
    QTest::newRow("client") << 1 << QStringList{"Client_Name_Length", "Project_Client_Kind_State"};
    QTest::newRow("total") << 2 << QStringList{"Project_Kind_State_Total"};
}

void TestProjectRecords::widestOpenInvoicesComeFromIndexes() {
    QFETCH(int, field);
    QFETCH(QStringList, indexes);
    SKIP_ON_SERVER("SQLite's query plan; the server's planner chooses by its statistics");
    TestProgram program;
    // The second argument, 64, caps how many rows the statement takes.
    const Db::Statement statement = C_Project::widestOpenInvoicesStatement(field, 64);
    const QString steps = planOf(program, statement.sql, statement.values);
    // The rows that can hold the widest text are walked in an index's order and the walk stops
    // after them: no sort of every open invoice, no scan of the projects.
    for (const QString& index : indexes)
        QVERIFY2(steps.contains(QStringLiteral("INDEX ") + index), qPrintable(steps));
    QVERIFY2(!steps.contains(QStringLiteral("SCAN Project")), qPrintable(steps));
    QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));

    // A file of an earlier version gets the indexes when it is brought up to date.
    const QStringList added{"Project_Kind_State_Total",   "Project_Client_Kind_State",
                            "Client_Document_Type",       "Client_Name_Length",
                            "Client_Documents_Length",    "Client_Address_Length",
                            "Client_Phone_Length",        "Client_Email_Length",
                            "Client_Observations_Length", "Client_Date_Length"};
    for (const QString& index : added)
        QVERIFY(program.exec(QStringLiteral("DROP INDEX ") + index));
    QVERIFY(program.exec(QStringLiteral("PRAGMA user_version = 13")));
    QVERIFY(Schema::upgrade());
    for (const QString& index : added)
        QVERIFY2(hasIndex(program, index), qPrintable(index));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::widestClientsCountTheMarkOfAClientGone_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("most");
    QTest::addColumn<QList<qint64>>("lengths");
    // The mark, "(cliente eliminado)", is 19 characters long.
    QTest::newRow("short names") << "ANA RUIZ" << 64 << QList<qint64>{19, 8, 8};
    QTest::newRow("short names, the longest only") << "ANA RUIZ" << 1 << QList<qint64>{19};
    QTest::newRow("a long name") << "CARPINTERÍA Y EBANISTERÍA HERMANOS ROJAS" << 64
                                 << QList<qint64>{40, 40, 19};
    QTest::newRow("a long name, the longest only")
        << "CARPINTERÍA Y EBANISTERÍA HERMANOS ROJAS" << 1 << QList<qint64>{40};
}

void TestProjectRecords::widestClientsCountTheMarkOfAClientGone() {
    QFETCH(QString, name);
    QFETCH(int, most);
    QFETCH(QList<qint64>, lengths);
    TestProgram program;
    // Client 1 gets the row's name. Client 4 is deleted below, so only the mark stands for it.
    addClient(program, 1, name);
    addClient(program, 4, QStringLiteral("LUIS"));
    // Two open invoices of the first client, one of a client that is gone, a closed one.
    const C_Project projects;
    QVERIFY(projects.Save_Project(header(kInvoice, 1, 1), kLines));
    QVERIFY(projects.Save_Project(header(kInvoice, 2, 1), kLines));
    // This is client 4's invoice, whose client row is deleted right after the save.
    const qint64 gone = projects.Save_Project(header(kInvoice, 3, 4), kLines).value().Id;
    QVERIFY(program.exec("DELETE FROM Client WHERE Id = 4"));
    const qint64 closed = projects.Save_Project(header(kInvoice, 4, 1), kLines).value().Id;
    // Closing the fourth invoice keeps it out of the widest texts.
    QCOMPARE(projects.Update_Project(closed), Db::kOk);

    // Field 0 is the Project Id and field 1 the length, longest first, stopping after most rows.
    // With the short name and most 64 the lengths are 19 for the missing client, then 8 and 8.
    // With most 1 only the 19 remains.
    const std::optional<RecordArray> widest = projects.WidestOpenInvoiceTexts(1, most);
    QVERIFY(widest);
    QList<qint64> found;
    for (qint64 r = 0; r < widest->rowCount(); ++r) {
        found << widest->number(1, r);
        QVERIFY(widest->number(0, r) != closed);
        // Among these rows only the missing client's mark is 19 characters long, so that row must
        // be the gone invoice.
        if (widest->number(1, r) == 19)
            QCOMPARE(widest->number(0, r), gone);
    }
    QCOMPARE(found, lengths);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::saveRefusesAClientDeletedAfterTheSearch() {
    TestProgram program;
    addSavedClients(program);
    // The screen searched client 1; another counter deletes it before the save.
    QCOMPARE(C_CRUD_client().Delete_client(1), Db::kOk);
    // The save checks the client itself and refuses with kClientGone, storing nothing.
    QVERIFY(!C_Project().Save_Project(header(kInvoice, 1, 1), kLines));
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, C_Project::kClientGone);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(count(program, "Project"), 0);
    QCOMPARE(count(program, "Project_Detail"), 0);
    // The number was not used up, and a client that is stored is saved as before.
    QCOMPARE(C_Project().Next_Number(kInvoice), 1);
    const std::optional<C_Project::Saved> saved =
        C_Project().Save_Project(header(kInvoice, 1, 4), kLines);
    QVERIFY(saved);
    QCOMPARE(saved->Id_Operator, 1);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProjectRecords::reconciliationRefusedOnceTheProjectIsNotOpen_data() {
    QTest::addColumn<QString>("change");
    // Three ways the invoice stops being open before the reconciliation runs.
    QTest::newRow("closed by another counter") << "close";
    QTest::newRow("a quotation") << "quotation";
    QTest::newRow("no such project") << "gone";
}

void TestProjectRecords::reconciliationRefusedOnceTheProjectIsNotOpen() {
    QFETCH(QString, change);
    TestProgram program;
    addSavedClients(program);
    const C_Project projects;
    const qint64 id = projects.Save_Project(header(kInvoice, 1), kLines).value().Id;
    const QVector<C_Project::Reconciliation> lines{
        {1, "FP-1", 290000, 4000}, {2, "FP-2", 56000, -2000}, {3, "FP-3", 65000, 0}};
    if (change == QLatin1String("close")) {
        // Here every line already has a provider number, and Update_Project then closes the
        // project.
        QVERIFY(program.exec("UPDATE Project_Detail SET NumberProviderFact = 'OTRA'"));
        QCOMPARE(projects.Update_Project(id), Db::kOk);
    } else if (change == QLatin1String("quotation")) {
        // The kind becomes a quotation while the state stays "inicial", so the refusal must come
        // from the kind and not only from the state.
        QVERIFY(program.exec("UPDATE Project SET CampoType_Operator = 'Cotización', "
                             "State_Project = 'inicial'"));
    } else {
        // Deleting the project leaves its lines behind with no project.
        QVERIFY(program.exec("DELETE FROM Project"));
    }
    // The whole rows taken before are compared afterwards, proving the refusal changed nothing.
    const QVector<QVariantList> before = program.rows("SELECT * FROM Project_Detail ORDER BY Id");
    const QVector<QVariantList> projectBefore = program.rows("SELECT * FROM Project");

    bool notOpen = false;
    // The optional out-flag tells the caller the refusal came from the project not being open. It
    // is set in all three cases, along with the kNotOpen box.
    QCOMPARE(projects.Finish_Reconciliation(id, lines, &notOpen), QString());
    QVERIFY(notOpen);
    const Messages::Box box = program.messages().take();
    QCOMPARE(box.text, C_Project::kNotOpen);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(program.rows("SELECT * FROM Project_Detail ORDER BY Id"), before);
    QCOMPARE(program.rows("SELECT * FROM Project"), projectBefore);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestProjectRecords)
#include "tst_project_records.moc"
