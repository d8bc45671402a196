/*
 * Checks that the duplicate lookups behind the create screens match stored values exactly:
 * Document_Taken of clients, providers and users, and Entry_Exists of the supplier price list.
 * Each data row builds a fresh TestProgram database and seeds it with the stored value and with
 * decoys. It then asks the lookup and compares its answer with the expected flag. The decoys are
 * the same value in the other two tables, a second row in the asked table, a namesake provider,
 * and near matches that differ only in case, a leading zero, measure or description.
 */
#include "C_CRUD_Provider.h"
#include "C_CRUD_client.h"
#include "C_List_Price.h"
#include "C_Users.h"
#include "TestProgram.h"

#include <QtTest>

// The duplicate checks of the create screens ask for the one row they need. The columns ignore
// case, so the lookups must still compare exactly, as the screens always have.
class TestDuplicateLookups : public QObject {
    Q_OBJECT

private slots:
    void documentTakenIsExact_data();
    void documentTakenIsExact();
    void priceEntryExistsIsExact_data();
    void priceEntryExistsIsExact();
};

// One set of six cases per table, so Client, Provider and Users are held to the same rules; each
// row name is built from the table, for example "Users leading zero".
void TestDuplicateLookups::documentTakenIsExact_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<bool>("taken");
    for (const char* table : {"Client", "Provider", "Users"}) {
        QTest::addRow("%s same number", table) << table << "1020"
                                               << "1020" << true;
        // The document is compared as text: 01020 must not match 1020, even though the two are
        // equal as numbers.
        QTest::addRow("%s leading zero", table) << table << "1020"
                                                << "01020" << false;
        // Stored in lower case and sought in upper case, so the lookup must not lean on the
        // column's own comparison to answer.
        QTest::addRow("%s other case", table) << table << "ab-77"
                                              << "AB-77" << false;
        QTest::addRow("%s same letters", table) << table << "AB-77"
                                                << "AB-77" << true;
        // The apostrophe must reach the database intact and still match itself.
        QTest::addRow("%s apostrophe", table) << table << "O'1"
                                              << "O'1" << true;
        // A null stored value means no UNO row is inserted, so the table holds only the DOS decoy.
        QTest::addRow("%s nothing stored", table) << table << QString() << "1020" << false;
    }
}

void TestDuplicateLookups::documentTakenIsExact() {
    QFETCH(QString, table);
    QFETCH(QString, stored);
    QFETCH(QString, sought);
    QFETCH(bool, taken);
    TestProgram program;
    // Rows of the other tables hold the number too: only the table asked about counts.
    for (const QString other : {"Client", "Provider", "Users"}) {
        if (other != table)
            program.exec(
                QStringLiteral("INSERT INTO %1 (Name, Documents) VALUES ('OTRO', ?)").arg(other),
                {sought});
    }
    if (!stored.isNull())
        program.exec(
            QStringLiteral("INSERT INTO %1 (Name, Documents) VALUES ('UNO', ?)").arg(table),
            {stored});
    // Every case has this unrelated row as well, so a lookup that answers true for any non-empty
    // table, rather than for a matching row, fails the false cases.
    program.exec(
        QStringLiteral("INSERT INTO %1 (Name, Documents) VALUES ('DOS', '999')").arg(table));

    bool found = false;
    // Each table has its own class; any table other than Client or Provider goes to C_Users.
    if (table == QLatin1String("Client"))
        found = C_CRUD_client().Document_Taken(sought);
    else if (table == QLatin1String("Provider"))
        found = C_CRUD_Provider().Document_Taken(sought);
    else
        found = C_Users().Document_Taken(sought);
    QCOMPARE(found, taken);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Each row is one lookup by material, measure and provider names plus description; it is true only
// where all four match one stored entry exactly.
void TestDuplicateLookups::priceEntryExistsIsExact_data() {
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("measure");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("exists");
    QTest::newRow("the same entry") << "TABLERO MDF"
                                    << "15 MM 1.83 X 2.44 M"
                                    << "MADERAS EL ROBLE"
                                    << "MDF PELIKANO" << true;
    QTest::newRow("another description") << "TABLERO MDF"
                                         << "15 MM 1.83 X 2.44 M"
                                         << "MADERAS EL ROBLE"
                                         << "MDF TABLEMAC" << false;
    // 18 MM exists, but only under provider 2's TABLEMAC entry, so no single entry matches all
    // four values.
    QTest::newRow("another measure") << "TABLERO MDF"
                                     << "18 MM 1.83 X 2.44 M"
                                     << "MADERAS EL ROBLE"
                                     << "MDF PELIKANO" << false;
    QTest::newRow("another provider") << "TABLERO MDF"
                                      << "15 MM 1.83 X 2.44 M"
                                      << "FERRETERÍA CENTRAL"
                                      << "MDF PELIKANO" << false;
    QTest::newRow("provider name in other case") << "TABLERO MDF"
                                                 << "15 MM 1.83 X 2.44 M"
                                                 << "Maderas El Roble"
                                                 << "MDF PELIKANO" << false;
    QTest::newRow("description in other case") << "TABLERO MDF"
                                               << "15 MM 1.83 X 2.44 M"
                                               << "MADERAS EL ROBLE"
                                               << "mdf pelikano" << false;
    // The BISAGRA entry belongs to provider 3, which only shares provider 1's name; because lookup
    // is by name, that entry still counts.
    QTest::newRow("a namesake provider's entry") << "BISAGRA"
                                                 << "CAZOLETA 35 MM RECTA"
                                                 << "MADERAS EL ROBLE"
                                                 << "BISAGRA GRASS" << true;
}

void TestDuplicateLookups::priceEntryExistsIsExact() {
    QFETCH(QString, material);
    QFETCH(QString, measure);
    QFETCH(QString, provider);
    QFETCH(QString, description);
    QFETCH(bool, exists);
    TestProgram program;
    program.exec("INSERT INTO Provider (Id, Name) VALUES (1, 'MADERAS EL ROBLE')");
    program.exec("INSERT INTO Provider (Id, Name) VALUES (2, 'FERRETERÍA CENTRAL')");
    // Two providers share a name: an entry of either is one of "that" provider, as the list
    // the screen checks against shows names, not keys.
    program.exec("INSERT INTO Provider (Id, Name) VALUES (3, 'MADERAS EL ROBLE')");
    // Resolves the material and measure names to Ids from the catalogue the program already holds,
    // with the measure searched only among that material's measures, then inserts the entry. A
    // failing QVERIFY here returns from the lambda alone, but QtTest still records the failure.
    auto entry = [&](qint64 providerId, const QString& inputName, const QString& measureName,
                     const QString& text) {
        const QVariant input =
            program.value("SELECT Id FROM TC_Inputs WHERE Description = ?", {inputName});
        const QVariant measureId =
            program.value("SELECT Id FROM TC_Measure WHERE Description = ? AND Id_TC_Inputs = ?",
                          {measureName, input});
        QVERIFY(program.exec("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, "
                             "Id_Provider, Description, Price) VALUES (?, ?, ?, ?, '1000')",
                             {input, measureId, providerId, text}));
    };
    entry(1, "TABLERO MDF", "15 MM 1.83 X 2.44 M", "MDF PELIKANO");
    entry(2, "TABLERO MDF", "18 MM 1.83 X 2.44 M", "MDF TABLEMAC");
    entry(3, "BISAGRA", "CAZOLETA 35 MM RECTA", "BISAGRA GRASS");

    // The provider is passed by name, so Entry_Exists resolves names itself: Ids 1 and 3 both
    // answer to MADERAS EL ROBLE.
    QCOMPARE(C_List_Price().Entry_Exists(material, measure, provider, description), exists);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestDuplicateLookups)
#include "tst_duplicate_lookups.moc"
