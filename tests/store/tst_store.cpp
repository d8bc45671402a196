/*
 * Qt Test cases for the data layer: connection strings, C_General_Procedures lookups and their
 * message boxes, Db writes and transactions, the installed catalogues and password hashes. init
 * builds a fresh TestProgram for every test and sets a 50 ms busy timeout; cleanup destroys it
 * after checking for unexpected boxes, so each test must take or clear every box it causes. Where
 * the engines differ, TestProgram::onServer() chooses between the server's expectations and the
 * file engine's.
 */
#include "C_Connections.h"
#include "C_General_Procedures.h"
#include "C_Users.h"
#include "Database.h"
#include "HeldWriteLock.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using Messages::Box;
using Messages::Icon;

namespace {

// Start of the unexpected-error box; the engine's code and a colon follow "Error ".
const QString kUnexpected = QStringLiteral("Ha ocurrido un error inesperado!\rError ");

// The engine's own code for a statement that waited too long for a held database.
QString timeoutCode() {
    // 55P03 is PostgreSQL's lock-not-available code and 5 is SQLite's busy code.
    return TestProgram::onServer() ? QStringLiteral("55P03") : QStringLiteral("5");
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void connectionStringsNameTheDatabase();
    void readNoRowReports_data();
    void readNoRowReports();
    void unknownNamesAreUnexpectedErrors_data();
    void unknownNamesAreUnexpectedErrors();
    void timeoutIsSilentOnlyWhereAllowed();
    void writeFailureReportsCodeAndDescription();
    void missingDatabaseEndsProgramOnWriteOnly();
    void missingDatabaseIsNeverCreated();
    void catalogueListsInIdOrder_data();
    void catalogueListsInIdOrder();
    void recoverIdFindsFirstMatchingRow();
    void recoverIdProjectFindsInvoicesOnly();
    void recoverIdDetailNeedsMaterial();
    void apostropheIsStoredAndFound();
    void countsBeyondSixteenBits();
    void maxOverNoRowsIsUnexpected();
    void transactionIsAllOrNothing();
    void transactionReturnsNewRowId();
    void installationCataloguesHaveNoGaps_data();
    void installationCataloguesHaveNoGaps();
    void upgradeOfUnreadableFileEndsProgram();
    void passwordsAreHashedAndExact();

private:
    // Held by pointer so that init and cleanup can build and destroy a new program around every
    // test.
    std::unique_ptr<TestProgram> program;
};

void TestStore::init() {
    program = std::make_unique<TestProgram>();
    // A short wait keeps the lock tests fast: a held database fails a statement after 50 ms.
    Db::setBusyTimeout(50);
}

void TestStore::cleanup() {
    // Moved into a local so the program is destroyed when cleanup returns, even when the check
    // fails and returns early.
    const std::unique_ptr<TestProgram> finished = std::move(program);
    VERIFY_NO_UNEXPECTED_BOXES(*finished);
}

void TestStore::connectionStringsNameTheDatabase() {
    const C_Connections connections;
    const C_Connections::Target consult =
        C_Connections::parse(connections.StringConnect_Access_consult());
    const C_Connections::Target data = C_Connections::parse(connections.StringConnect_Access());
    // The consult string opens the database read-only and the main one opens it writable.
    QVERIFY(consult.readOnly);
    QVERIFY(!data.readOnly);
    if (TestProgram::onServer()) {
        QCOMPARE(consult.engine, C_Connections::Target::Engine::Server);
        QCOMPARE(consult.server.name, program->serverDatabase());
        QCOMPARE(data.server.name, program->serverDatabase());
        return;
    }
    const QString path = ProgramFolder::databasePath();
    QCOMPARE(consult.path, path);
    QCOMPARE(data.path, path);
    // The file engine's strings use the key written with spaces around the equals sign.
    QVERIFY(connections.StringConnect_Access_consult().contains(QStringLiteral("Data Source =")));
}

void TestStore::readNoRowReports_data() {
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("text");
    QTest::newRow("list of an empty table") << "Datos_Charge"
                                            << "El cliente ingresado NO existe!!!";
    QTest::newRow("id of a missing value") << "Recover_Id"
                                           << "No se encontro id seleccionado!!!";
    QTest::newRow("measure not of that material") << "Recover_Id_Detail"
                                                  << "No se encontro id seleccionado!!!";
    QTest::newRow("configuration row missing") << "Config"
                                               << "la configuración inicial no esta!!!";
}

void TestStore::readNoRowReports() {
    QFETCH(QString, procedure);
    QFETCH(QString, text);
    // Config loses its row for the last case; the other cases rely on empty Users and Client
    // tables and on a measure filed under another material.
    QVERIFY(program->exec(QStringLiteral("DELETE FROM Config")));
    const C_General_Procedures general;
    bool empty = false;
    if (procedure == QLatin1String("Datos_Charge"))
        empty = !general.Datos_Charge(QStringLiteral("Users"), QStringLiteral("User"));
    else if (procedure == QLatin1String("Recover_Id"))
        empty = general.Recover_Id(QStringLiteral("Name"), QStringLiteral("Client"),
                                   QStringLiteral("NADIE")) == 0;
    else if (procedure == QLatin1String("Recover_Id_Detail"))
        empty = general.Recover_Id_Detail(QStringLiteral("TC_Measure"),
                                          QStringLiteral("3 MM 1.83 X 2.44 M"),
                                          QStringLiteral("1")) == 0;
    else
        empty = !general.Config();
    QVERIFY(empty);
    // take removes the box, so cleanup does not count it as unexpected.
    const Box box = program->messages().take();
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, Icon::Warning);
    QCOMPARE(box.buttons, Messages::Buttons::Ok);
    QCOMPARE(box.title, QStringLiteral("Información!"));
}

void TestStore::unknownNamesAreUnexpectedErrors_data() {
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("mode");
    // Nombre is not a list mode and Nick2 is not a search mode; both must be refused before any
    // query.
    QTest::newRow("unknown list mode") << "Datos_Charge"
                                       << "TC_Document"
                                       << "Nombre";
    QTest::newRow("unknown search mode") << "Recover_Id"
                                         << "Users"
                                         << "Nick2";
    // A table name carrying SQL must be rejected as unknown rather than put into a statement; the
    // count of Users afterwards proves the table survived.
    QTest::newRow("unknown table in a list") << "Datos_Charge"
                                             << "Users; DROP TABLE Users"
                                             << "Charge";
    QTest::newRow("unknown table in a search") << "Recover_Id"
                                               << "Users; DROP TABLE Users"
                                               << "Name";
    // Usuarios is not a known table name, so the count reports an unexpected error and returns 0.
    QTest::newRow("unknown table in a count") << "Q_Combo"
                                              << "Usuarios"
                                              << "";
}

void TestStore::unknownNamesAreUnexpectedErrors() {
    QFETCH(QString, procedure);
    QFETCH(QString, table);
    QFETCH(QString, mode);
    const C_General_Procedures general;
    if (procedure == QLatin1String("Datos_Charge"))
        QVERIFY(!general.Datos_Charge(table, mode));
    else if (procedure == QLatin1String("Recover_Id"))
        QCOMPARE(general.Recover_Id(mode, table, QStringLiteral("X")), qint64(0));
    else
        QCOMPARE(general.Q_Combo(table), qint64(0));
    const Box box = program->messages().take();
    QVERIFY2(box.text.startsWith(kUnexpected), qPrintable(box.text));
    QCOMPARE(box.icon, Icon::None);
    QCOMPARE(box.title, QString());
    QVERIFY(box.platformTitle); // the one box whose title is the platform's
    // Nothing of the name ran as SQL: the table is still there.
    QVERIFY(program->value(QStringLiteral("SELECT count(*) FROM Users")).isValid());
}

void TestStore::timeoutIsSilentOnlyWhereAllowed() {
    program->addUser(QStringLiteral("ANA"), QStringLiteral("x"), 3);
    // The lock blocks readers as well, so every read here waits the 50 ms and fails.
    HeldWriteLock lock(*program, HeldWriteLock::ReadersToo);
    QVERIFY(lock.held);
    const C_General_Procedures general;
    // The list and the count fail without a box on a timeout, unlike Config below.
    QVERIFY(!general.Datos_Charge(QStringLiteral("Users"), QStringLiteral("User")));
    QCOMPARE(general.Q_Combo(QStringLiteral("Users")), qint64(0));
    QVERIFY(!program->messages().hasBoxes());

    // Config reports the timeout as an unexpected error carrying the engine's timeout code,
    // followed by a colon.
    QVERIFY(!general.Config());
    const Box box = program->messages().take();
    QVERIFY2(box.text.startsWith(kUnexpected + timeoutCode() + QStringLiteral(":")),
             qPrintable(box.text));
}

void TestStore::writeFailureReportsCodeAndDescription() {
    const QString result = Db::writeStatement(C_Connections().StringConnect_Access(),
                                              {QStringLiteral("UPDATE Nowhere SET x = 1"), {}});
    // A failed write returns an empty string, where success returns Db::kOk.
    QCOMPARE(result, QString());
    const Box box = program->messages().take();
    // The box carries the engine's code, then a line break and the engine's own description.
    const QString codeAndDescription =
        TestProgram::onServer() ? QStringLiteral("42P01\r\n relation \"nowhere\" does not exist")
                                : QStringLiteral("1\r\n no such table: Nowhere");
    QCOMPARE(box.text,
             QStringLiteral("Se ha producido un error desconocido.\r\nCódigo del error: ") +
                 codeAndDescription);
    QCOMPARE(box.title, QStringLiteral("Error"));
    // A failed statement on an existing database does not ask the program to end.
    QCOMPARE(program->messages().endRequests(), 0);
}

void TestStore::missingDatabaseEndsProgramOnWriteOnly() {
    // With the file gone, reads show unexpected-error boxes but never ask to end the program.
    QVERIFY(program->removeDatabase());
    const C_General_Procedures general;
    QVERIFY(!general.Config());
    QCOMPARE(general.Q_Combo(QStringLiteral("Users")), qint64(0));
    QCOMPARE(program->messages().boxes().size(), 2);
    for (const Box& box : program->messages().boxes())
        QVERIFY2(box.text.startsWith(kUnexpected), qPrintable(box.text));
    program->messages().clear();
    QCOMPARE(program->messages().endRequests(), 0);

    // A write to the missing database shows its own box and asks once to end the program.
    const QString result = Db::writeStatement(
        C_Connections().StringConnect_Access(),
        {QStringLiteral("UPDATE TC_OperatingValues SET IVA = ?"), {QStringLiteral("16")}});
    QCOMPARE(result, QString());
    const Box box = program->messages().take();
    if (TestProgram::onServer())
        // The server and the user are named, and why the server refused.
        QVERIFY2(box.text.startsWith(QStringLiteral("No se pudo abrir la base de datos «%1» del "
                                                    "servidor ")
                                         .arg(program->serverDatabase())) &&
                     box.text.contains(QStringLiteral("con el usuario «postgres»")) &&
                     box.text.contains(QStringLiteral("does not exist")),
                 qPrintable(box.text));
    else
        QCOMPARE(box.text, QStringLiteral("El archivo de la base de datos no existe! Revise su "
                                          "ubicación y vuelva a intentarlo."));
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.buttons, Messages::Buttons::Ok);
    QCOMPARE(program->messages().endRequests(), 1);
}

void TestStore::missingDatabaseIsNeverCreated() {
    QVERIFY(program->removeDatabase());
    C_General_Procedures().Config();
    Db::writeStatement(C_Connections().StringConnect_Access(),
                       {QStringLiteral("CREATE TABLE x (a)"), {}});
    // Neither the read nor the write, not even a CREATE TABLE, brings the file back.
    QVERIFY(!program->databaseExists());
    // The boxes are dropped here because this test does not check them and cleanup would count
    // them.
    program->messages().clear();
}

void TestStore::catalogueListsInIdOrder_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("documents") << "TC_Document"
                               << "CÉDULA DE CIUDADANÍA" << 5;
    QTest::newRow("roles") << "TC_Rolls"
                           << "ADMINISTRADOR" << 4;
    QTest::newRow("materials") << "TC_Inputs"
                               << "TABLERO MDF" << 14;
}

void TestStore::catalogueListsInIdOrder() {
    QFETCH(QString, table);
    QFETCH(QString, first);
    QFETCH(int, count);
    const C_General_Procedures general;
    // The Charge mode yields two fields: the id, then the text.
    const std::optional<RecordArray> list = general.Datos_Charge(table, QStringLiteral("Charge"));
    QVERIFY(list);
    QCOMPARE(list->fieldCount(), 2);
    QCOMPARE(general.Q_Combo(table), qint64(count));
    QCOMPARE(list->rowCount(), qint64(count));
    // The first row holds the catalogue's first name.
    QCOMPARE(list->text(1, 0), first);
    // Each id equals its row index, so the list starts at id 0 in id order with no gaps.
    for (qint64 row = 0; row < list->rowCount(); ++row)
        QCOMPARE(list->number(0, row), row);
}

void TestStore::recoverIdFindsFirstMatchingRow() {
    // Both users share a name, so a search by name has two matches.
    const qint64 first = program->addUser(QStringLiteral("ANA"), QStringLiteral("a"), 0,
                                          QStringLiteral("ANA PÉREZ"), QStringLiteral("11"));
    program->addUser(QStringLiteral("ANA2"), QStringLiteral("a"), 0, QStringLiteral("ANA PÉREZ"),
                     QStringLiteral("12"));
    const C_General_Procedures general;
    // A search by name returns the first match, the lower id.
    QCOMPARE(general.Recover_Id(QStringLiteral("Name"), QStringLiteral("Users"),
                                QStringLiteral("ANA PÉREZ")),
             first);
    // The second user's document finds the next id, since the two rows were added one after the
    // other.
    QCOMPARE(
        general.Recover_Id(QStringLiteral("Doc"), QStringLiteral("Users"), QStringLiteral("12")),
        first + 1);
    // Nicks are looked up without regard to case.
    QCOMPARE(
        general.Recover_Id(QStringLiteral("User"), QStringLiteral("users"), QStringLiteral("ana2")),
        first + 1);
}

void TestStore::recoverIdProjectFindsInvoicesOnly() {
    QVERIFY(program->exec(QStringLiteral(
        "INSERT INTO Project (CampoType_Operator, Id_Operator) VALUES ('Cotización', 7),"
        " ('Factura', 7)")));
    // Both rows have operator 7; the quotation gets id 1 and is skipped, and the invoice's id 2 is
    // returned.
    QCOMPARE(C_General_Procedures().Recover_Id(QStringLiteral("project"), QStringLiteral("project"),
                                               QStringLiteral("7")),
             qint64(2));
}

void TestStore::recoverIdDetailNeedsMaterial() {
    // The expected id is read straight from the table to compare with the lookup.
    const qint64 expected =
        program
            ->value(QStringLiteral("SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = 1 AND "
                                   "Description = '9 MM 1.22 X 2.44 M'"))
            .toLongLong();
    QVERIFY(expected > 0);
    QCOMPARE(C_General_Procedures().Recover_Id_Detail(QStringLiteral("TC_Measure"),
                                                      QStringLiteral("9 MM 1.22 X 2.44 M"),
                                                      QStringLiteral("1")),
             expected);
}

void TestStore::apostropheIsStoredAndFound() {
    // Apostrophes go into the name, nick and password; each must be stored as given, not break the
    // statement.
    QCOMPARE(C_Users().Add_User(0, QStringLiteral("O'BRIEN"), QStringLiteral("77"),
                                QStringLiteral("O'B"), QStringLiteral("1"), QStringLiteral("p'w")),
             Db::kOk);
    QCOMPARE(program->value(QStringLiteral("SELECT Name FROM Users")).toString(),
             QStringLiteral("O'BRIEN"));
    QVERIFY(C_General_Procedures().Recover_Id(QStringLiteral("Name"), QStringLiteral("Users"),
                                              QStringLiteral("O'BRIEN")) > 0);
    // The nick is looked up in lower case; field 1 holds the stored hash, which must accept the
    // original password.
    const std::optional<RecordArray> user = C_Users().User_Compary(QStringLiteral("o'b"));
    QVERIFY(user);
    QVERIFY(PasswordHash::verify(user->text(1, 0), QStringLiteral("p'w")));
}

void TestStore::countsBeyondSixteenBits() {
    // The recursive query inserts 40000 clients, more than a signed 16-bit count can hold (32767).
    QVERIFY(program->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000)"
        " INSERT INTO Client (Name, IdDocument) SELECT 'C' || i, 0 FROM n")));
    const C_General_Procedures general;
    QCOMPARE(general.Q_Combo(QStringLiteral("Client")), qint64(40000));
    // C39999 was the 39999th insert into the empty table, so its id is 39999 when ids count from
    // 1.
    QCOMPARE(general.Recover_Id(QStringLiteral("Name"), QStringLiteral("Client"),
                                QStringLiteral("C39999")),
             qint64(39999));
}

void TestStore::maxOverNoRowsIsUnexpected() {
    // Max over an empty table yields a single null row; valueFetch returns 0 and shows an
    // unexpected-error box.
    const qint64 value = Db::valueFetch(C_Connections().StringConnect_Access_consult(),
                                        {QStringLiteral("SELECT Max(Project.Id) FROM Project"), {}},
                                        {QStringLiteral("no row")});
    QCOMPARE(value, qint64(0));
    QVERIFY(program->messages().take().text.startsWith(kUnexpected));
}

void TestStore::transactionIsAllOrNothing() {
    QString result;
    {
        // The block ends the transaction's life before the table is read.
        Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
        transaction.exec(
            {QStringLiteral("INSERT INTO Client (Name, IdDocument) VALUES (?, 0)"), {"UNO"}});
        transaction.exec({QStringLiteral("INSERT INTO Nowhere VALUES (1)"), {}});
        QVERIFY(!transaction.ok());
        // Later steps are skipped once one failed.
        QVERIFY(!transaction.exec(
            {QStringLiteral("INSERT INTO Client (Name, IdDocument) VALUES (?, 0)"), {"DOS"}}));
        // After a failed step, commit returns an empty string and keeps nothing, not even the
        // first insert.
        result = transaction.commit();
    }
    QCOMPARE(result, QString());
    QCOMPARE(program->value(QStringLiteral("SELECT count(*) FROM Client")).toInt(), 0);
    // The failed step shows the write-error box once.
    QVERIFY(program->messages().take().text.startsWith(
        QStringLiteral("Se ha producido un error desconocido.")));
}

void TestStore::transactionReturnsNewRowId() {
    // Two rows go in first, so the new row's id is 3 and not 1.
    QVERIFY(program->exec(QStringLiteral("INSERT INTO Client (Name) VALUES ('A'), ('B')")));
    Db::WriteTransaction transaction(C_Connections().StringConnect_Access());
    const std::optional<qint64> id =
        transaction.insert({QStringLiteral("INSERT INTO Client (Name) VALUES (?)"), {"C"}});
    // The id is checked only after the commit succeeds.
    QCOMPARE(transaction.commit(), Db::kOk);
    QVERIFY(id);
    QCOMPARE(*id, qint64(3));
}

void TestStore::installationCataloguesHaveNoGaps_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("documents") << "TC_Document";
    QTest::newRow("roles") << "TC_Rolls";
    QTest::newRow("materials") << "TC_Inputs";
}

void TestStore::installationCataloguesHaveNoGaps() {
    QFETCH(QString, table);
    const QVector<QVariantList> ids =
        program->rows(QStringLiteral("SELECT Id FROM %1 ORDER BY Id").arg(table));
    QVERIFY(!ids.isEmpty());
    // Ids must run 0, 1, 2 and so on with no gap.
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(ids.at(i).first().toInt(), i);
    // Every material is sold in at least one measure.
    QCOMPARE(program
                 ->value(QStringLiteral("SELECT count(*) FROM TC_Inputs WHERE Id NOT IN "
                                        "(SELECT Id_TC_Inputs FROM TC_Measure)"))
                 .toInt(),
             0);
    QCOMPARE(program->value(QStringLiteral("SELECT Alias FROM TC_Rolls WHERE Id = 3")).toString(),
             QStringLiteral("GER"));
    // A newly installed database is already at the current schema version.
    QCOMPARE(program->schemaVersion(), Schema::currentVersion());
}

void TestStore::upgradeOfUnreadableFileEndsProgram() {
    SKIP_ON_SERVER("a file that is no database");
    QFile file(program->databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of x replace the database, so the file exists but cannot be read as a database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The upgrade fails with the missing-file box and asks once to end the program.
    QVERIFY(!Schema::upgrade());
    QCOMPARE(program->messages().take().text,
             QStringLiteral("El archivo de la base de datos no existe! Revise su ubicación y "
                            "vuelva a intentarlo."));
    QCOMPARE(program->messages().endRequests(), 1);
}

void TestStore::passwordsAreHashedAndExact() {
    const QString hash = PasswordHash::hash(QStringLiteral("Secreto1"));
    // The hash uses the Argon2id encoded form and does not contain the password.
    QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!hash.contains(QStringLiteral("Secreto1")));
    QVERIFY(PasswordHash::verify(hash, QStringLiteral("Secreto1")));
    // Verification is exact: a change of case fails.
    QVERIFY(!PasswordHash::verify(hash, QStringLiteral("secreto1")));
    // A stored plain password is refused even when it equals the one given.
    QVERIFY(!PasswordHash::verify(QStringLiteral("Secreto1"), QStringLiteral("Secreto1")));
}

QTEST_MAIN(TestStore)
#include "tst_store.moc"
