#include "MenuCarpenter.h"
#include "MenuCommands.h"
#include "ScreenCatalogue.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QMdiSubWindow>
#include <QtTest>
#include <memory>

// The command table names controls and public values by text: every screen that has a form
// class must have each one its commands name, of a kind the setting fits.
class TestScreenCommands : public QObject {
    Q_OBJECT
private slots:
    void everyRegisteredScreenTakesItsCommands_data();
    void everyRegisteredScreenTakesItsCommands();
    void aScreenLackingControlsIsNamed_data();
    void aScreenLackingControlsIsNamed();
};

void TestScreenCommands::everyRegisteredScreenTakesItsCommands_data() {
    QTest::addColumn<QString>("action");
    const QStringList screens = registeredScreens();
    QVERIFY(!screens.isEmpty());
    for (const MenuCommand& command : menuCommands()) {
        if (screens.contains(command.form))
            QTest::newRow(qPrintable(command.action)) << command.action;
    }
}

void TestScreenCommands::everyRegisteredScreenTakesItsCommands() {
    QFETCH(QString, action);
    TestProgram program;
    program.addUser(QStringLiteral("ADMIN"), QStringLiteral("clave"), 3);
    // Something in every list, so no screen warns of an empty one while it opens.
    QVERIFY(program.exec("INSERT INTO Client (Name, IdDocument, Documents) VALUES ('ANA', 0, 1)"));
    QVERIFY(program.exec("INSERT INTO Provider (Name, IdDocument, Documents) "
                         "VALUES ('MADERAS', 0, 2)"));
    QVERIFY(program.exec("INSERT INTO Project (CampoType_Operator, State_Project, Id_Operator, "
                         "Id_Client, Description, CreateDate, VR_Total) "
                         "VALUES ('Factura', 'inicial', 1, 1, 'MESA', date('now'), 1000)"));
    const MenuCommand* command = findMenuCommand(action);
    QVERIFY(command);

    const std::unique_ptr<QWidget> bare(createScreen(command->form));
    QVERIFY(bare);
    const QStringList missing = missingTargets(bare.get(), *command);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));

    // And through the main window's own routine, as the menu runs it.
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("ADMIN"), QStringLiteral("clave"));
    QVERIFY(main);
    QVERIFY(main->openCommand(action));
    QWidget* form = main->openScreen(command->form);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), command->caption);
    QVERIFY(form->isVisible());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestScreenCommands::aScreenLackingControlsIsNamed_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("client change") << "ClientChange"
                                   << QStringList{"show FrmClient", "caption BtnCreate",
                                                  "property Mode", "select Opdoc", "hide FrmBody"};
    QTest::newRow("sale") << "SaleEasy"
                          << QStringList{"caption Lbltitle_in", "select Opdoc",
                                         "property GType_operation", "caption BtnCreate"};
}

void TestScreenCommands::aScreenLackingControlsIsNamed() {
    QFETCH(QString, action);
    QFETCH(QStringList, missing);
    QWidget bare;
    QCOMPARE(missingTargets(&bare, *findMenuCommand(action)), missing);
    // A control of a kind the setting does not fit counts as missing too.
    auto* body = new QWidget(&bare);
    body->setObjectName(QStringLiteral("BtnCreate"));
    QVERIFY(missingTargets(&bare, *findMenuCommand(action)).contains("caption BtnCreate"));
}

QTEST_MAIN(TestScreenCommands)
#include "tst_screen_commands.moc"
