/*
 * Tests the screen helpers one behaviour per slot: field filters on QLineEdit and QPlainTextEdit,
 * the Amounts formatting and half-to-even rounding, the colours of the help labels, and the
 * FlexGrid with its painters, lazy row source and column sums. Data slots feed rows to the slot of
 * the same name through QFETCH. Tests that raise message boxes build a TestProgram, pop each
 * expected box in order with messages().take(), and end with VERIFY_NO_UNEXPECTED_BOXES so that
 * any extra box fails the test. Locale-dependent rows switch the default locale through
 * LocaleScope.
 */
#include "Amounts.h"
#include "FieldChecks.h"
#include "FlexGrid.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "TestProgram.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Switches the default locale for one test and puts es_CO back afterwards.
class LocaleScope {
public:
    explicit LocaleScope(const QString& name) { QLocale::setDefault(QLocale(name)); }
    // Always restores es_CO, not whatever locale was set before, so nesting two scopes would leave
    // es_CO after the inner one ends.
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia)); }
    // Copying is deleted so that the reset runs once for each scope.
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

// A grid with a header row and the given data rows, one text per column.
void fill(FlexGrid& grid, const QStringList& header, const QVector<QStringList>& rows) {
    // Column count comes from the header alone, so a data row with fewer texts leaves its trailing
    // cells as the grid made them.
    grid.setCols(int(header.size()));
    // Row 0 is the header, so data row i lands in grid row i + 1; three data rows give Rows() ==
    // 4.
    grid.setRows(int(rows.size()) + 1);
    for (int col = 0; col < header.size(); ++col)
        grid.setTextMatrix(0, col, header.at(col));
    for (int row = 0; row < rows.size(); ++row) {
        // Each row fills only as many columns as it has texts, e.g. {"1"} under three headers sets
        // only column 0.
        for (int col = 0; col < rows.at(row).size(); ++col)
            grid.setTextMatrix(row + 1, col, rows.at(row).at(col));
    }
}

// The same texts down one column under a one-column header.
void fillColumn(FlexGrid& grid, const QStringList& cells) {
    // Each cell goes in column 0 with "x" beside it in column 1, so every data row has two texts,
    // even where the cell is empty.
    QVector<QStringList> rows;
    for (const QString& text : cells)
        rows << QStringList{text, QStringLiteral("x")};
    fill(grid, {QStringLiteral("Valor"), QStringLiteral("Otro")}, rows);
}

} // namespace

// Lets a QTest data column hold std::optional<qint64>, which roundsHalfToEven needs for its "no
// amount" rows.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestScreenHelpers : public QObject {
    Q_OBJECT
private slots:
    void numericFieldDropsWhatIsNoNumber_data();
    void numericFieldDropsWhatIsNoNumber();
    void amountFieldGroupsThousandsWhileTyping_data();
    void amountFieldGroupsThousandsWhileTyping();
    void addMilesShapesTheAmount_data();
    void addMilesShapesTheAmount();
    void freeTextKeepsToItsLimit_data();
    void freeTextKeepsToItsLimit();
    void emailsNeedAnAtAndAKnownEnding_data();
    void emailsNeedAnAtAndAKnownEnding();
    void amountFormats_data();
    void amountFormats();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void messageStripColours();

    void rowsAndColsKeepOrDropTexts();
    void clickCarriesTheClickedRow();
    void fittingWidensButNeverNarrows();
    void rowBandsOnFiveDataRows();
    void columnPainters();
    void paintTextMatchesTheWholeWordOnly();
    void negativeNumbersAreColoured();
    void rowSourceReadsRowsAsTheyAreAsked();
    void sumColumns_data();
    void sumColumns();
};

// caret is the cursor position before the insert, and warnings is the number of boxes the filter
// is expected to raise.
void TestScreenHelpers::numericFieldDropsWhatIsNoNumber_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("warnings");

    QTest::newRow("letter after two digits") << "12" << 2 << "a"
                                             << "12" << 1;
    // Two letters in one paste give two warnings, one for each dropped letter.
    QTest::newRow("two digits and two letters pasted") << "" << 0 << "12ab"
                                                       << "12" << 2;
    // This row expects more than the typed letter to go: "1a2" is left as "1", with two warnings.
    QTest::newRow("letter between two digits") << "12" << 1 << "a"
                                               << "1" << 2;
    // A minus sign, group dots and a decimal comma all count as part of a number.
    QTest::newRow("grouped number with decimals") << "" << 0 << "-1.234,5"
                                                  << "-1.234,5" << 0;
    QTest::newRow("blank around a number") << "" << 0 << " 7 "
                                           << " 7 " << 0;
}

// keepNumeric is installed after setText, so only the inserted text goes through the filter.
void TestScreenHelpers::numericFieldDropsWhatIsNoNumber() {
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, warnings);
    TestProgram program;
    QLineEdit field;
    field.setText(before);
    Fields::keepNumeric(&field);
    field.setCursorPosition(caret);

    field.insert(typed);

    QCOMPARE(field.text(), after);
    // Every warning has the same text, icon and title; the text ends in two blanks.
    for (int i = 0; i < warnings; ++i) {
        const Messages::Box box = program.messages().take();
        QCOMPARE(box.text, QStringLiteral("Solo acepta numero  "));
        QCOMPARE(box.icon, Messages::Icon::Warning);
        QCOMPARE(box.title, QStringLiteral("Error!"));
    }
    // Emptying a numeric field is no mistake.
    field.clear();
    // An empty text passes the check and comes back as an empty string, so clearing the field
    // raises no box.
    QCOMPARE(Fields::Validate_Numeric(QString()), QString());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestScreenHelpers::amountFieldGroupsThousandsWhileTyping_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("es_CO") << "es_CO"
                           << "1.234.567";
    QTest::newRow("en_US") << "en_US"
                           << "1,234,567";
}

// keyClicks types one key at a time, so the field regroups after each digit, not once at the end.
void TestScreenHelpers::amountFieldGroupsThousandsWhileTyping() {
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    TestProgram program;
    LocaleScope scope(locale);
    QLineEdit field;
    Fields::keepAmount(&field);

    QTest::keyClicks(&field, QStringLiteral("1234567"));

    QCOMPARE(field.text(), shown);
    // The caret stays at the end after each regroup, e.g. position 9 for "1.234.567".
    QCOMPARE(field.cursorPosition(), int(shown.size()));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A single AddMiles call reshapes the field's current text.
void TestScreenHelpers::addMilesShapesTheAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero becomes empty") << "0"
                                        << "";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    // The decimal part is rounded away: "1234,6" becomes 1235.
    QTest::newRow("decimals rounded up") << "1234,6"
                                         << "1.235";
    // A half goes to the even neighbour: "2,5" becomes 2, not 3.
    QTest::newRow("half to even") << "2,5"
                                  << "2";
    // Dots are read as group marks wherever they stand, so "1.2345" is 12345, shown regrouped.
    QTest::newRow("regrouped") << "1.2345"
                               << "12.345";
    QTest::newRow("negative") << "-1500"
                              << "-1.500";
    QTest::newRow("no number stays") << "12a"
                                     << "12a";
}

void TestScreenHelpers::addMilesShapesTheAmount() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    TestProgram program;
    QLineEdit field(text);
    Fields::AddMiles(&field);
    QCOMPARE(field.text(), shown);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// Each case is added twice, once for a QLineEdit and once for a QPlainTextEdit, with a limit of 4
// characters.
void TestScreenHelpers::freeTextKeepsToItsLimit_data() {
    QTest::addColumn<bool>("lines"); // a text of several lines, else one line
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("messages");
    for (const bool lines : {false, true}) {
        const QString kind =
            lines ? QStringLiteral("several lines, ") : QStringLiteral("one line, ");
        QTest::addRow("%s up to the limit", qPrintable(kind)) << lines << "ab" << 2 << "cd"
                                                              << "abcd" << 0;
        QTest::addRow("%s one past at the end", qPrintable(kind)) << lines << "abcd" << 4 << "e"
                                                                  << "abcd" << 1;
        // What was there stays; of what came in, what still fits.
        QTest::addRow("%s pasted in the middle", qPrintable(kind)) << lines << "ad" << 1 << "bcXYZ"
                                                                   << "abcd" << 1;
        // A paste of 100000 characters is cut to 4 and still raises only one message, so the
        // warning is counted per insert, not per dropped character.
        QTest::addRow("%s a long paste", qPrintable(kind))
            << lines << "" << 0 << QString(100000, QLatin1Char('x')) << "xxxx" << 1;
    }
}

void TestScreenHelpers::freeTextKeepsToItsLimit() {
    QFETCH(bool, lines);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    QFETCH(int, messages);
    TestProgram program;
    QLineEdit line(before);
    // Both widgets start with the same text, but only the one chosen by `lines` is limited and
    // checked.
    QPlainTextEdit text(before);
    if (lines) {
        Fields::limitText(&text, 4);
        QTextCursor cursor = text.textCursor();
        cursor.setPosition(caret);
        cursor.insertText(inserted);
        QCOMPARE(text.toPlainText(), after);
    } else {
        Fields::limitText(&line, 4);
        line.setCursorPosition(caret);
        line.insert(inserted);
        QCOMPARE(line.text(), after);
    }
    for (int i = 0; i < messages; ++i) {
        const Messages::Box box = program.messages().take();
        // The expected text comes from Fields::tooLongText, so the test follows any change in its
        // wording.
        QCOMPARE(box.text, Fields::tooLongText(4));
        QCOMPARE(box.icon, Messages::Icon::Warning);
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// result 0 means accepted and 1 refused; the rows show that the ending may sit anywhere in the
// text and that letter case does not matter.
void TestScreenHelpers::emailsNeedAnAtAndAKnownEnding_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("result");
    QTest::newRow("at but no ending") << "juan@correo.co" << 1;
    QTest::newRow("ending but no at") << "juan.correo.com" << 1;
    QTest::newRow("capitals") << "JUAN@CORREO.COM" << 0;
    QTest::newRow("ends in .cc") << "juan@isla.cc" << 0;
    // ".co" alone is refused, but ".com.co" passes because it contains ".com".
    QTest::newRow(".com before a country") << "juan@correo.com.co" << 0;
    QTest::newRow(".in inside .info") << "juan@sitio.info" << 0;
    // ".us" before the @ is enough for the ending.
    QTest::newRow("ending anywhere") << "juan.us@correo" << 0;
    QTest::newRow("empty") << "" << 1;
}

// No TestProgram is built here, so this check is expected to raise no box.
void TestScreenHelpers::emailsNeedAnAtAndAKnownEnding() {
    QFETCH(QString, address);
    QFETCH(int, result);
    QCOMPARE(Fields::Validate_Emails(address), result);
}

// display and typing must give the same grouped text, and plain has no separators; zero gives an
// empty text in all three.
void TestScreenHelpers::amountFormats_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("plain");
    QTest::newRow("millions es_CO") << "es_CO" << qint64(1234567) << "1.234.567"
                                    << "1234567";
    QTest::newRow("millions en_US") << "en_US" << qint64(1234567) << "1,234,567"
                                    << "1234567";
    QTest::newRow("four digits") << "es_CO" << qint64(1500) << "1.500"
                                 << "1500";
    QTest::newRow("three digits") << "es_CO" << qint64(999) << "999"
                                  << "999";
    QTest::newRow("zero is empty") << "es_CO" << qint64(0) << ""
                                   << "";
    QTest::newRow("negative") << "es_CO" << qint64(-250000) << "-250.000"
                              << "-250000";
    QTest::newRow("beyond 32 bits") << "es_CO" << qint64(5000000000) << "5.000.000.000"
                                    << "5000000000";
    // 999999999999 is the largest amount that roundsHalfToEven still accepts.
    QTest::newRow("the largest amount") << "es_CO" << qint64(999999999999) << "999.999.999.999"
                                        << "999999999999";
}

void TestScreenHelpers::amountFormats() {
    QFETCH(QString, locale);
    QFETCH(qint64, amount);
    QFETCH(QString, display);
    QFETCH(QString, plain);
    TestProgram program;
    LocaleScope scope(locale);
    QCOMPARE(Amounts::display(amount), display);
    QCOMPARE(Amounts::typing(amount), display);
    QCOMPARE(Amounts::plain(amount), plain);
    // What is written is read back as the same amount.
    QCOMPARE(Amounts::read(display), amount);
    QCOMPARE(Amounts::read(plain), amount);
}

// The texts are in es_CO: a dot groups thousands and a comma starts the decimals.
void TestScreenHelpers::roundsHalfToEven_data() {
    QTest::addColumn<QString>("typed"); // in es_CO
    QTest::addColumn<std::optional<qint64>>("rounded");
    using Amount = std::optional<qint64>;
    // Half cases go to the even neighbour on both signs: 500000,5 to 500000, 501,5 to 502, -2,5 to
    // -2, -3,5 to -4.
    QTest::newRow("500000,5") << "500.000,5" << Amount(500000);
    QTest::newRow("501,5") << "501,5" << Amount(502);
    QTest::newRow("299,5") << "299,5" << Amount(300);
    QTest::newRow("-2,5") << "-2,5" << Amount(-2);
    QTest::newRow("-3,5") << "-3,5" << Amount(-4);
    QTest::newRow("99,9") << "99,9" << Amount(100);
    QTest::newRow("83,25") << "83,25" << Amount(83);
    // Digits no double holds still decide: just above and just below the half.
    QTest::newRow("a hair above the half") << "2,50000000000000000001" << Amount(3);
    QTest::newRow("a hair below the half") << "0,49999999999999999999" << Amount(0);
    QTest::newRow("at the limit") << "999.999.999.999,4" << Amount(999999999999);
    QTest::newRow("rounded past the limit") << "999.999.999.999,5" << Amount();
    QTest::newRow("below the negative limit") << "-1.000.000.000.000" << Amount();
    // 2^63 does not fit in a qint64.
    QTest::newRow("beyond 64 bits") << "9223372036854775808" << Amount();
    QTest::newRow("no number") << "12a" << Amount();
}

void TestScreenHelpers::roundsHalfToEven() {
    QFETCH(QString, typed);
    QFETCH(std::optional<qint64>, rounded);
    TestProgram program; // es_CO
    // typed gives no amount where read gives 0, and beyondLimit is true only for a real number
    // outside the limits; "12a" is false.
    QCOMPARE(Amounts::typed(typed), rounded);
    QCOMPARE(Amounts::read(typed), rounded.value_or(0));
    QCOMPARE(Amounts::beyondLimit(typed), !rounded && Amounts::isNumber(typed));
}

// No TestProgram is needed, since nothing here raises a box.
void TestScreenHelpers::messageStripColours() {
    QWidget form;
    QLabel* strip = HelpLabels::makeMessageStrip(&form);
    QCOMPARE(strip->objectName(), QStringLiteral("LblhelpGeneral"));
    // A new strip starts at (0, 0, 192), a shade apart from the (0, 0, 128) that showHelp sets.
    QCOMPARE(HelpLabels::textColor(strip), QColor(0, 0, 192));

    HelpLabels::showRefusal(strip, QStringLiteral("no"));
    QCOMPARE(HelpLabels::textColor(strip), QColor(128, 0, 0));
    HelpLabels::showSuccess(strip, QStringLiteral("si"));
    QCOMPARE(HelpLabels::textColor(strip), QColor(0, 128, 0));
    HelpLabels::showHelp(strip, QStringLiteral("ayuda"));
    QCOMPARE(HelpLabels::textColor(strip), QColor(0, 0, 128));
    QCOMPARE(strip->text(), QStringLiteral("ayuda"));

    // A mark has a fixed text and a bright green colour, and stays hidden until a form shows it.
    QLabel* mark = HelpLabels::makeMark(QStringLiteral("LblhelpName"), &form);
    QCOMPARE(mark->text(), QStringLiteral("<-- Campo Obligatorio!"));
    QCOMPARE(HelpLabels::textColor(mark), QColor(0, 255, 0));
    QVERIFY(mark->isHidden());
}

// A new grid has a header row and two columns before any fill.
void TestScreenHelpers::rowsAndColsKeepOrDropTexts() {
    FlexGrid grid;
    QCOMPARE(grid.Rows(), 1);
    QCOMPARE(grid.Cols(), 2);
    fill(grid, {"A", "B", "C"}, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}});

    // Shrinking to 3 rows keeps rows 0 to 2 and drops 3 to 5.
    grid.setRows(3); // n + 1 after n + 3
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("2"));
    // Rows grown back come empty, while the kept rows and the header keep their texts.
    grid.setRows(5);
    QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("a"));
    QCOMPARE(grid.TextMatrix(3, 0), QString()); // dropped rows come back empty
    QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("C"));

    // Shrinking columns drops their texts, the header's too, so they come back empty.
    grid.setCols(1);
    grid.setCols(3);
    QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("1"));
    QCOMPARE(grid.TextMatrix(1, 1), QString());
    QCOMPARE(grid.TextMatrix(0, 1), QString());

    grid.setRows(1);
    QCOMPARE(grid.Rows(), 1);
    // Rows() counts the header, but the Qt table has no rows: the header is the horizontal header,
    // which is where TextMatrix(0, c) reads.
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("A"));
    QVERIFY(grid.horizontalHeaderItem(0));
    QCOMPARE(grid.horizontalHeaderItem(0)->text(), QStringLiteral("A"));
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestScreenHelpers::clickCarriesTheClickedRow() {
    FlexGrid grid;
    fill(grid, {"A", "B"}, {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    grid.resize(400, 300);
    grid.show();
    // The grid has to be shown and exposed before a mouse click can reach its viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicks(&grid, &FlexGrid::Click);

    // Qt's row index is the grid row minus 1, because grid row 0 is the header.
    const QRect cell = grid.visualItemRect(grid.item(2 - 1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());

    // The signal carries grid coordinates (row 2, column 1), and Row() and Col() move to the
    // clicked cell.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().at(0).toInt(), 2);
    QCOMPARE(clicks.first().at(1).toInt(), 1);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), 1);
}

// ColWidth is in the grid's own units; the test expects at least the text's pixel width times 15
// plus 400, within 15 for rounding.
void TestScreenHelpers::fittingWidensButNeverNarrows() {
    FlexGrid grid;
    fill(grid, {"Descripción larga del encabezado", "B"},
         {{"x", "un texto de celda bastante más largo que el encabezado"}, {"y", "z"}});
    grid.setColWidth(0, 30000);
    const QFontMetrics cells = grid.fontMetrics();
    const QFontMetrics header = grid.horizontalHeader()->fontMetrics();

    fitColumns(grid);

    // A column already wider than its texts keeps its width.
    QCOMPARE(grid.ColWidth(0), 30000); // already wider than its texts
    const int wanted = cells.horizontalAdvance(grid.TextMatrix(1, 1)) * 15 + 400;
    QVERIFY2(grid.ColWidth(1) >= wanted - 15, qPrintable(QString::number(grid.ColWidth(1))));
    QVERIFY(grid.columnWidth(1) > cells.horizontalAdvance(grid.TextMatrix(1, 1)));

    // A header wider than every cell sets the width, and a second fit changes nothing.
    grid.setColWidth(0, 100);
    fitColumns(grid);
    QVERIFY(grid.columnWidth(0) > header.horizontalAdvance(grid.TextMatrix(0, 0)));
    const int fitted = grid.ColWidth(0);
    // A second fit on an already fitted column leaves it unchanged.
    fitColumns(grid);
    QCOMPARE(grid.ColWidth(0), fitted);
}

void TestScreenHelpers::rowBandsOnFiveDataRows() {
    FlexGrid grid;
    // Only column 0 of each data row gets a text, yet the bands cover all three columns.
    fill(grid, {"A", "B", "C"}, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
    const QColor headerColour = grid.cellBackColor(0, 1);
    grid.setRow(2);
    grid.setCol(0);
    // Row 2 is even, and the test checks that a colour set earlier on an even row survives the
    // banding; odd rows are only checked for the odd colour.
    grid.setCellBackColor(Qt::yellow); // painted earlier, in an even row

    // Odd rows take the third argument and even rows the second; the header keeps its colour.
    GridPaint::pvSetColors(grid, GridPaint::kBandEven, GridPaint::kBandOdd);

    for (int row = 1; row <= 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QColor expected = row % 2 == 1             ? GridPaint::kBandOdd
                                    : (row == 2 && col == 0) ? QColor(Qt::yellow)
                                                             : GridPaint::kBandEven;
            QCOMPARE(grid.cellBackColor(row, col), expected);
        }
    }
    QCOMPARE(grid.cellBackColor(0, 1), headerColour);
    // After banding, the grid's back colour is the even band, the current cell is the last cell
    // (5, 2), and redraw is on.
    QCOMPARE(grid.BackColor(), GridPaint::kBandEven);
    QCOMPARE(grid.Row(), 5);
    QCOMPARE(grid.Col(), 2);
    QVERIFY(grid.Redraw());

    // A grid with no data rows is banded without error and its header is untouched.
    FlexGrid empty;
    GridPaint::pvSetColors(empty, GridPaint::kBandEven, GridPaint::kBandOdd);
    QCOMPARE(empty.Rows(), 1);
    QCOMPARE(empty.cellBackColor(0, 0), headerColour);
}

void TestScreenHelpers::columnPainters() {
    FlexGrid grid;
    fill(grid, {"A", "B", "C"}, {{"1"}, {"2"}});

    // Column 3 and column -1 lie outside the three columns and paint nothing.
    GridPaint::pvSetColorsColumns(grid, 3, Qt::red); // outside the grid
    GridPaint::pvSetColorsColumns(grid, -1, Qt::red);
    for (int col = 0; col < 3; ++col)
        QCOMPARE(grid.cellBackColor(1, col), grid.BackColor());

    // Only data rows get the colour; the header cell of column 2 does not.
    GridPaint::pvSetColorsColumns(grid, 2, GridPaint::kActionColumn);
    QCOMPARE(grid.cellBackColor(1, 2), GridPaint::kActionColumn);
    QCOMPARE(grid.cellBackColor(2, 2), GridPaint::kActionColumn);
    QVERIFY(grid.cellBackColor(0, 2) != GridPaint::kActionColumn);
    QVERIFY(grid.Redraw());

    // Columns alternate by position: the first and third get the last argument, the middle one the
    // middle argument, on every data row.
    GridPaint::ColorsColumns(grid, GridPaint::kBandEven, GridPaint::kBandOdd);
    for (int row = 1; row <= 2; ++row) {
        QCOMPARE(grid.cellBackColor(row, 0), GridPaint::kBandOdd);
        QCOMPARE(grid.cellBackColor(row, 1), GridPaint::kBandEven);
        QCOMPARE(grid.cellBackColor(row, 2), GridPaint::kBandOdd);
    }
}

void TestScreenHelpers::paintTextMatchesTheWholeWordOnly() {
    FlexGrid grid;
    // Only an exact, case-sensitive match counts: "Buscar", "BUSCAR " with its trailing blank and
    // the empty cell stay plain.
    fillColumn(grid, {"BUSCAR", "Buscar", "BUSCAR ", "", "BUSCAR"});
    const QColor plainText = grid.cellForeColor(2, 0);
    const Qt::Alignment plainAlignment = grid.cellAlignment(2, 0);

    GridPaint::PaintText(grid, 0, GridPaint::kActionText, QStringLiteral("BUSCAR"));

    for (int row : {1, 5}) {
        QCOMPARE(grid.cellForeColor(row, 0), GridPaint::kActionText);
        // Matching cells are also centred; the others keep their colour and alignment.
        QCOMPARE(grid.cellAlignment(row, 0), Qt::Alignment(Qt::AlignCenter));
    }
    for (int row : {2, 3, 4}) {
        QCOMPARE(grid.cellForeColor(row, 0), plainText);
        QCOMPARE(grid.cellAlignment(row, 0), plainAlignment);
    }
    // After painting, the current cell is row 1, column 1.
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 1);
}

void TestScreenHelpers::negativeNumbersAreColoured() {
    TestProgram program; // es_CO
    FlexGrid grid;
    // Cells are read in es_CO, so "-1.500,5" counts as a negative number, while "0", "5", the
    // empty cell and "abc" stay plain.
    fillColumn(grid, {"-1", "0", "5", "", "-1.500,5", "abc"});
    const QColor plainText = grid.cellForeColor(2, 0);

    GridPaint::NumbersNegative(grid, 0, GridPaint::kNegative);

    QCOMPARE(grid.cellForeColor(1, 0), GridPaint::kNegative);
    QCOMPARE(grid.cellForeColor(5, 0), GridPaint::kNegative);
    for (int row : {2, 3, 4, 6})
        QCOMPARE(grid.cellForeColor(row, 0), plainText);
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 1);
}

void TestScreenHelpers::rowSourceReadsRowsAsTheyAreAsked() {
    FlexGrid grid;
    grid.setCols(2);
    grid.setTextMatrix(0, 0, QStringLiteral("Nombre"));
    grid.setTextMatrix(0, 1, QStringLiteral("Revisar"));
    QVector<QVector<int>> reads;
    // 200 data rows are announced, and the callback fills only the rows it is asked for, logging
    // each request.
    grid.setRowSource(200, [&grid, &reads](const QVector<int>& rows) {
        reads.append(rows);
        for (int row : rows) {
            grid.setTextMatrix(row, 0, QStringLiteral("fila %1").arg(row));
            grid.setTextMatrix(row, 1, row % 3 == 0 ? QStringLiteral("VER") : QString());
        }
    });
    QCOMPARE(grid.Rows(), 201);
    // The request is made once, without duplicates and in the order asked: {3, 190}.
    grid.readRows({3, 190, 3});
    QCOMPARE(reads, (QVector<QVector<int>>{{3, 190}}));
    // Neither paint reads any rows; they are applied to rows as they are read.
    GridPaint::pvSetColors(grid, GridPaint::kBandEven, GridPaint::kBandOdd);
    GridPaint::PaintText(grid, 1, GridPaint::kActionText, QStringLiteral("VER"));
    grid.setRow(5);
    grid.setCol(0);
    // Row 5 is read before it is coloured, with the page holding it, rows 1 to 64, and the yellow
    // survives that read.
    grid.setCellBackColor(Qt::yellow); // a row not read yet: read first, the colour kept
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads.last().first(), 1);
    QCOMPARE(reads.last().last(), 64);
    QCOMPARE(grid.cellBackColor(5, 0), QColor(Qt::yellow));

    // A row asked for later is read with its page, and painted as the rows read before.
    const QColor plainText = grid.cellForeColor(4, 1);
    // Reading row 150 brings in its page, rows 129 to 192, except 190, which was read already.
    QCOMPARE(grid.TextMatrix(150, 0), QStringLiteral("fila 150"));
    QCOMPARE(reads.size(), 3);
    QCOMPARE(reads.last().first(), 129);
    QCOMPARE(reads.last().last(), 192);
    QVERIFY(!reads.last().contains(190));
    // Rows read later get the same bands and text paint as rows read before: 3 and 151 are odd,
    // 150 even, and 3 and 150 hold "VER".
    for (int row : {3, 150, 151, 190}) {
        QCOMPARE(grid.cellBackColor(row, 0),
                 row % 2 == 1 ? GridPaint::kBandOdd : GridPaint::kBandEven);
        QCOMPARE(grid.cellForeColor(row, 1), row % 3 == 0 ? GridPaint::kActionText : plainText);
    }
    QCOMPARE(grid.Row(), 5); // later paints give the current cell back
    QCOMPARE(grid.Col(), 0);

    // Rows set anew end the reading: no text comes back.
    grid.setRows(1);
    grid.setRows(3);
    QCOMPARE(grid.TextMatrix(2, 0), QString());
    QCOMPARE(reads.size(), 3);
}

// The cells are read in the given locale and the running total is rounded half to even after each
// row.
void TestScreenHelpers::sumColumns_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<qint64>("sum");
    // Worked example: 1, then 1 + 0 = 1, then 1 + 2,5 = 3,5, which rounds to 4.
    QTest::newRow("1, empty, 2,5 -> 4") << "es_CO" << QStringList{"1", "", "2,5"} << qint64(4);
    QTest::newRow("1, empty, 2.5 -> 4") << "en_US" << QStringList{"1", "", "2.5"} << qint64(4);
    // 0,5 rounds to 0, so 0 + 0,5 does too, three times: 0, where one sum of the three would give
    // 1,5, rounding to 2.
    QTest::newRow("rounded after every row")
        << "es_CO" << QStringList{"0,5", "0,5", "0,5"} << qint64(0);
    QTest::newRow("thousands separators")
        << "es_CO" << QStringList{"1.500.000", "2.500", "-500"} << qint64(1502000);
    QTest::newRow("header only") << "es_CO" << QStringList{} << qint64(0);
    // A cell that is not a number adds nothing.
    QTest::newRow("a word counts nothing") << "es_CO" << QStringList{"7", "BUSCAR"} << qint64(7);
}

void TestScreenHelpers::sumColumns() {
    QFETCH(QString, locale);
    QFETCH(QStringList, cells);
    QFETCH(qint64, sum);
    TestProgram program;
    LocaleScope scope(locale);
    FlexGrid grid;
    fillColumn(grid, cells);
    // Only data rows of column 0 are summed, and the grid is left with redraw on.
    QCOMPARE(GridPaint::Sum_Columns(grid, 0), sum);
    QVERIFY(grid.Redraw());
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestScreenHelpers)
#include "tst_screen_helpers.moc"
