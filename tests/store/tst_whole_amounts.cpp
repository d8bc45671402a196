#include "ProgramFolder.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// The upgrade of a database of the previous version, whose price list and project lines hold
// their amounts as texts, to whole-number columns.
namespace {

// The two tables as the previous version has them, with their indexes.
const char* const kPreviousTables[] = {
    "DROP TABLE Suppliers_List_Prices",
    "CREATE TABLE Suppliers_List_Prices (Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Id_TC_Inputs INTEGER, Id_TC_Measure INTEGER, Id_Provider INTEGER,"
    " Description TEXT COLLATE NOCASE, Price TEXT COLLATE NOCASE, Id_User INTEGER,"
    " CreateDate TEXT)",
    "CREATE INDEX Prices_Input_Measure ON Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure)",
    "CREATE INDEX Prices_Provider ON Suppliers_List_Prices (Id_Provider)",
    "DROP TABLE Project_Detail",
    "CREATE TABLE Project_Detail (Id INTEGER PRIMARY KEY AUTOINCREMENT, Id_Project INTEGER,"
    " CampoType TEXT COLLATE NOCASE, Description TEXT COLLATE NOCASE,"
    " Measure TEXT COLLATE NOCASE, Quantity TEXT COLLATE NOCASE, VR_Unit TEXT COLLATE NOCASE,"
    " VR_Total TEXT COLLATE NOCASE, NumberProviderFact TEXT COLLATE NOCASE,"
    " Vr_FactProvider TEXT COLLATE NOCASE, Winner_Loser TEXT COLLATE NOCASE)",
    "CREATE INDEX Project_Detail_Project ON Project_Detail (Id_Project)",
    // An index the workshop made itself goes along too.
    "CREATE INDEX Detail_Measure ON Project_Detail (Measure)",
    "DROP TABLE Set_Aside_Values",
    "PRAGMA user_version = 5",
};

void makePreviousVersion(TestProgram& program) {
    for (const char* sql : kPreviousTables)
        QVERIFY2(program.exec(QString::fromLatin1(sql)), sql);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList indexesOf(const TestProgram& program, const QString& table) {
    QStringList names;
    for (const QVariantList& row :
         program.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                     "tbl_name = ? AND sql IS NOT NULL ORDER BY name"),
                      {table}))
        names << row.at(0).toString();
    return names;
}

QString columnType(const TestProgram& program, const QString& table, const QString& column) {
    for (const QVariantList& row : program.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        if (row.at(1).toString() == column)
            return row.at(2).toString();
    return {};
}

} // namespace

class TestWholeAmounts : public QObject {
    Q_OBJECT
private slots:
    void textAmountsBecomeWholeNumbers();
    void aKillDuringTheUpgradeLeavesTheFileAsItWas();
};

void TestWholeAmounts::textAmountsBecomeWholeNumbers() {
    SKIP_ON_SERVER("a file of version 5 upgraded; a server database is made at version 7");
    TestProgram program;
    makePreviousVersion(program);
    const char* prices[] = {"", "0", "1500", " 7 ", "12a", "1.500"};
    for (int i = 0; i < 6; ++i)
        QVERIFY(program.exec(
            "INSERT INTO Suppliers_List_Prices (Id, Id_TC_Inputs, Id_TC_Measure, "
            "Id_Provider, Description, Price) VALUES (?, 1, 1, 1, ?, ?)",
            {i + 1, QStringLiteral("LAMINA %1").arg(i + 1), QString::fromLatin1(prices[i])}));
    QVERIFY(program.exec("INSERT INTO Suppliers_List_Prices (Id, Description) VALUES (7, 'NULO')"));
    // Entries deleted once took ids up to 40.
    QVERIFY(program.exec("UPDATE sqlite_sequence SET seq = 40 "
                         "WHERE name = 'Suppliers_List_Prices'"));
    // Quantity, VR_Unit, VR_Total, Vr_FactProvider, Winner_Loser of three lines.
    const QVector<QStringList> lines{{"2", "1500", "3000", QString(), QString()},
                                     {"007", " 1500 ", "3.000", "", ""},
                                     {"1", "999999999999", "1000000000000", "-", "-20"}};
    for (int i = 0; i < lines.size(); ++i) {
        QVariantList values{10 * (i + 1)};
        for (const QString& text : lines[i])
            values << (text.isNull() ? QVariant() : QVariant(text));
        QVERIFY(program.exec("INSERT INTO Project_Detail (Id, Id_Project, CampoType, Description, "
                             "Measure, Quantity, VR_Unit, VR_Total, Vr_FactProvider, "
                             "Winner_Loser) VALUES (?, 1, 'Factura', 'MDF', '9 MM', ?, ?, ?, ?, ?)",
                             values));
    }

    QVERIFY(Schema::upgrade());
    QCOMPARE(program.value("PRAGMA user_version").toInt(), Schema::currentVersion());
    QVERIFY(QFileInfo::exists(program.databasePath() + QStringLiteral(".v5.bak")));

    // The numbers are the same numbers, whole-number cells in whole-number columns.
    QCOMPARE(columnType(program, "Suppliers_List_Prices", "Price"), QStringLiteral("INTEGER"));
    for (const char* column :
         {"Quantity", "VR_Unit", "VR_Total", "Vr_FactProvider", "Winner_Loser"})
        QCOMPARE(columnType(program, "Project_Detail", QString::fromLatin1(column)),
                 QStringLiteral("INTEGER"));
    // quote() writes a number as its digits and no value as NULL.
    QCOMPARE(
        program.rows("SELECT Id, quote(Price) FROM Suppliers_List_Prices ORDER BY Id"),
        (QVector<QVariantList>{
            {1, "NULL"}, {2, "0"}, {3, "1500"}, {4, "7"}, {5, "NULL"}, {6, "NULL"}, {7, "NULL"}}));
    QCOMPARE(program.rows("SELECT Id, quote(Quantity), quote(VR_Unit), quote(VR_Total), "
                          "quote(Vr_FactProvider), quote(Winner_Loser) "
                          "FROM Project_Detail ORDER BY Id"),
             (QVector<QVariantList>{{10, "2", "1500", "3000", "NULL", "NULL"},
                                    {20, "7", "1500", "NULL", "NULL", "NULL"},
                                    {30, "1", "999999999999", "NULL", "NULL", "-20"}}));
    // What is no whole number within the limit is kept aside with where it came from.
    QCOMPARE(program.rows("SELECT Table_Name, Row_Id, Column_Name, Stored_Text FROM "
                          "Set_Aside_Values ORDER BY Table_Name, Row_Id, Column_Name"),
             (QVector<QVariantList>{{"Project_Detail", 20, "VR_Total", "3.000"},
                                    {"Project_Detail", 30, "VR_Total", "1000000000000"},
                                    {"Project_Detail", 30, "Vr_FactProvider", "-"},
                                    {"Suppliers_List_Prices", 5, "Price", "12a"},
                                    {"Suppliers_List_Prices", 6, "Price", "1.500"}}));
    const Messages::Box told = program.messages().take();
    QCOMPARE(told.icon, Messages::Icon::Information);
    QVERIFY2(told.text.contains(QStringLiteral("se apartaron 5 valores")), qPrintable(told.text));
    for (const char* where : {"2 en Project_Detail.VR_Total", "1 en Project_Detail.Vr_FactProvider",
                              "2 en Suppliers_List_Prices.Price", "Set_Aside_Values"})
        QVERIFY2(told.text.contains(QLatin1String(where)), where);

    // Ids, indexes and the counter of ids are kept.
    QCOMPARE(indexesOf(program, "Suppliers_List_Prices"),
             (QStringList{"Prices_Input_Measure", "Prices_Provider"}));
    QCOMPARE(indexesOf(program, "Project_Detail"),
             (QStringList{"Detail_Measure", "Project_Detail_Project"}));
    QVERIFY(program.exec("INSERT INTO Suppliers_List_Prices (Description, Price) "
                         "VALUES ('NUEVA', 10)"));
    QCOMPARE(program.value("SELECT max(Id) FROM Suppliers_List_Prices").toLongLong(), 41);

    // The message is said once: a later start says nothing.
    QVERIFY(Schema::upgrade());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// The upgrade is one transaction: a process killed in the middle of it, with the file already
// half rewritten, leaves the file as it was, and the next start upgrades it whole.
void TestWholeAmounts::aKillDuringTheUpgradeLeavesTheFileAsItWas() {
    SKIP_ON_SERVER("a file of version 5 upgraded; a server database is made at version 7");
    TestProgram program;
    makePreviousVersion(program);
    QVERIFY(program.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
        "INSERT INTO Project_Detail (Id_Project, CampoType, Description, Measure, Quantity, "
        "VR_Unit, VR_Total) SELECT i % 1000, 'Factura', 'LAMINA DE PRUEBA ' || i, '9 MM', '2', "
        "'1500', '3000' FROM n"));
    QVERIFY(program.exec("UPDATE Project_Detail SET VR_Unit = '12a' WHERE Id = 7"));
    // The program keeps its files on the write-ahead log: an upgrade writes the log, never the
    // file itself, until it commits.
    QCOMPARE(program.value("PRAGMA journal_mode = WAL").toString(), QStringLiteral("wal"));
    const QString path = program.databasePath();
    const QByteArray before = fileBytes(path);
    const QString log = path + QStringLiteral("-wal");

    QProcess upgrade;
    upgrade.start(QStringLiteral(UPGRADE_HELPER), {program.folder()});
    QVERIFY(upgrade.waitForStarted());
    // Killed once the upgrade has written a good part of the rebuilt tables.
    QElapsedTimer waited;
    waited.start();
    bool midway = false;
    while (!midway && upgrade.state() == QProcess::Running && waited.elapsed() < 60000) {
        midway = QFileInfo(log).size() > before.size() / 4;
        if (!midway)
            upgrade.waitForFinished(1);
    }
    QVERIFY2(midway, "the upgrade ended before it could be interrupted");
    upgrade.kill();
    QVERIFY(upgrade.waitForFinished());
    QVERIFY(QFileInfo::exists(log));

    // The next reader sees the file as it was, and once it is gone the file is byte for byte
    // what it was.
    QCOMPARE(program.value("PRAGMA user_version").toInt(), 5);
    QVERIFY(!QFileInfo::exists(log));
    QVERIFY(fileBytes(path) == before);
    QCOMPARE(columnType(program, "Project_Detail", "VR_Total"), QStringLiteral("TEXT"));

    // And the next start brings it up to date.
    QVERIFY(Schema::upgrade());
    QCOMPARE(program.value("PRAGMA user_version").toInt(), Schema::currentVersion());
    QCOMPARE(program.value("SELECT sum(VR_Total) FROM Project_Detail").toLongLong(),
             qint64(300000) * 3000);
    QCOMPARE(program.value("SELECT count(*) FROM Set_Aside_Values").toLongLong(), 1);
    QVERIFY(program.messages().take().text.contains(QStringLiteral("se apartó 1 valor")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestWholeAmounts)
#include "tst_whole_amounts.moc"
