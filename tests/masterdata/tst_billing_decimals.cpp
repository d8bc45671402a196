/*
 * Types the three billing values on the screen the billing menu opens, presses create and checks
 * the outcome. When all values are accepted it checks the numbers stored in row 1. When any value
 * is refused it checks the refusal text, its colour and which fields are darkened. Rows cover
 * comma and point decimals, surrounding blanks, words, grouping, signs, five decimals and ten
 * integer digits.
 */
#include "Admin_ValuesFact.h"
#include "Amounts.h"
#include "C_OperativeVal.h"
#include "FieldChecks.h"
#include "ScreenTestSupport.h"

#include <QAction>

using namespace ScreenTest;

namespace {

// Listed in the order of the typed and stored columns, so index i pairs each field with its value.
const char* const kFields[] = {"TxtValIVA", "TxtValLabor", "TxtValWinner"};
const QColor kDarkField{64, 0, 0};

// Gives an empty list unless exactly one row has Id 1, so a missing row compares as no values.
QStringList storedValues(const TestProgram& program) {
    const QVector<QVariantList> rows = program.rows(
        QStringLiteral("SELECT IVA, Labor, Winner FROM TC_OperatingValues WHERE Id = 1"));
    if (rows.size() != 1)
        return {};
    return {rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toString()};
}

} // namespace

class TestBillingDecimals : public QObject {
    Q_OBJECT
private slots:
    void typedValuesAreStoredAsNumbers_data();
    void typedValuesAreStoredAsNumbers();
};

void TestBillingDecimals::typedValuesAreStoredAsNumbers_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("stored"); // empty: nothing is stored
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("decimal comma")
        << QStringList{"19", "0,85", "0,3"} << QStringList{"19", "0.85", "0.3"} << QStringList{};
    QTest::newRow("decimal point")
        << QStringList{"19.5", "0.85", "1"} << QStringList{"19.5", "0.85", "1"} << QStringList{};
    QTest::newRow("blanks around")
        << QStringList{" 16", "0,85 ", "2"} << QStringList{"16", "0.85", "2"} << QStringList{};
    QTest::newRow("word") << QStringList{"19", "abc", "0.3"} << QStringList{}
                          << QStringList{"TxtValLabor"};
    // A grouped number with a decimal comma and a signed number are both refused, while the 0.8
    // between them is accepted, so only the outer two fields are marked.
    QTest::newRow("grouped and signed") << QStringList{"1.000,5", "0.8", "-0.3"} << QStringList{}
                                        << QStringList{"TxtValIVA", "TxtValWinner"};
    QTest::newRow("apostrophe") << QStringList{"19", "0.8", "0'3"} << QStringList{}
                                << QStringList{"TxtValWinner"};
    // The pricing reads four decimals exactly; a fifth is refused, not rounded away.
    QTest::newRow("four decimals") << QStringList{"19.5", "0,85", "0.1234"}
                                   << QStringList{"19.5", "0.85", "0.1234"} << QStringList{};
    QTest::newRow("five decimals")
        << QStringList{"19", "0.85", "0.12345"} << QStringList{} << QStringList{"TxtValWinner"};
    QTest::newRow("ten integer digits")
        << QStringList{"1234567890", "0.85", "0.3"} << QStringList{} << QStringList{"TxtValIVA"};
}

// The values are typed on the screen the billing menu opens, in es_CO where a comma is the
// natural decimal separator; the pricing reads back the numbers they mean.
void TestBillingDecimals::typedValuesAreStoredAsNumbers() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, refused);
    TestProgram program;
    program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
    // Read before the screen opens, so a refused save can be shown to leave the row as it was.
    const QStringList before = storedValues(program);
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
    QVERIFY(main);
    main->findChild<QAction*>(QStringLiteral("TurnoverSecuritiesAdministrators"))->trigger();
    QWidget* form = main->openScreen(QStringLiteral("Admin_ValuesFact"));
    QVERIFY(form);

    // Each field is cleared first because the screen opens showing the stored values, which typing
    // would otherwise extend.
    for (int i = 0; i < 3; ++i) {
        box(form, kFields[i])->clear();
        QTest::keyClicks(box(form, kFields[i]), typed.at(i));
    }
    click(form, "BtnCreate");

    QLabel* strip = label(form, "LblhelpGeneral");
    if (refused.isEmpty()) {
        QCOMPARE(storedValues(program), stored);
        QCOMPARE(strip->text(), Admin_ValuesFact::kSaved);
        // The fields show what was stored, and the pricing reads the numbers meant.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(box(form, kFields[i])->text(), stored.at(i));
        // Every accepted row types 0.85 or 0,85 as labour, which reads back from storage as 85
        // with two decimal places.
        QCOMPARE(Amounts::decimal(storedValues(program).at(1)),
                 std::optional<Amounts::Decimal>({85, 2}));
    } else {
        QCOMPARE(storedValues(program), before);
        QCOMPARE(strip->text(), Admin_ValuesFact::kNotANumber);
        QCOMPARE(HelpLabels::textColor(strip), kRefusal);
        // Each refused row saves a picture named after its data tag.
        screenshot(form, QStringLiteral("billing_refused_%1.png").arg(QTest::currentDataTag()));
        for (const char* name : kFields) {
            const bool marked = refused.contains(QString::fromLatin1(name));
            // Only the refused fields take the dark background; the others must have a different
            // one.
            QCOMPARE(Fields::background(box(form, name)) == kDarkField, marked);
        }
        // What was typed stays, so the user can mend it.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(box(form, kFields[i])->text(), typed.at(i));
    }
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestBillingDecimals)
#include "tst_billing_decimals.moc"
