/*
 * Drives the price field of the price-list create screen with typed and pasted text. Each case
 * checks what the field shows, which error boxes appear, and what price row, if any, create
 * stores. A second test checks the Amounts helpers directly at the edge of the largest amount.
 * PriceScreen sets up a user and a provider, logs in, opens the screen through the main menu and
 * collects the boxes raised. The data rows show that typed text is judged key by key, so earlier
 * keys survive a refusal, while a paste is taken or refused whole.
 */
#include "Amounts.h"
#include "FieldChecks.h"
#include "ScreenTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <limits>

using namespace ScreenTest;

namespace {

const QString kOnlyNumbers = QStringLiteral("Solo acepta numero  ");
const QString kRoble = QStringLiteral("MADERAS EL ROBLE");
const QString kTriplex = QStringLiteral("TRIPLEX");
const QString kNine = QStringLiteral("9 MM 1.22 X 2.44 M");

// The price-list create screen opened from the main window's menu by a logged-in user.
struct PriceScreen {
    // Adds a level-3 user and the one provider the test picks, then logs in and opens the screen.
    // Any early return leaves form null, which the test checks before going on.
    PriceScreen() {
        program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
        program.exec(QStringLiteral("INSERT INTO Provider (Name) VALUES (?)"), {kRoble});
        login = std::make_unique<frmLogin>();
        main = logIn(*login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
        if (!main)
            return;
        main->resize(1024, 640);
        // The lists fill as the focus leaves them, which needs the window active.
        if (!QTest::qWaitForWindowActive(main))
            return;
        main->findChild<QAction*>(QStringLiteral("InputsCreate"))->trigger();
        form = main->openScreen(QStringLiteral("List_Price"));
    }
    QLineEdit* price() const { return box(form, "TxtValues"); }
    // Reads every stored price in insertion order, so the comparison catches both a missing row
    // and an extra one.
    QStringList storedPrices() const {
        QStringList out;
        for (const QVariantList& row :
             program.rows(QStringLiteral("SELECT Price FROM Suppliers_List_Prices ORDER BY Id")))
            out << row.at(0).toString();
        return out;
    }
    // Drains the queue of boxes, so it is empty afterwards. A box that is not an Error! warning is
    // kept with a prefix, so the list comparison fails and prints its text.
    QStringList boxTexts() {
        QStringList out;
        while (program.messages().hasBoxes()) {
            const Messages::Box shown = program.messages().take();
            if (shown.title != QStringLiteral("Error!") || shown.icon != Messages::Icon::Warning)
                out << QStringLiteral("unexpected box: ") + shown.text;
            else
                out << shown.text;
        }
        return out;
    }

    TestProgram program;
    std::unique_ptr<frmLogin> login;
    MenuCarpenter* main = nullptr;
    QWidget* form = nullptr;
};

} // namespace

class TestAmountFields : public QObject {
    Q_OBJECT
private slots:
    // The messages the data rows expect are written in the tests' locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia)); }
    void typedAndPastedAmounts_data();
    void typedAndPastedAmounts();
    void amountsPastTheLimitAreNoAmounts();
};

void TestAmountFields::typedAndPastedAmounts_data() {
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("stored"); // empty: nothing is stored

    const QString tooLarge = Amounts::tooLargeText();
    const QString thirteen = QStringLiteral("1234567890123");
    const QString pastMax = QStringLiteral("1000000000000");
    const QString mostNegative = QStringLiteral("-9223372036854775808");

    QTest::newRow("typed 1500") << false << ""
                                << "1500"
                                << "1.500" << QStringList{} << "1500";
    QTest::newRow("pasted 1500") << true << ""
                                 << "1500"
                                 << "1.500" << QStringList{} << "1500";
    QTest::newRow("pasted grouped") << true << ""
                                    << "1.234.567"
                                    << "1.234.567" << QStringList{} << "1234567";
    // Twelve digits is the largest amount accepted, the same value that
    // amountsPastTheLimitAreNoAmounts reads back as kLimit.
    QTest::newRow("pasted largest amount") << true << ""
                                           << "999999999999"
                                           << "999.999.999.999" << QStringList{} << "999999999999";
    // Typing stops at the digit that no longer fits; what was typed before it stays.
    QTest::newRow("typed 13 digits")
        << false << "" << thirteen << "123.456.789.012" << QStringList{tooLarge} << "123456789012";
    // A paste of thirteen digits is refused whole, so the field stays empty, nothing is stored and
    // create reveals the value help.
    QTest::newRow("pasted 13 digits")
        << true << "" << thirteen << "" << QStringList{tooLarge} << "";
    QTest::newRow("typed one past the largest")
        << false << "" << pastMax << "100.000.000.000" << QStringList{tooLarge} << "100000000000";
    QTest::newRow("pasted one past the largest")
        << true << "" << pastMax << "" << QStringList{tooLarge} << "";
    // The sign is judged before the size: pasting the lowest qint64 gives only the numbers box and
    // no too-large box.
    QTest::newRow("pasted most negative")
        << true << "" << mostNegative << "" << QStringList{kOnlyNumbers} << "";
    // The sign is refused, then every digit past the twelfth.
    QTest::newRow("typed most negative")
        << false << "" << mostNegative << "922.337.203.685"
        << (QStringList{kOnlyNumbers} + QStringList(7, tooLarge)) << "922337203685";
    QTest::newRow("pasted -5") << true << ""
                               << "-5"
                               << "" << QStringList{kOnlyNumbers} << "";
    // Typing keeps the 5 after the refused sign, whereas pasting -5 above leaves the field empty.
    QTest::newRow("typed -5") << false << ""
                              << "-5"
                              << "5" << QStringList{kOnlyNumbers} << "5";
    QTest::newRow("pasted letters after a price") << true << "7.800"
                                                  << "ab"
                                                  << "7.800" << QStringList{kOnlyNumbers} << "7800";
    // Eighteen zeros after 1.500 would pass the limit, so the paste is refused whole and create
    // stores the 1500 already there.
    QTest::newRow("pasted into a price too large") << true << "1.500"
                                                   << "000000000000000000"
                                                   << "1.500" << QStringList{tooLarge} << "1500";
}

void TestAmountFields::typedAndPastedAmounts() {
    QFETCH(bool, pasted);
    QFETCH(QString, before);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(QStringList, boxes);
    QFETCH(QString, stored);
    PriceScreen screen;
    QVERIFY(screen.form);
    QWidget* form = screen.form;
    // The lists are picked in screen order and the description is filled, so create succeeds
    // whenever the price is acceptable.
    pick(list(form, "CbnProvider"), kRoble, list(form, "CbnImputs"));
    pick(list(form, "CbnImputs"), kTriplex, list(form, "CbnMeasure"));
    pick(list(form, "CbnMeasure"), kNine, box(form, "TxtDescription"));
    box(form, "TxtDescription")->setText(QStringLiteral("lámina"));
    screen.price()->setText(before);
    screen.price()->setFocus();
    // Moves the cursor to the end without selecting, so typed keys and pasted text go after the
    // before text instead of replacing it.
    screen.price()->end(false);

    if (pasted) {
        QGuiApplication::clipboard()->setText(input);
        screen.price()->paste();
    } else {
        QTest::keyClicks(screen.price(), input);
    }

    QCOMPARE(screen.price()->text(), shown);
    const QStringList shownBoxes = screen.boxTexts();
    QVERIFY2(shownBoxes == boxes, qPrintable(shownBoxes.join(u'|')));

    click(form, "BtnCreate");
    // With no acceptable price, create writes no row and shows the price help label.
    if (stored.isEmpty()) {
        QVERIFY(screen.storedPrices().isEmpty());
        QVERIFY(label(form, "LblhelpValue")->isVisible());
    } else {
        QCOMPARE(screen.storedPrices(), QStringList{stored});
    }
    VERIFY_NO_UNEXPECTED_BOXES(screen.program);
}

// Checks the Amounts helpers on numbers beyond the largest amount without opening a screen;
// program is here for the box check at the end.
void TestAmountFields::amountsPastTheLimitAreNoAmounts() {
    TestProgram program;
    // Any 64-bit number can be shown...
    const qint64 lowest = std::numeric_limits<qint64>::min();
    // The lowest qint64 is -2^63, and display groups its 19 digits in threes with dots.
    QCOMPARE(Amounts::display(lowest), QStringLiteral("-9.223.372.036.854.775.808"));
    QCOMPARE(Amounts::plain(lowest), QStringLiteral("-9223372036854775808"));
    // ...but past the limit a text is a number and no amount: never a stand-in.
    QCOMPARE(Amounts::typed(Amounts::display(lowest)), std::optional<qint64>());
    QCOMPARE(Amounts::read(Amounts::display(lowest)), 0);
    QLineEdit field(QStringLiteral("-9223372036854775808"));
    // AddMiles leaves a number beyond the limit ungrouped, unlike the grouped display above.
    Fields::AddMiles(&field);
    QCOMPARE(field.text(), QStringLiteral("-9223372036854775808"));
    // This makes kLimit 999999999999: the grouped negative of the largest amount reads back as
    // -kLimit.
    QCOMPARE(Amounts::typed(QStringLiteral("-999.999.999.999")),
             std::optional<qint64>(-Amounts::kLimit));
    QVERIFY(Amounts::beyondLimit(QStringLiteral("1.000.000.000.000")));
    // One below the lowest qint64 does not fit in 64 bits, yet it still counts as beyond the
    // limit. Text that is no number, like abc, does not.
    QVERIFY(Amounts::beyondLimit(QStringLiteral("-9223372036854775809")));
    QVERIFY(!Amounts::beyondLimit(QStringLiteral("999.999.999.999")));
    QVERIFY(!Amounts::beyondLimit(QStringLiteral("abc")));
    QCOMPARE(Amounts::tooLargeText(),
             QStringLiteral("El valor es demasiado grande: ningún valor puede pasar de "
                            "999.999.999.999!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestAmountFields)
#include "tst_amount_fields.moc"
