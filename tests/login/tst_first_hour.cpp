/*
 * Drives what a new user meets first: the login dialog's nick box, the titles of message boxes,
 * Qt's standard widget texts and the main window's clock. Data rows vary the focus path, the given
 * title and the locale. Tests that touch the database build a TestProgram with a user, act on real
 * widgets found by object name, and end by checking that no box was raised beyond those expected.
 */
#include "MenuCarpenter.h"
#include "ProgramSetup.h"
#include "QtMessagePresenter.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Collects each action's visible text with any tab-separated shortcut cut off; for example
// "&Copiar\tCtrl+C" becomes "&Copiar", and separators give empty strings.
QStringList actionTexts(const QMenu& menu) {
    QStringList out;
    for (const QAction* action : menu.actions())
        out << action->text().section(u'\t', 0, 0); // without the shortcut
    return out;
}

} // namespace

// What a new user meets first: the nick box, the titles, Qt's own texts and the clock.
class TestFirstHour : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void typedNickReplacesTheBoxText_data();
    void typedNickReplacesTheBoxText();
    void boxTitlesAreTheGivenTexts_data();
    void boxTitlesAreTheGivenTexts();
    void qtTextsAreInSpanish();
    void clockHasNoEmptyBrackets_data();
    void clockHasNoEmptyBrackets();
};

void TestFirstHour::cleanup() {
    // QLocale::setDefault is process-wide, so without this reset the es_ES or en_US clock rows
    // would leave their locale to the tests after them.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
}

// Each row names how focus reaches the nick box before typing: left where the dialog puts it on
// opening, by a click after focus went to the password, or by Shift+Tab back from the password.
void TestFirstHour::typedNickReplacesTheBoxText_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("dialog opens") << "open";
    QTest::newRow("click into the box") << "click";
    QTest::newRow("back from the password") << "backtab";
}

void TestFirstHour::typedNickReplacesTheBoxText() {
    QFETCH(QString, focus);
    TestProgram program;
    program.addUser(QStringLiteral("mgomez"), QStringLiteral("clave"), 3);
    frmLogin login;
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    auto* nick = login.findChild<QComboBox*>(QStringLiteral("txtUserName"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    // The box starts with the placeholder; typed keys must replace it, so "Seleccione...mgomez"
    // would fail the later comparison.
    QCOMPARE(nick->currentText(), QStringLiteral("Seleccione..."));

    if (focus == QLatin1String("click")) {
        password->setFocus();
        QTest::mouseClick(nick->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (focus == QLatin1String("backtab")) {
        password->setFocus();
        QTest::keyClick(password, Qt::Key_Backtab);
    }
    // Polled because focus changes from a click or a Backtab arrive through events, not at once.
    QTRY_VERIFY(nick->hasFocus());
    QTest::keyClicks(nick, QStringLiteral("mgomez"));
    QCOMPARE(nick->currentText(), QStringLiteral("mgomez"));

    password->setText(QStringLiteral("clave"));
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // A successful login shows the typed nick reached the dialog's lookup, and the main window's
    // user label then shows it.
    QVERIFY(login.LoginSucceeded);
    QCOMPARE(login.mainWindow()->findChild<QLabel*>(QStringLiteral("Lbl_Value_User"))->text(),
             QStringLiteral("mgomez"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestFirstHour::boxTitlesAreTheGivenTexts_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("platform");
    QTest::addColumn<QString>("shown");
    QTest::newRow("information") << "Información!" << false << "Información!";
    QTest::newRow("login") << "Login" << false << "Login";
    QTest::newRow("no title of its own") << "" << false << "";
    QTest::newRow("the platform's title") << "" << true << "POS Tarvelo 2015";
}

// The platform appends the application's display name to every title when one is set, so
// the program sets none; each box carries exactly the title it is given, and a box without a
// title shows none (Qt would put the program's name into a title left empty). Only a box
// that leaves its title to the platform shows the program's name.
void TestFirstHour::boxTitlesAreTheGivenTexts() {
    QFETCH(QString, given);
    QFETCH(bool, platform);
    QFETCH(QString, shown);
    ProgramSetup::identify();
    // applicationDisplayName falls back to applicationName when no display name is set, so
    // equality shows identify left it unset.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    QString title;
    // The zero-delay timer runs inside the modal loop that presenter.show enters, reads the open
    // box's title and clicks Ok so that show can return Ok.
    QTimer::singleShot(0, this, [&title] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    QtMessagePresenter presenter;
    Messages::Box box{QStringLiteral("Texto"), Messages::Icon::Information, Messages::Buttons::Ok,
                      given};
    box.platformTitle = platform;
    QCOMPARE(presenter.show(box), Messages::Answer::Ok);
    // Surrounding whitespace is ignored; an empty given title must stay empty unless platformTitle
    // is set.
    QCOMPARE(title.trimmed(), shown);

    TestProgram program;
    program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
    frmLogin login;
    QCOMPARE(login.windowTitle(), QStringLiteral("Login"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestFirstHour::qtTextsAreInSpanish() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    // Without the installed translation files the checks below cannot pass, so the test is skipped
    // rather than failed.
    if (!ProgramSetup::loadQtTranslation())
        QSKIP("Qt's Spanish translation (qt6-translations-l10n) is not installed");

    QLineEdit edit;
    // createStandardContextMenu hands an unparented menu to the caller, so the unique_ptr deletes
    // it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = actionTexts(*menu);
    // On failure the message lists every action text joined by "|", showing which language the
    // menu came out in.
    QVERIFY2(texts.contains(QStringLiteral("&Copiar")), qPrintable(texts.join(u'|')));
    QVERIFY2(!texts.contains(QStringLiteral("&Copy")), qPrintable(texts.join(u'|')));

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
}

void TestFirstHour::clockHasNoEmptyBrackets_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("es_ES") << "es_ES";
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("es_CO") << "es_CO";
}

void TestFirstHour::clockHasNoEmptyBrackets() {
    QFETCH(QString, locale);
    TestProgram program;
    // Set before MenuCarpenter is built, so the clock label is formatted under the row's locale.
    QLocale::setDefault(QLocale(locale));
    MenuCarpenter main;
    const QString clock = main.findChild<QLabel*>(QStringLiteral("LblHours"))->text();

    // Each check catches text around a part of the time that came out empty; for example "10:05:03
    // ()" fails here and "10:05:03 " fails the trimmed comparison.
    QVERIFY2(!clock.contains(QStringLiteral("()")), qPrintable(clock));
    QVERIFY2(!clock.contains(QStringLiteral("[]")), qPrintable(clock));
    QCOMPARE(clock, clock.trimmed());
    QVERIFY2(!clock.contains(QStringLiteral("  ")), qPrintable(clock));
    // Hours, minutes and seconds, in the locale's own order.
    QVERIFY2(clock.count(u':') == 2, qPrintable(clock));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestFirstHour)
#include "tst_first_hour.moc"
