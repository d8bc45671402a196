/*
 * Checks the billing values screen against row 1 of TC_OperatingValues. The tests cover loading
 * the row into three fields, saving them back, blocking the save on empty fields, showing help on
 * focus, reporting a failed write or a missing row, and opening the screen from the main menu.
 * Most tests build the form directly on a fresh TestProgram and drive it through small helpers
 * that find widgets by object name or read and write the row with SQL. The help strip's colour
 * tells the outcome: green after a save, navy for focus help and dark red after a failed write.
 * Stored values are compared as text, so the exact typed form must come back.
 */
#include "Admin_ValuesFact.h"
#include "Amounts.h"
#include "C_OperativeVal.h"
#include "FieldChecks.h"
#include "HelpLabels.h"
#include "MenuCarpenter.h"
#include "Pictures.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

namespace {

// The three value fields, walked by tests that check each one's background or text.
const QString kFields[] = {QStringLiteral("TxtValIVA"), QStringLiteral("TxtValLabor"),
                           QStringLiteral("TxtValWinner")};

struct Stored {
    QString iva;
    QString labor;
    QString winner;
};

// Returns empty texts unless exactly one row has Id 1.
Stored stored(const TestProgram& program) {
    const QVector<QVariantList> rows = program.rows(
        QStringLiteral("SELECT IVA, Labor, Winner FROM TC_OperatingValues WHERE Id = 1"));
    if (rows.size() != 1)
        return {};
    return {rows[0][0].toString(), rows[0][1].toString(), rows[0][2].toString()};
}

// Overwrites the values in row 1. An UPDATE that matches no row writes nothing, so the row must
// already exist.
void store(const TestProgram& program, const Stored& values) {
    QVERIFY(program.exec(
        QStringLiteral("UPDATE TC_OperatingValues SET IVA = ?, Labor = ?, Winner = ? WHERE Id = 1"),
        {values.iva, values.labor, values.winner}));
}

// Finds the field by object name, so a renamed widget makes this return null.
QLineEdit* field(QWidget& form, const QString& name) {
    return form.findChild<QLineEdit*>(name);
}

QLabel* strip(QWidget& form) {
    return form.findChild<QLabel*>(QStringLiteral("LblhelpGeneral"));
}

// Presses create, which this screen labels ACTUALIZAR.
void save(QWidget& form) {
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BtnCreate")), Qt::LeftButton);
}

} // namespace

class TestBillingValues : public QObject {
    Q_OBJECT
private slots:
    void loadShowsEachValueInItsOwnField();
    void savingUnchangedKeepsTheValues();
    void valuesAreStoredAsTyped_data();
    void valuesAreStoredAsTyped();
    void emptiedFieldTurnsDarkRedAndNothingIsWritten_data();
    void emptiedFieldTurnsDarkRedAndNothingIsWritten();
    void focusShowsTheHelpInNavy_data();
    void focusShowsTheHelpInNavy();
    void failedSaveSaysSoInDarkRed();
    void missingRowIsWrittenAnew();
    void storedValuesReadWithAPoint();
    void openedFromTheMainWindowMenu();
};

void TestBillingValues::loadShowsEachValueInItsOwnField() {
    TestProgram program;
    store(program, {"16", "0.3", "0.25"});
    Admin_ValuesFact form;

    QCOMPARE(field(form, "TxtValIVA")->text(), QStringLiteral("16"));
    QCOMPARE(field(form, "TxtValLabor")->text(), QStringLiteral("0.3"));
    QCOMPARE(field(form, "TxtValWinner")->text(), QStringLiteral("0.25"));
    // The expected size works out to 465 by 212 pixels.
    QCOMPARE(form.size(), QSize(6975 / 15, 3180 / 15));
    QCOMPARE(form.findChild<QLabel*>("LblValIVA")->text(), QStringLiteral("Valor del IVA"));
    QCOMPARE(form.findChild<QLabel*>("LblValLabor")->text(),
             QStringLiteral("Valor de la Mano de Obra"));
    QCOMPARE(form.findChild<QLabel*>("LblValWinner")->text(),
             QStringLiteral("Valor de la Ganancia"));
    QCOMPARE(form.findChild<QPushButton*>("BtnExit")->text(), QStringLiteral("SALIR"));
    // Loading alone leaves the strip empty.
    QVERIFY(strip(form)->text().isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::savingUnchangedKeepsTheValues() {
    TestProgram program;
    store(program, {"16", "0.3", "0.25"});
    Admin_ValuesFact form;

    save(form);

    const Stored after = stored(program);
    QCOMPARE(after.iva, QStringLiteral("16"));
    QCOMPARE(after.labor, QStringLiteral("0.3"));
    QCOMPARE(after.winner, QStringLiteral("0.25"));
    // Saving unchanged values still counts as a success and turns the strip green.
    QCOMPARE(strip(form)->text(), QStringLiteral("Valores de facturacion actualizados con exito!"));
    QCOMPARE(HelpLabels::textColor(strip(form)), QColor(0, 128, 0));
    // The fields keep their texts, ready for another save.
    QCOMPARE(field(form, "TxtValLabor")->text(), QStringLiteral("0.3"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::valuesAreStoredAsTyped_data() {
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("labor");
    QTest::addColumn<QString>("winner");
    // The texts are stored exactly as typed, point decimals included, with nothing added or
    // rounded.
    QTest::newRow("decimals with a point") << "19.5"
                                           << "0.35"
                                           << "0.2";
    QTest::newRow("whole numbers") << "19"
                                   << "1"
                                   << "0";
}

void TestBillingValues::valuesAreStoredAsTyped() {
    QFETCH(QString, iva);
    QFETCH(QString, labor);
    QFETCH(QString, winner);
    TestProgram program;
    Admin_ValuesFact form;
    field(form, "TxtValIVA")->setText(iva);
    field(form, "TxtValLabor")->setText(labor);
    field(form, "TxtValWinner")->setText(winner);

    save(form);

    const Stored after = stored(program);
    QCOMPARE(after.iva, iva);
    QCOMPARE(after.labor, labor);
    QCOMPARE(after.winner, winner);
    QCOMPARE(HelpLabels::textColor(strip(form)), QColor(0, 128, 0));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::emptiedFieldTurnsDarkRedAndNothingIsWritten_data() {
    QTest::addColumn<QStringList>("emptied");
    QTest::newRow("labour") << QStringList{"TxtValLabor"};
    QTest::newRow("IVA and profit") << QStringList{"TxtValIVA", "TxtValWinner"};
}

void TestBillingValues::emptiedFieldTurnsDarkRedAndNothingIsWritten() {
    QFETCH(QStringList, emptied);
    TestProgram program;
    store(program, {"16", "0.3", "0.25"});
    Admin_ValuesFact form;
    // Every field is set to 99 first, so any save would store 99. Finding the unchanged 16, 0.3
    // and 0.25 below shows that one empty field stops the whole save.
    for (const QString& name : kFields)
        field(form, name)->setText(QStringLiteral("99"));
    for (const QString& name : emptied)
        field(form, name)->clear();

    save(form);

    for (const QString& name : kFields) {
        // Only the emptied fields go dark red; the filled ones stay white.
        const QColor expected = emptied.contains(name) ? QColor(64, 0, 0) : QColor(Qt::white);
        QCOMPARE(Fields::background(field(form, name)), expected);
    }
    const Stored after = stored(program);
    QCOMPARE(after.iva, QStringLiteral("16"));
    QCOMPARE(after.labor, QStringLiteral("0.3"));
    QCOMPARE(after.winner, QStringLiteral("0.25"));
    // An empty field leaves the strip blank rather than showing an error text.
    QVERIFY(strip(form)->text().isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::focusShowsTheHelpInNavy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("help");
    QTest::newRow("IVA") << "TxtValIVA"
                         << " El valor registrado es el porcentaje para el iva en la "
                            "facturación,(Si ingresa valores decimales registrarlos con (punto).)";
    QTest::newRow("labour")
        << "TxtValLabor"
        << " El valor registrado es para multiplicar por los materiales para obtener la mano de "
           "obra,(Si ingresa valores decimales registrarlos con (punto).)";
    QTest::newRow("profit")
        << "TxtValWinner"
        << " El valor registrado es para multiplicar por los materiales para obtener la "
           "ganacia,(Si ingresa valores decimales registrarlos con (punto).)";
}

void TestBillingValues::focusShowsTheHelpInNavy() {
    QFETCH(QString, name);
    QFETCH(QString, help);
    TestProgram program;
    Admin_ValuesFact form;
    // Focus starts on exit, so the click below moves focus into the field and the help appears on
    // that change.
    QPushButton* exit = form.findChild<QPushButton*>("BtnExit");
    // The form must be shown and active before focus changes can take place.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    exit->setFocus();
    field(form, name)->clear();
    save(form);
    // Saving the field empty darkens it first, so the test can see focus turn it back to white.
    QCOMPARE(Fields::background(field(form, name)), QColor(64, 0, 0));

    QTest::mouseClick(field(form, name), Qt::LeftButton);

    // Waits because focus may arrive only once the click's events are processed.
    QTRY_VERIFY(field(form, name)->hasFocus());
    QCOMPARE(strip(form)->text(), help);
    QCOMPARE(HelpLabels::textColor(strip(form)), QColor(0, 0, 128));
    QCOMPARE(Fields::background(field(form, name)), QColor(Qt::white));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::failedSaveSaysSoInDarkRed() {
    TestProgram program;
    Admin_ValuesFact form;
    // Going by its arguments, this makes the database refuse updates of TC_OperatingValues with
    // the message values are locked, so the save below fails.
    QVERIFY(program.refuseChanges("NoChanges", "BEFORE UPDATE", "TC_OperatingValues", "",
                                  "values are locked"));
    field(form, "TxtValIVA")->setText(QStringLiteral("21"));

    save(form);

    // The database's message reaches the user in a box, and the strip reports the failure in dark
    // red.
    QVERIFY(program.messages().take().text.contains(QStringLiteral("values are locked")));
    QCOMPARE(strip(form)->text(), QStringLiteral("No actualizo revisar insercion a la BD!"));
    QCOMPARE(HelpLabels::textColor(strip(form)), QColor(128, 0, 0));
    // 19 is the IVA a fresh TestProgram holds, since this test stored nothing; the refused 21
    // never arrives.
    QCOMPARE(stored(program).iva, QStringLiteral("19"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::missingRowIsWrittenAnew() {
    TestProgram program;
    // Deleting the row before the form is built makes the form's load find nothing.
    QVERIFY(program.exec(QStringLiteral("DELETE FROM TC_OperatingValues")));
    Admin_ValuesFact form;
    // Loading with no row raises this warning box and leaves every field empty.
    const Messages::Box warning = program.messages().take();
    QCOMPARE(warning.text, QStringLiteral("El insumo NO existe!!!"));
    for (const QString& name : kFields)
        QVERIFY(field(form, name)->text().isEmpty());

    field(form, "TxtValIVA")->setText(QStringLiteral("19"));
    field(form, "TxtValLabor")->setText(QStringLiteral("0.8"));
    field(form, "TxtValWinner")->setText(QStringLiteral("0.3"));
    // The save then writes a new row that stored finds under Id 1.
    save(form);

    const Stored after = stored(program);
    QCOMPARE(after.iva, QStringLiteral("19"));
    QCOMPARE(after.labor, QStringLiteral("0.8"));
    QCOMPARE(after.winner, QStringLiteral("0.3"));
    QCOMPARE(strip(form)->text(), QStringLiteral("Valores de facturacion actualizados con exito!"));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::storedValuesReadWithAPoint() {
    TestProgram program; // es_CO, whose decimal separator is a comma
    // A Decimal is the digits plus the count of decimal places: 0.25 is 25 with 2 places, and 16
    // is 16 with 0.
    QCOMPARE(Amounts::decimal(QStringLiteral("0.25")), std::optional<Amounts::Decimal>({25, 2}));
    QCOMPARE(Amounts::decimal(QStringLiteral("16")), std::optional<Amounts::Decimal>({16, 0}));
    // Only a point separates decimals here, even in es_CO, so 0,25 gives no value, and so does a
    // word.
    QCOMPARE(Amounts::decimal(QStringLiteral("0,25")), std::optional<Amounts::Decimal>());
    QCOMPARE(Amounts::decimal(QStringLiteral("diez")), std::optional<Amounts::Decimal>());

    const std::optional<RecordArray> values = C_OperativeVal().SearchValuesOperatives();
    QVERIFY(values);
    QCOMPARE(values->rowCount(), qint64(1));
    QCOMPARE(values->number(0, 0), qint64(1));
    // The first index picks the field: 0 is the Id and 1 the IVA, then Winner at 2 before Labor at
    // 3, unlike the order this file's SELECT uses.
    QCOMPARE(values->text(1, 0), stored(program).iva);
    QCOMPARE(values->text(2, 0), stored(program).winner);
    QCOMPARE(values->text(3, 0), stored(program).labor);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestBillingValues::openedFromTheMainWindowMenu() {
    TestProgram program;
    // The wallpaper is written into the program's folder and set in Config before login, so it is
    // in place when the main window is built.
    const QString wallpaper = QDir(program.folder()).filePath(QStringLiteral("wallpaper.png"));
    QVERIFY(Pictures::wallpaper(QSize(1024, 640)).save(wallpaper));
    QVERIFY(
        program.exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"), {wallpaper}));
    store(program, {"16", "0.3", "0.25"});
    program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);

    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
    QVERIFY(main);
    main->resize(1024, 640);
    QVERIFY(QTest::qWaitForWindowExposed(main));

    auto* command = main->findChild<QAction*>(QStringLiteral("TurnoverSecuritiesAdministrators"));
    QVERIFY(command);
    // The action must be enabled for this level-3 user.
    QVERIFY(command->isEnabled());
    command->trigger();

    QWidget* form = main->openScreen(QStringLiteral("Admin_ValuesFact"));
    QVERIFY(form);
    QCOMPARE(form->metaObject()->className(), "Admin_ValuesFact");
    // The screen is hosted in an MDI sub-window, which carries the title.
    auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Administrador de valores operativos en facturación"));
    QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("BtnCreate"))->text(),
             QStringLiteral("ACTUALIZAR"));
    QCOMPARE(field(*form, "TxtValLabor")->text(), QStringLiteral("0.3"));
    QVERIFY(window->isVisible());

    field(*form, "TxtValIVA")->setFocus();
    // Waits for the focus change to turn the strip navy.
    QTRY_COMPARE(HelpLabels::textColor(strip(*form)), QColor(0, 0, 128));
    // A picture of the whole main window is saved only when this environment variable names a
    // folder.
    const QString shots = qEnvironmentVariable("TARVELO_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(main->grab().save(QDir(shots).filePath(QStringLiteral("billing_values.png"))));

    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BtnExit")), Qt::LeftButton);
    // Closing may finish only once events are processed, so the test polls until openScreen no
    // longer finds the screen.
    QTRY_VERIFY(!main->openScreen(QStringLiteral("Admin_ValuesFact")));
    QVERIFY(main->mdiArea()->subWindowList().isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestBillingValues)
#include "tst_billing_values.moc"
