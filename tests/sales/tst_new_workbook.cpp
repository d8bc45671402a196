/*
 * Round-trips workbooks through `XlsxWorkbook` and back through `XlsxCells`. The writer is used in
 * a fixed order: `create` with sheet names, `selectSheet`, then `setText`/`setNumber`/`setDate` on
 * the selected sheet, then `saveAs`. The reader opens a saved file by path and sheet name and
 * reports each cell's kind and value, the references present, and whether rows are in order. Sheet
 * names that `create` must refuse are checked, as are the reference helpers
 * `XlsxWorkbook::cellName` and `Xlsx::parseReference`. Files go into a `QTemporaryDir` that is
 * removed when the test ends.
 */
#include "XlsxCells.h"
#include "XlsxSheetCells.h"
#include "XlsxWorkbook.h"

#include <QTemporaryDir>
#include <QtTest>

// A workbook made from nothing, with several sheets, as the reports write it.
class TestNewWorkbook : public QObject {
    Q_OBJECT

private slots:
    void sheetsAreWrittenAndReadBack();
    void namesASheetCannotHaveAreRefused_data();
    void namesASheetCannotHaveAreRefused();
    void cellNames();
    void references_data();
    void references();
    void rowsWrittenInAnyOrderEndInOrder();
};

void TestNewWorkbook::sheetsAreWrittenAndReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    XlsxWorkbook book;
    // The second name holds `&`, `<` and `>`, which XML must escape. It is later read back under
    // exactly that name.
    QVERIFY2(book.create({QStringLiteral("Uno"), QStringLiteral("Dos & <tres>")}),
             qPrintable(book.errorString()));
    QVERIFY(book.selectSheet(QStringLiteral("Uno")));
    // Non-ASCII letters and an apostrophe must come back unchanged.
    book.setText(QStringLiteral("A1"), QStringLiteral("Mañana O'Brien"));
    book.setNumber(QStringLiteral("B1"), -5333);
    book.setDate(QStringLiteral("C2"), QDate(2026, 3, 31));
    // The sheet is chosen with different letter case and must still be found.
    QVERIFY(book.selectSheet(QStringLiteral("dos & <TRES>")));
    // A value beyond 32-bit integer range must be read back exactly as a number.
    book.setNumber(QStringLiteral("AA10"), 3000000000000.0);
    // Returning to a sheet keeps what was already written there. A2 is added after C2 of the same
    // row and after B1, yet the saved sheet must be in order.
    QVERIFY(book.selectSheet(QStringLiteral("Uno")));
    book.setText(QStringLiteral("A2"), QStringLiteral("después"));
    QVERIFY2(book.saveAs(path), qPrintable(book.errorString()));

    const XlsxCells one(path, QStringLiteral("Uno"));
    QVERIFY2(one.isValid(), qPrintable(one.error()));
    QCOMPARE(one.cell("A1").text, QStringLiteral("Mañana O'Brien"));
    QCOMPARE(one.cell("A2").text, QStringLiteral("después"));
    QCOMPARE(one.cell("B1").number, -5333.0);
    // A date written with `setDate` must read back as the Date kind, not as a plain number.
    QCOMPARE(one.cell("C2").kind, XlsxCells::Kind::Date);
    QCOMPARE(one.cell("C2").date, QDate(2026, 3, 31));
    QVERIFY(one.inOrder());
    const XlsxCells two(path, QStringLiteral("Dos & <tres>"));
    QVERIFY2(two.isValid(), qPrintable(two.error()));
    QCOMPARE(two.cell("AA10").number, 3000000000000.0);
    // Only written cells are listed, so the second sheet holds just AA10.
    QCOMPARE(two.references(), QStringList{QStringLiteral("AA10")});
}

void TestNewWorkbook::namesASheetCannotHaveAreRefused_data() {
    QTest::addColumn<QStringList>("names");
    // Each row is one call to `create`, which must fail. That includes no sheets at all, an empty
    // name, a 32-character name, `/`, brackets, and two names differing only in case, which would
    // clash under case-insensitive selection.
    QTest::newRow("none") << QStringList();
    QTest::newRow("empty") << QStringList{QString()};
    QTest::newRow("too long") << QStringList{QString(32, QLatin1Char('x'))};
    QTest::newRow("slash") << QStringList{QStringLiteral("a/b")};
    QTest::newRow("bracket") << QStringList{QStringLiteral("[a]")};
    QTest::newRow("repeated in another case")
        << QStringList{QStringLiteral("Meses"), QStringLiteral("MESES")};
}

void TestNewWorkbook::namesASheetCannotHaveAreRefused() {
    QFETCH(QStringList, names);
    XlsxWorkbook book;
    QVERIFY(!book.create(names));
    // A refusal always comes with a message.
    QVERIFY(!book.errorString().isEmpty());
}

void TestNewWorkbook::cellNames() {
    // Column number first, then row. Column 27 follows Z, so it is AA.
    QCOMPARE(XlsxWorkbook::cellName(1, 1), QStringLiteral("A1"));
    QCOMPARE(XlsxWorkbook::cellName(26, 7), QStringLiteral("Z7"));
    QCOMPARE(XlsxWorkbook::cellName(27, 10), QStringLiteral("AA10"));
}

void TestNewWorkbook::references_data() {
    QTest::addColumn<QString>("ref");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("B11") << "B11" << true << 2 << 11;
    // Letters are accepted in lower case: "ab" is 1 × 26 + 2 = 28.
    QTest::newRow("lower case") << "ab7" << true << 28 << 7;
    // XFD1048576 is the last cell of an .xlsx sheet, so one more column or row is refused.
    QTest::newRow("last cell") << "XFD1048576" << true << 16384 << 1048576;
    QTest::newRow("column past the last") << "XFE1" << false << 0 << 0;
    QTest::newRow("row past the last") << "A1048577" << false << 0 << 0;
    QTest::newRow("eight digits") << "A10000000" << false << 0 << 0;
    QTest::newRow("four letters") << "ABCD1" << false << 0 << 0;
    QTest::newRow("row zero") << "A0" << false << 0 << 0;
    // A reference must be exactly 1 to 3 letters followed by a row number with no leading zero,
    // sign, trailing blank, or more than seven digits.
    QTest::newRow("leading zero") << "A01" << false << 0 << 0;
    QTest::newRow("no row") << "A" << false << 0 << 0;
    QTest::newRow("no column") << "11" << false << 0 << 0;
    QTest::newRow("row first") << "1A" << false << 0 << 0;
    QTest::newRow("blank after") << "A1 " << false << 0 << 0;
    QTest::newRow("sign") << "A-1" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

void TestNewWorkbook::references() {
    QFETCH(QString, ref);
    QFETCH(bool, valid);
    QFETCH(int, column);
    QFETCH(int, row);
    int parsedColumn = 0;
    int parsedRow = 0;
    QCOMPARE(Xlsx::parseReference(ref, &parsedColumn, &parsedRow), valid);
    // Column and row are checked only for valid references, so the zeros in the refused rows are
    // never compared.
    if (valid) {
        QCOMPARE(parsedColumn, column);
        QCOMPARE(parsedRow, row);
    }
}

// Rows are found by their number: before, between and after the rows already written, and
// again after the sheet was left and chosen anew.
void TestNewWorkbook::rowsWrittenInAnyOrderEndInOrder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orden.xlsx"));
    XlsxWorkbook book;
    QVERIFY(book.create({QStringLiteral("Uno"), QStringLiteral("Dos")}));
    QVERIFY(book.selectSheet(QStringLiteral("Uno")));
    // Rows 5, 2, 9, 7, 1, 1000 and 999 arrive out of order, and row 5 gets cells before and after
    // the others in it.
    const QStringList refs{"B5", "A2", "C9", "A7", "A1", "D5", "A5", "A1000", "B999"};
    for (const QString& ref : refs)
        book.setText(ref, ref);
    // Writing a number over the text already in A2 must replace the cell, not add a second one.
    book.setNumber(QStringLiteral("A2"), 2); // an existing cell is replaced
    QVERIFY(book.selectSheet(QStringLiteral("Dos")));
    book.setText(QStringLiteral("A3"), QStringLiteral("otra"));
    QVERIFY(book.selectSheet(QStringLiteral("Uno")));
    // After the sheet is left and chosen anew, B6 must land between rows 5 and 7, and A5 must be
    // overwritten in place.
    book.setText(QStringLiteral("B6"), QStringLiteral("B6"));
    book.setText(QStringLiteral("A5"), QStringLiteral("de nuevo"));
    QVERIFY2(book.saveAs(path), qPrintable(book.errorString()));

    const XlsxCells one(path, QStringLiteral("Uno"));
    QVERIFY2(one.isValid(), qPrintable(one.error()));
    QVERIFY(one.inOrder());
    QStringList found = one.references();
    found.sort();
    // Each reference appears once even though A2 and A5 were written twice.
    QStringList expected = refs + QStringList{"B6"};
    expected.sort();
    QCOMPARE(found, expected);
    QCOMPARE(one.cell("A2").number, 2.0);
    QCOMPARE(one.cell("A5").text, QStringLiteral("de nuevo"));
    QCOMPARE(one.cell("B999").text, QStringLiteral("B999"));
    // The other sheet holds only its own cell; nothing written to "Uno" leaks into it.
    QCOMPARE(XlsxCells(path, QStringLiteral("Dos")).references(), QStringList{"A3"});
}

// Uses a full application object, unlike the invoice totals test.
QTEST_MAIN(TestNewWorkbook)
#include "tst_new_workbook.moc"
