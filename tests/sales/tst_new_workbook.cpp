#include "XlsxCells.h"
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
};

void TestNewWorkbook::sheetsAreWrittenAndReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    XlsxWorkbook book;
    QVERIFY2(book.create({QStringLiteral("Uno"), QStringLiteral("Dos & <tres>")}),
             qPrintable(book.errorString()));
    QVERIFY(book.selectSheet(QStringLiteral("Uno")));
    book.setText(QStringLiteral("A1"), QStringLiteral("Mañana O'Brien"));
    book.setNumber(QStringLiteral("B1"), -5333);
    book.setDate(QStringLiteral("C2"), QDate(2026, 3, 31));
    QVERIFY(book.selectSheet(QStringLiteral("dos & <TRES>")));
    book.setNumber(QStringLiteral("AA10"), 3000000000000.0);
    QVERIFY(book.selectSheet(QStringLiteral("Uno")));
    book.setText(QStringLiteral("A2"), QStringLiteral("después"));
    QVERIFY2(book.saveAs(path), qPrintable(book.errorString()));

    const XlsxCells one(path, QStringLiteral("Uno"));
    QVERIFY2(one.isValid(), qPrintable(one.error()));
    QCOMPARE(one.cell("A1").text, QStringLiteral("Mañana O'Brien"));
    QCOMPARE(one.cell("A2").text, QStringLiteral("después"));
    QCOMPARE(one.cell("B1").number, -5333.0);
    QCOMPARE(one.cell("C2").kind, XlsxCells::Kind::Date);
    QCOMPARE(one.cell("C2").date, QDate(2026, 3, 31));
    QVERIFY(one.inOrder());
    const XlsxCells two(path, QStringLiteral("Dos & <tres>"));
    QVERIFY2(two.isValid(), qPrintable(two.error()));
    QCOMPARE(two.cell("AA10").number, 3000000000000.0);
    QCOMPARE(two.references(), QStringList{QStringLiteral("AA10")});
}

void TestNewWorkbook::namesASheetCannotHaveAreRefused_data() {
    QTest::addColumn<QStringList>("names");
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
    QVERIFY(!book.errorString().isEmpty());
}

void TestNewWorkbook::cellNames() {
    QCOMPARE(XlsxWorkbook::cellName(1, 1), QStringLiteral("A1"));
    QCOMPARE(XlsxWorkbook::cellName(26, 7), QStringLiteral("Z7"));
    QCOMPARE(XlsxWorkbook::cellName(27, 10), QStringLiteral("AA10"));
}

QTEST_MAIN(TestNewWorkbook)
#include "tst_new_workbook.moc"
