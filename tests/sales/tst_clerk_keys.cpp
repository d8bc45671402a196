#include "DocumentSample.h"
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "ScreenTestSupport.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace ScreenTest;

namespace {

const QString kForm = QStringLiteral("InvoiceAndQuotation");
const QString kNine = QStringLiteral("9 MM 1.22 X 2.44 M");

// A manager logged in with the main window active, a client (document 1020), a provider with
// two TRIPLEX boards of 9 mm, and the document templates.
struct Counter {
    Counter() {
        const QString missing = DocumentSample::copyTemplates(program.folder());
        if (!missing.isEmpty())
            qWarning("template %s missing", qPrintable(missing));
        program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
        program.exec("INSERT INTO Client (Name, IdDocument, Documents, StreetAddress, Phone, "
                     "Email, Observations, Id_user, CreateDate) VALUES ('CARLOS PÉREZ', 0, "
                     "'1020', 'CALLE 10', '3101234567', '', '', 1, '2024-01-01')");
        program.exec("INSERT INTO Provider (Name) VALUES ('MADERAS EL ROBLE')");
        const QVariant nine = program.value(
            "SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = 1 AND Description = ?", {kNine});
        for (const auto& [description, price] :
             {std::pair{"LAMINA 333", 333}, std::pair{"LAMINA MIL UNO", 1001}})
            program.exec("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, "
                         "Id_Provider, Description, Price, Id_User, CreateDate) "
                         "VALUES (1, ?, 1, ?, ?, 1, '2024-01-01')",
                         {nine, QString::fromLatin1(description), price});
        login = std::make_unique<frmLogin>();
        main = logIn(*login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
        if (!main)
            return;
        main->showNormal();
        main->resize(1366, 768);
        main->activateWindow();
    }
    bool ready() const { return main && QTest::qWaitForWindowActive(main); }

    QWidget* open(const QString& action, const QString& form = kForm) const {
        main->findChild<QAction*>(action)->trigger();
        return main->openScreen(form);
    }

    TestProgram program;
    std::unique_ptr<frmLogin> login;
    MenuCarpenter* main = nullptr;
};

// The keyboard, and nothing else: keys go where the focus is, as they do for the clerk (to
// an open menu first, to the active window while no control has the focus).
QWidget* focused() {
    return QApplication::focusWidget();
}
void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = focused() ? focused() : QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, pressed, modifiers);
}
void type(const QString& text) {
    QVERIFY(focused());
    QTest::keyClicks(focused(), text);
}
// Whether the keyboard is in that control (a list's text box counts as the list).
bool at(QWidget* form, const char* name) {
    const QWidget* control = form->findChild<QWidget*>(QString::fromLatin1(name));
    return control && focused() && (focused() == control || control->isAncestorOf(focused()));
}
QString focusName() {
    return focused() ? focused()->objectName() : QStringLiteral("(none)");
}
#define VERIFY_AT(form, name) QVERIFY2(at(form, name), qPrintable(focusName()))

// A client loaded and one line of 2 x LAMINA 333 added, with the mouse.
void oneLine(QWidget* form) {
    pick(list(form, "CbnSearch"), QStringLiteral("1020"), button(form, "BtnSearch"));
    click(form, "BtnSearch");
    pick(list(form, "CbnImputs"), QStringLiteral("TRIPLEX"), list(form, "CbnMeasure"));
    pick(list(form, "CbnMeasure"), kNine, box(form, "TxtQuanty"));
    box(form, "TxtQuanty")->setText(QStringLiteral("2"));
    clickCell(grid(form, "GridList_Input"), 1, 0);
}

} // namespace

// A clerk's work at the counter with the keyboard: from the menu to a stored quotation, the
// price grid in the Tab order, and "SALIR" that asks before it throws typed lines away.
class TestClerkKeys : public QObject {
    Q_OBJECT
private slots:
    void quotationWithTheKeyboardAlone();
    void priceGridTakesArrowsAndEnter();
    void exitAsksWhileLinesAreTyped_data();
    void exitAsksWhileLinesAreTyped();
    void exitWithNothingTypedClosesAtOnce_data();
    void exitWithNothingTypedClosesAtOnce();
    void savedScreenClosesWithoutAsking();
    void minimumSaleAsksForItsTypedAmount();
};

void TestClerkKeys::quotationWithTheKeyboardAlone() {
    Counter counter;
    QVERIFY(counter.ready());

    // "&Modulo de Venta", "&Cotización".
    key(Qt::Key_M, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("Module_sale"));
    key(Qt::Key_C);
    QWidget* form = counter.main->openScreen(kForm);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Cotización Vorneza"));

    // The client by its document number, then "BUSCAR".
    VERIFY_AT(form, "CbnSearch");
    type(QStringLiteral("1020"));
    key(Qt::Key_Tab);
    VERIFY_AT(form, "BtnSearch");
    key(Qt::Key_Return);
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("FrmCapture"))->isVisible());

    key(Qt::Key_Tab);
    VERIFY_AT(form, "TxtDescripProject");
    type(QStringLiteral("MUEBLE DE COCINA"));
    key(Qt::Key_Tab);
    VERIFY_AT(form, "CbnImputs");
    type(QStringLiteral("TRIPLEX"));
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    VERIFY_AT(form, "CbnMeasure");
    type(kNine);
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    VERIFY_AT(form, "TxtQuanty");
    type(QStringLiteral("2"));

    // Into the price grid: its first entry is the current one; Enter adds it.
    key(Qt::Key_Tab);
    VERIFY_AT(form, "GridList_Input");
    key(Qt::Key_Return);
    FlexGrid* lines = grid(form, "GridList_Operative");
    QCOMPARE(lines->Rows(), 2);
    QCOMPARE(lines->TextMatrix(1, 0), QStringLiteral("LAMINA 333"));

    // Back to the quantity for the second line, then the arrow down to the second entry.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    VERIFY_AT(form, "TxtQuanty");
    type(QStringLiteral("3"));
    key(Qt::Key_Tab);
    VERIFY_AT(form, "GridList_Input");
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QCOMPARE(lines->Rows(), 3);
    QCOMPARE(rowTexts(lines, 2).mid(0, 5),
             (QStringList{"LAMINA MIL UNO", kNine, "1001", "3", "3003"}));

    // The IVA choice (one stop: the arrow keys move between "SI" and "NO") and the lines, then
    // the days and "COTIZAR".
    for (const char* next : {"OpYes", "GridList_Operative", "TxtDaysEnd"}) {
        key(Qt::Key_Tab);
        VERIFY_AT(form, next);
    }
    type(QStringLiteral("10"));
    key(Qt::Key_Tab);
    VERIFY_AT(form, "BtnCreate");
    key(Qt::Key_Return);

    const QVector<QVariantList> stored = counter.program.rows(
        "SELECT CampoType_Operator, Description, TimeOfManufacture, VR_Inputs FROM Project");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toString(), QStringLiteral("Cotización"));
    QCOMPARE(stored[0][1].toString(), QStringLiteral("MUEBLE DE COCINA"));
    QCOMPARE(stored[0][2].toLongLong(), 10);
    QCOMPARE(stored[0][3].toLongLong(), 2 * 333 + 3 * 1001);
    const QVector<QVariantList> storedLines = counter.program.rows(
        "SELECT Description, Quantity, VR_Unit, VR_Total FROM Project_Detail ORDER BY Id");
    QCOMPARE(storedLines.size(), 2);
    const auto texts = [](const QVariantList& row) {
        QStringList out;
        for (const QVariant& cell : row)
            out << cell.toString();
        return out;
    };
    QCOMPARE(texts(storedLines[0]), (QStringList{"LAMINA 333", "2", "333", "666"}));
    QCOMPARE(texts(storedLines[1]), (QStringList{"LAMINA MIL UNO", "3", "1001", "3003"}));

    // Stored: the screen closes by itself, without asking about its lines.
    QTRY_VERIFY_WITH_TIMEOUT(!counter.main->openScreen(kForm), 10000);
    QCOMPARE(counter.program.messages().take().text,
             QStringLiteral("Por su seguridad cerramos la ventana actual"));
    VERIFY_NO_UNEXPECTED_BOXES(counter.program);
}

// The arrow keys move the current entry and Enter adds it, as a click on it does; with the
// quantity empty Enter says so and takes the keyboard back to the quantity.
void TestClerkKeys::priceGridTakesArrowsAndEnter() {
    Counter counter;
    QVERIFY(counter.ready());
    QWidget* form = counter.open(QStringLiteral("invoice"));
    QVERIFY(form);
    pick(list(form, "CbnSearch"), QStringLiteral("1020"), button(form, "BtnSearch"));
    click(form, "BtnSearch");
    pick(list(form, "CbnImputs"), QStringLiteral("TRIPLEX"), list(form, "CbnMeasure"));
    pick(list(form, "CbnMeasure"), kNine, box(form, "TxtQuanty"));
    FlexGrid* entries = grid(form, "GridList_Input");
    QCOMPARE(entries->Rows(), 3);

    box(form, "TxtQuanty")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    VERIFY_AT(form, "GridList_Input");
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QCOMPARE(counter.program.messages().take().text,
             QStringLiteral("El campo cantidad debe estar diligenciado!"));
    VERIFY_AT(form, "TxtQuanty");
    QCOMPARE(grid(form, "GridList_Operative")->Rows(), 1);

    type(QStringLiteral("4"));
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    key(Qt::Key_Enter); // the keypad's Enter too
    QCOMPARE(rowTexts(grid(form, "GridList_Operative"), 1).mid(0, 5),
             (QStringList{"LAMINA MIL UNO", kNine, "1001", "4", "4004"}));
    QCOMPARE(entries->Row(), 2);
    QCOMPARE(box(form, "TxtQuanty")->text(), QString());

    // Tab leaves the grid for the next control instead of stepping through its cells.
    key(Qt::Key_Tab);
    VERIFY_AT(form, "OpYes");
    QCOMPARE(exitAnswering(counter.program.messages(), form, Messages::Answer::Yes), kLeaveUnsaved);
    QTRY_VERIFY(!counter.main->openScreen(kForm));
    VERIFY_NO_UNEXPECTED_BOXES(counter.program);
}

void TestClerkKeys::exitAsksWhileLinesAreTyped_data() {
    QTest::addColumn<int>("press"); // 0: a click; else the key
    QTest::newRow("click") << 0;
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// One line typed: "SALIR" asks; "No" keeps the screen and its line, "Sí" closes it.
void TestClerkKeys::exitAsksWhileLinesAreTyped() {
    QFETCH(int, press);
    Counter counter;
    QVERIFY(counter.ready());
    QWidget* form = counter.open(QStringLiteral("quotation"));
    QVERIFY(form);
    oneLine(form);
    FlexGrid* lines = grid(form, "GridList_Operative");
    QCOMPARE(lines->Rows(), 2);

    auto exit = [&] {
        QPushButton* salir = button(form, "BtnExit");
        if (press == 0) {
            QTest::mouseClick(salir, Qt::LeftButton);
            return;
        }
        salir->setFocus(Qt::TabFocusReason);
        QTest::keyClick(salir, Qt::Key(press));
    };
    counter.program.messages().answer(Messages::Answer::No);
    exit();
    const Messages::Box question = counter.program.messages().take();
    QCOMPARE(question.text, kLeaveUnsaved);
    QCOMPARE(question.buttons, Messages::Buttons::YesNo);
    QCoreApplication::processEvents();
    QCOMPARE(counter.main->openScreen(kForm), form);
    QVERIFY(form->isVisible());
    QCOMPARE(lines->Rows(), 2);
    QCOMPARE(lines->TextMatrix(1, 0), QStringLiteral("LAMINA 333"));
    QCOMPARE(label(form, "LblValue_Neto")->text(), QStringLiteral("666"));

    counter.program.messages().answer(Messages::Answer::Yes);
    exit();
    QCOMPARE(counter.program.messages().take().text, kLeaveUnsaved);
    QTRY_VERIFY(!counter.main->openScreen(kForm));
    QCOMPARE(counter.program.value("SELECT count(*) FROM Project").toInt(), 0);
    VERIFY_NO_UNEXPECTED_BOXES(counter.program);
}

void TestClerkKeys::exitWithNothingTypedClosesAtOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("searched");
    QTest::newRow("quotation, just opened") << "quotation" << kForm << false;
    QTest::newRow("invoice, client loaded") << "invoice" << kForm << true;
    QTest::newRow("minimum sale, just opened") << "SaleEasy"
                                               << "Sale_Easy" << false;
    QTest::newRow("minimum sale, client loaded") << "SaleEasy"
                                                 << "Sale_Easy" << true;
}

void TestClerkKeys::exitWithNothingTypedClosesAtOnce() {
    QFETCH(QString, action);
    QFETCH(QString, form);
    QFETCH(bool, searched);
    Counter counter;
    QVERIFY(counter.ready());
    QWidget* screen = counter.open(action, form);
    QVERIFY(screen);
    if (searched) {
        pick(list(screen, "CbnSearch"), QStringLiteral("1020"), button(screen, "BtnSearch"));
        click(screen, "BtnSearch");
    }
    click(screen, "BtnExit");
    QTRY_VERIFY(!counter.main->openScreen(form));
    VERIFY_NO_UNEXPECTED_BOXES(counter.program);
}

// Once the lines are stored nothing is lost: the closing after the save asks nothing, and
// neither does "SALIR" when the documents could not be written and the screen stayed open.
void TestClerkKeys::savedScreenClosesWithoutAsking() {
    Counter counter;
    QVERIFY(counter.ready());
    QWidget* form = counter.open(QStringLiteral("quotation"));
    QVERIFY(form);
    oneLine(form);
    child<QPlainTextEdit>(form, "TxtDescripProject")->setPlainText(QStringLiteral("REPISA"));
    box(form, "TxtDaysEnd")->setText(QStringLiteral("3"));
    // No template: the quotation is stored, its document cannot be written.
    QVERIFY(
        QFile::remove(QDir(counter.program.folder()).filePath(QStringLiteral("Cotizacion.xlsx"))));
    click(form, "BtnCreate");
    QCOMPARE(counter.program.value("SELECT count(*) FROM Project_Detail").toInt(), 1);
    counter.program.messages().clear(); // what the document writer said
    QVERIFY(counter.main->openScreen(kForm));
    click(form, "BtnExit");
    QTRY_VERIFY(!counter.main->openScreen(kForm));
    VERIFY_NO_UNEXPECTED_BOXES(counter.program);
}

void TestClerkKeys::minimumSaleAsksForItsTypedAmount() {
    Counter counter;
    QVERIFY(counter.ready());
    QWidget* form = counter.open(QStringLiteral("SaleEasy"), QStringLiteral("Sale_Easy"));
    QVERIFY(form);
    pick(list(form, "CbnSearch"), QStringLiteral("1020"), button(form, "BtnSearch"));
    click(form, "BtnSearch");
    QTest::keyClicks(box(form, "TxtValue"), QStringLiteral("25000"));

    QCOMPARE(exitAnswering(counter.program.messages(), form, Messages::Answer::No), kLeaveUnsaved);
    QCoreApplication::processEvents();
    QVERIFY(counter.main->openScreen(QStringLiteral("Sale_Easy")));
    QCOMPARE(box(form, "TxtValue")->text(), QStringLiteral("25.000"));

    QCOMPARE(exitAnswering(counter.program.messages(), form, Messages::Answer::Yes), kLeaveUnsaved);
    QTRY_VERIFY(!counter.main->openScreen(QStringLiteral("Sale_Easy")));
    VERIFY_NO_UNEXPECTED_BOXES(counter.program);
}

QTEST_MAIN(TestClerkKeys)
#include "tst_clerk_keys.moc"
