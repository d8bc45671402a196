/*
 * Qt Test cases that drive the screen for creating supplier price entries (List_Price) and the
 * screen for editing them (List_PriceEdit) through their named child widgets, as a user would with
 * mouse and keyboard. PriceProgram seeds each test's program with a user and providers, can insert
 * entries directly, and reads the Suppliers_List_Prices table back in Id order. The helpers in the
 * anonymous namespace fill the lists and boxes, read the grid, and report which required-field
 * marks are showing. Every test seeds its data before it builds the screen it hosts. Each expected
 * message box is removed with messages().take(), so the closing VERIFY_NO_UNEXPECTED_BOXES fails
 * only on a box the test did not expect.
 */
#include "FlexGrid.h"
#include "GridView.h"
#include "List_Price.h"
#include "List_PriceEdit.h"
#include "ScreenTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace ScreenTest;

namespace {

// Text each list shows while nothing is chosen; picking it as a material counts as no material.
const QString kChoose = QStringLiteral("Seleccione...");
// Warning expected whenever a choice finds no measures or no stored entries.
const QString kNoEntry = QStringLiteral("El insumo NO existe!!!");
const QString kRoble = QStringLiteral("MADERAS EL ROBLE");
const QString kCentral = QStringLiteral("FERRETERIA CENTRAL");
const QString kTriplex = QStringLiteral("TRIPLEX");
const QString kNine = QStringLiteral("9 MM 1.22 X 2.44 M");
const QString kFifteen = QStringLiteral("15 MM 1.22 X 2.44 M");

// A fresh program with two providers and the user whose nick the status label shows.
struct PriceProgram {
    // The two providers are inserted in this order, so the provider list reads ROBLE then CENTRAL,
    // as createScreenOpens checks.
    PriceProgram() {
        userId = program.addUser(QStringLiteral("ADMIN"), QStringLiteral("clave"), 0);
        roble = addProvider(kRoble);
        central = addProvider(kCentral);
    }
    // Returns the newest Provider id, which stays correct when a second provider has the same
    // name, as namesakeProviderChosenIsTheOneStored needs.
    qint64 addProvider(const QString& name) {
        program.exec(QStringLiteral("INSERT INTO Provider (Name) VALUES (?)"), {name});
        return program.value(QStringLiteral("SELECT max(Id) FROM Provider")).toLongLong();
    }
    // A measure text can belong to several materials, so the id is looked up by material and text
    // together; with no matching row toLongLong() on the empty QVariant gives 0.
    qint64 measureId(qint64 material, const QString& measure) const {
        return program
            .value(QStringLiteral("SELECT Id FROM TC_Measure WHERE Id_TC_Inputs = ? AND "
                                  "Description = ?"),
                   {material, measure})
            .toLongLong();
    }
    // Inserts a row directly with a fixed CreateDate, so a later check for today's date proves the
    // screen rewrote that column.
    void addEntry(qint64 provider, qint64 material, const QString& measure,
                  const QString& description, const QString& price) {
        QVERIFY(program.exec(
            QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, "
                           "Id_Provider, Description, Price, Id_User, CreateDate) VALUES "
                           "(?, ?, ?, ?, ?, ?, '2020-01-01')"),
            {material, measureId(material, measure), provider, description, price, userId}));
    }
    // Columns come back in this order: material, measure, provider, description, price, user and
    // date, which the tests index as [0] to [6].
    QVector<QVariantList> entries() const {
        return program.rows(QStringLiteral(
            "SELECT Id_TC_Inputs, Id_TC_Measure, Id_Provider, Description, Price, Id_User, "
            "CreateDate FROM Suppliers_List_Prices ORDER BY Id"));
    }

    // Each PriceProgram owns its own program, so no stored entries carry over from one test to the
    // next.
    TestProgram program;
    // Zero until the constructor stores the id of the ADMIN user that every hosted screen is
    // given.
    qint64 userId = 0;
    qint64 roble = 0;
    qint64 central = 0;
};

// Fills the create screen as a user does with the mouse and presses "CREAR INSUMO".
void createEntry(QWidget* form, const QString& provider, const QString& material,
                 const QString& measure, const QString& description, const QString& typedPrice) {
    // Provider, material and measure are chosen in that order because choosing a material is what
    // fills the measure list.
    pick(list(form, "CbnProvider"), provider, list(form, "CbnImputs"));
    pick(list(form, "CbnImputs"), material, list(form, "CbnMeasure"));
    pick(list(form, "CbnMeasure"), measure, box(form, "TxtDescription"));
    box(form, "TxtDescription")->setText(description);
    // Cleared first because a refused create leaves the typed price in the box, as the duplicate
    // test sees with "1.600".
    box(form, "TxtValues")->clear();
    // Typed key by key rather than set, so the box groups digits as they are entered.
    QTest::keyClicks(box(form, "TxtValues"), typedPrice);
    click(form, "BtnCreate");
}

// Chooses provider, material and measure on the edit screen and leaves the measure list.
void chooseEntries(QWidget* form, const QString& provider, const QString& material,
                   const QString& measure) {
    pick(list(form, "CbnProvider"), provider, list(form, "CbnImputs"));
    pick(list(form, "CbnImputs"), material, list(form, "CbnMeasure"));
    pick(list(form, "CbnMeasure"), measure, list(form, "CbnDescription"));
}

// Returns every column of one grid row; row 0 holds the column captions and entries start at row
// 1.
QStringList gridRow(QWidget* form, int row) {
    auto* grid = child<FlexGrid>(form, "GridList");
    QStringList out;
    for (int col = 0; col < grid->Cols(); ++col)
        out << grid->TextMatrix(row, col);
    return out;
}

// The order here fixes the order of visibleMarks' result, which the tests compare as a whole list.
const char* const kMarks[] = {"LblhelpProvider", "LblhelpInput", "LblhelpMeasure",
                              "LblhelpDescription", "LblhelpValue"};

QStringList visibleMarks(QWidget* form) {
    QStringList out;
    for (const char* name : kMarks) {
        if (!label(form, name)->isHidden())
            out << QString::fromLatin1(name);
    }
    // Looked up with findChild rather than label() and checked for null, so the helper also works
    // on a screen where this label is not found.
    if (auto* mark = form->findChild<QLabel*>(QStringLiteral("LblHelpNewdescription"));
        mark && !mark->isHidden())
        out << mark->objectName();
    return out;
}

} // namespace

class TestPriceScreens : public QObject {
    Q_OBJECT
private slots:
    void createScreenOpens();
    void createStoresPlainPriceAndListsItGrouped();
    void namesakeProviderChosenIsTheOneStored();
    void duplicateIsRefusedAndOtherProviderAccepted();
    void missingFieldsAreMarked_data();
    void missingFieldsAreMarked();
    void materialWithoutMeasuresWarnsOnce_data();
    void materialWithoutMeasuresWarnsOnce();
    void keyboardChoiceFillsTheNextList();
    void dropDownChoiceFillsTheNextList();
    void editFetchesAndChangesAnEntry();
    void editPathsThatFindNothingWarnOnce();
    void editRefusesMissingChoices();
    void editKeyboardChoiceFillsTheGridOnce();
    void openedFromTheMainWindowMenu_data();
    void openedFromTheMainWindowMenu();
    void longEntriesKeepThePriceInView();
};

void TestPriceScreens::createScreenOpens() {
    PriceProgram data;
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QWidget* form = screen.form;

    // Integer division gives 683 by 311 pixels for the screen before any grid is shown.
    QCOMPARE(form->size(), QSize(10245 / 15, 4665 / 15));
    QCOMPARE(items(list(form, "CbnProvider")), (QStringList{kRoble, kCentral}));
    // Fourteen items, placeholder included; TRIPLEX at index 1 is the material stored with id 1.
    QCOMPARE(list(form, "CbnImputs")->count(), 14);
    QCOMPARE(list(form, "CbnImputs")->itemText(1), kTriplex);
    for (const char* name : {"CbnProvider", "CbnImputs", "CbnMeasure"})
        QCOMPARE(list(form, name)->currentText(), kChoose);
    QVERIFY(!list(form, "CbnMeasure")->isEnabled());
    // No required-field mark is showing before any create is tried.
    QVERIFY(visibleMarks(form).isEmpty());
    QVERIFY(label(form, "LblhelpGeneral")->isHidden());
    QVERIFY(child<FlexGrid>(form, "GridList")->isHidden());
    QVERIFY(button(form, "BtnSearch")->isHidden());
    // The hidden grid already carries its header row, and it matches the field captions checked
    // below.
    QCOMPARE(gridRow(form, 0),
             (QStringList{"Proveedor", "Insumo", "Medida", "Descripción", "Valor"}));
    const QStringList captions{
        label(form, "LblProvider")->text(), label(form, "LblMaterials")->text(),
        label(form, "LblMeasure")->text(), label(form, "LblDescription")->text(),
        label(form, "LblValues")->text()};
    QCOMPARE(captions, (QStringList{"Proveedor", "Insumo", "Medida", "Descripción", "Valor"}));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::createStoresPlainPriceAndListsItGrouped() {
    PriceProgram data;
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;

    // Giving the material list the focus is what enables the measure list, as the next line
    // checks.
    list(form, "CbnImputs")->setFocus();
    QVERIFY(list(form, "CbnMeasure")->isEnabled());
    pick(list(form, "CbnImputs"), kTriplex, list(form, "CbnMeasure"));
    QCOMPARE(items(list(form, "CbnMeasure")),
             (QStringList{"4 MM 1.22 X 2.44 M", kNine, kFifteen, "18 MM 1.22 X 2.44 M"}));
    QCOMPARE(list(form, "CbnMeasure")->currentText(), kChoose);

    createEntry(form, kRoble, kTriplex, kNine, QStringLiteral("lámina de triplex"),
                QStringLiteral("1500"));

    QVector<QVariantList> stored = data.entries();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toLongLong(), qint64(1));
    QCOMPARE(stored[0][1].toLongLong(), data.measureId(1, kNine));
    QCOMPARE(stored[0][2].toLongLong(), data.roble);
    // The description typed in lower case is stored in upper case.
    QCOMPARE(stored[0][3].toString(), QStringLiteral("LÁMINA DE TRIPLEX"));
    // The price is stored as the plain digits that were typed, with no grouping.
    QCOMPARE(stored[0][4].toString(), QStringLiteral("1500"));
    QCOMPARE(stored[0][5].toLongLong(), data.userId);
    // The screen stamps today's date in ISO form, yyyy-MM-dd.
    QCOMPARE(stored[0][6].toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(label(form, "LblhelpGeneral")->text(), QStringLiteral("Insumo creado con exito!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kSuccess);
    QVERIFY(label(form, "LblhelpGeneral")->isVisible());

    // The grid shows the entry with its price grouped; the fields are ready for the next one.
    QCOMPARE(form->height(), 6250 / 15);
    QVERIFY(child<FlexGrid>(form, "GridList")->isVisible());
    QCOMPARE(child<FlexGrid>(form, "GridList")->Rows(), 2);
    QCOMPARE(gridRow(form, 1),
             (QStringList{kRoble, kTriplex, kNine, "LÁMINA DE TRIPLEX", "1.500"}));
    for (const char* name : {"CbnProvider", "CbnImputs", "CbnMeasure"})
        QCOMPARE(list(form, name)->currentText(), kChoose);
    QVERIFY(box(form, "TxtDescription")->text().isEmpty());
    QVERIFY(box(form, "TxtValues")->text().isEmpty());

    // A measure text that several materials share is the chosen material's own measure.
    const QString pine = QStringLiteral("1 X 10 PULG X 3 M");
    createEntry(form, kCentral, QStringLiteral("TABLA DE CEDRO"), pine, QStringLiteral("tabla"),
                QStringLiteral("23456"));
    stored = data.entries();
    QCOMPARE(stored.size(), 2);
    // TABLA DE CEDRO is material 4; the pine measure text also exists for material 3.
    QCOMPARE(stored[1][0].toLongLong(), qint64(4));
    QCOMPARE(stored[1][1].toLongLong(), data.measureId(4, pine));
    // The two measure ids differ, so the previous check could only pass with material 4's own
    // measure.
    QVERIFY(data.measureId(4, pine) != data.measureId(3, pine));
    QCOMPARE(stored[1][4].toString(), QStringLiteral("23456"));
    // Five digits are grouped from the right: "23456" shows as "23.456".
    QCOMPARE(gridRow(form, 2).last(), QStringLiteral("23.456"));
    // One header row plus the two entries created so far.
    QCOMPARE(child<FlexGrid>(form, "GridList")->Rows(), 3);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::namesakeProviderChosenIsTheOneStored() {
    PriceProgram data;
    // A second provider with ROBLE's name, added after CENTRAL, so it sits at index 2 of the list.
    const qint64 second = data.addProvider(kRoble);
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;

    // The second provider of that name, chosen by its place in the list.
    QComboBox* providers = list(form, "CbnProvider");
    providers->setFocus();
    // findText returns the first match; when that is index 0, index 2 is the later namesake.
    providers->setCurrentIndex(providers->findText(kRoble, Qt::MatchExactly) == 0 ? 2 : 0);
    QCOMPARE(providers->currentText(), kRoble);
    list(form, "CbnImputs")->setFocus();
    pick(list(form, "CbnImputs"), kTriplex, list(form, "CbnMeasure"));
    pick(list(form, "CbnMeasure"), kNine, box(form, "TxtDescription"));
    box(form, "TxtDescription")->setText(QStringLiteral("hoja"));
    QTest::keyClicks(box(form, "TxtValues"), QStringLiteral("50000"));
    click(form, "BtnCreate");

    const QVector<QVariantList> stored = data.entries();
    QCOMPARE(stored.size(), 1);
    // The id stored is the second provider's, not the first one found by name.
    QCOMPARE(stored[0][2].toLongLong(), second);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::duplicateIsRefusedAndOtherProviderAccepted() {
    PriceProgram data;
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    createEntry(form, kRoble, kTriplex, kNine, QStringLiteral("LAMINA"), QStringLiteral("1500"));
    QCOMPARE(data.entries().size(), 1);

    // The same entry typed in small letters is the same entry.
    createEntry(form, kRoble, kTriplex, kNine, QStringLiteral("lamina"), QStringLiteral("1600"));
    // The refusal quotes the description as typed, in lower case, along with the provider's name.
    const QString refusal = QStringLiteral("el Insumo lamina del proveedor MADERAS EL ROBLE ya "
                                           "existe en la base de datos!!!");
    // take() removes the box from the recorded messages, so the check at the end sees none left.
    const Messages::Box box = data.program.messages().take();
    QCOMPARE(box.text, refusal);
    QCOMPARE(box.icon, Messages::Icon::Information);
    QCOMPARE(box.title, QStringLiteral("Información!"));
    QCOMPARE(label(form, "LblhelpGeneral")->text(), refusal);
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QCOMPARE(data.entries().size(), 1);
    // The refused price stays in the box, now grouped, and the row count above shows nothing was
    // stored.
    QCOMPARE(ScreenTest::box(form, "TxtValues")->text(), QStringLiteral("1.600"));

    // Another provider, or another measure, may offer the same description.
    createEntry(form, kCentral, kTriplex, kNine, QStringLiteral("lamina"), QStringLiteral("1600"));
    createEntry(form, kRoble, kTriplex, kFifteen, QStringLiteral("lamina"), QStringLiteral("1700"));
    const QVector<QVariantList> stored = data.entries();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[1][2].toLongLong(), data.central);
    // The third row carries TRIPLEX's 15 MM measure id, not the 9 MM one.
    QCOMPARE(stored[2][1].toLongLong(), data.measureId(1, kFifteen));
    QCOMPARE(label(form, "LblhelpGeneral")->text(), QStringLiteral("Insumo creado con exito!"));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::missingFieldsAreMarked_data() {
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("marks");
    // Everything chosen and described but no price: only the value mark shows.
    QTest::newRow("only the value") << kRoble << kTriplex << "LAMINA"
                                    << "" << QStringList{"LblhelpValue"};
    // Nothing chosen at all: all five marks show, in kMarks order.
    QTest::newRow("nothing") << kChoose << kChoose << ""
                             << ""
                             << QStringList{"LblhelpProvider", "LblhelpInput", "LblhelpMeasure",
                                            "LblhelpDescription", "LblhelpValue"};
    // A price of "0" is refused like an empty one.
    QTest::newRow("a zero price is no price") << kRoble << kTriplex << "LAMINA"
                                              << "0" << QStringList{"LblhelpValue"};
}

void TestPriceScreens::missingFieldsAreMarked() {
    QFETCH(QString, provider);
    QFETCH(QString, material);
    QFETCH(QString, description);
    QFETCH(QString, price);
    QFETCH(QStringList, marks);
    PriceProgram data;
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    // With no material chosen the measure list stays empty, so the placeholder is "picked" as the
    // measure too.
    const QString measure = material == kChoose ? kChoose : kNine;

    createEntry(form, provider, material, measure, description, price);
    // Picking the placeholder as material raises the no-entry warning, which must be taken before
    // the mark checks.
    if (material == kChoose)
        QCOMPARE(data.program.messages().take().text, kNoEntry);

    QCOMPARE(visibleMarks(form), marks);
    QCOMPARE(
        label(form, "LblhelpGeneral")->text(),
        QStringLiteral("Debe registrar los campos obligatorios señalados en la parte superior!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    // A refused create stores nothing, whichever fields were missing.
    QVERIFY(data.entries().isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::materialWithoutMeasuresWarnsOnce_data() {
    QTest::addColumn<QString>("material");
    QTest::newRow("a material without measures") << "MATERIAL SIN MEDIDAS";
    QTest::newRow("no material chosen") << kChoose;
}

void TestPriceScreens::materialWithoutMeasuresWarnsOnce() {
    QFETCH(QString, material);
    PriceProgram data;
    // Inserted with id 14, after the 13 seeded materials, so the material list ends with it.
    QVERIFY(
        data.program.exec(QStringLiteral("INSERT INTO TC_Inputs (Id, Description) VALUES (14, ?)"),
                          {QStringLiteral("MATERIAL SIN MEDIDAS")}));
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    // TRIPLEX is chosen first, so the measure list holds four items and the later count of zero
    // shows it was emptied.
    pick(list(form, "CbnImputs"), kTriplex, list(form, "CbnProvider"));
    QCOMPARE(list(form, "CbnMeasure")->count(), 4);

    pick(list(form, "CbnImputs"), material, list(form, "CbnMeasure"));

    const Messages::Box warning = data.program.messages().take();
    QCOMPARE(warning.text, kNoEntry);
    QCOMPARE(warning.title, QStringLiteral("Información!"));
    // After the warning the measure list is empty and shows the placeholder again.
    QCOMPARE(list(form, "CbnMeasure")->count(), 0);
    QCOMPARE(list(form, "CbnMeasure")->currentText(), kChoose);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::keyboardChoiceFillsTheNextList() {
    PriceProgram data;
    QVERIFY(
        data.program.exec(QStringLiteral("INSERT INTO TC_Inputs (Id, Description) VALUES (14, ?)"),
                          {QStringLiteral("MATERIAL SIN MEDIDAS")}));
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    QComboBox* materials = list(form, "CbnImputs");
    QComboBox* measures = list(form, "CbnMeasure");

    // Arrowing down to the second material and moving on with the tab key.
    pickByKeys(materials, 2);
    QCOMPARE(materials->currentText(), kTriplex);
    QTest::keyClick(materials, Qt::Key_Tab);
    QTRY_VERIFY(measures->hasFocus());
    QCOMPARE(items(measures).mid(0, 2), (QStringList{"4 MM 1.22 X 2.44 M", kNine}));
    QCOMPARE(measures->count(), 4);

    // Stepping over a material without measures is no choice of it: no warning on the way.
    materials->setFocus();
    // Thirteen steps down land on the material without measures; passing over it does not count as
    // choosing it, so no warning comes.
    for (int i = 0; i < 13; ++i)
        QTest::keyClick(materials, Qt::Key_Down);
    QCOMPARE(materials->currentText(), QStringLiteral("MATERIAL SIN MEDIDAS"));
    // One step up lands on LIJA; leaving with tab then fills LIJA's two measures.
    QTest::keyClick(materials, Qt::Key_Up);
    QCOMPARE(materials->currentText(), QStringLiteral("LIJA"));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
    QCOMPARE(measures->count(), 4);
    QTest::keyClick(materials, Qt::Key_Tab);
    QTRY_COMPARE(items(measures), (QStringList{"GRANO 120 PLIEGO", "GRANO 220 PLIEGO"}));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);

    // Enter chooses at once; leaving afterwards does not fill the list a second time, so a
    // measure chosen meanwhile stays and a material without measures warns only once.
    materials->setFocus();
    // One more step up from LIJA and Return fills that material's two measures at once, without
    // leaving the list.
    QTest::keyClick(materials, Qt::Key_Up);
    QTest::keyClick(materials, Qt::Key_Return);
    QCOMPARE(items(measures), (QStringList{"ALUMINIO 96 MM", "ACERO 128 MM"}));
    measures->setCurrentIndex(1);
    // Leaving after Return does not refill the list, so the measure chosen meanwhile, index 1, is
    // still current.
    QTest::keyClick(materials, Qt::Key_Tab);
    QTRY_VERIFY(measures->hasFocus());
    QCOMPARE(measures->currentText(), QStringLiteral("ACERO 128 MM"));

    materials->setFocus();
    // Two steps down from there pass LIJA and reach the material without measures; Return warns
    // and empties the list.
    QTest::keyClick(materials, Qt::Key_Down);
    QTest::keyClick(materials, Qt::Key_Down);
    QTest::keyClick(materials, Qt::Key_Return);
    QCOMPARE(data.program.messages().take().text, kNoEntry);
    QCOMPARE(measures->count(), 0);
    // Leaving now raises no second warning, as the check after focus moves shows.
    QTest::keyClick(materials, Qt::Key_Tab);
    QTRY_VERIFY(!materials->hasFocus());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);

    // The typed name of a material, then the tab key.
    materials->setFocus();
    // A typed material name is matched on leaving, and BISAGRA fills three measures.
    materials->setEditText(QStringLiteral("BISAGRA"));
    QTest::keyClick(materials, Qt::Key_Tab);
    QTRY_COMPARE(measures->count(), 3);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::dropDownChoiceFillsTheNextList() {
    PriceProgram data;
    Hosted<List_Price> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QComboBox* materials = list(screen.form, "CbnImputs");
    materials->setFocus();

    // Opening the drop-down is not leaving the list: nothing is asked for yet.
    materials->showPopup();
    QTRY_VERIFY(materials->view()->isVisible());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
    // One step down from the placeholder inside the popup picks TRIPLEX, and Return closes the
    // popup and fills the measures.
    QTest::keyClick(materials->view(), Qt::Key_Down);
    QTest::keyClick(materials->view(), Qt::Key_Return);
    QTRY_VERIFY(!materials->view()->isVisible());

    QCOMPARE(materials->currentText(), kTriplex);
    QCOMPARE(list(screen.form, "CbnMeasure")->count(), 4);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::editFetchesAndChangesAnEntry() {
    PriceProgram data;
    // Two ROBLE entries and one CENTRAL entry for the same material and measure, so the edit
    // screen must list only ROBLE's.
    data.addEntry(data.roble, 1, kNine, QStringLiteral("LAMINA"), QStringLiteral("1500"));
    data.addEntry(data.roble, 1, kNine, QStringLiteral("LAMINA EXTRA"), QStringLiteral("2100"));
    data.addEntry(data.central, 1, kNine, QStringLiteral("LAMINA"), QStringLiteral("1400"));
    Hosted<List_PriceEdit> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    QLineEdit* description = box(form, "TxtDescription");
    QLineEdit* value = box(form, "TxtValues");

    // 684 by 317 pixels before the grid is shown; the description and value boxes start disabled.
    QCOMPARE(form->size(), QSize(10260 / 15, 4755 / 15));
    QVERIFY(!description->isEnabled());
    QVERIFY(!value->isEnabled());
    QVERIFY(!list(form, "CbnDescription")->isEnabled());
    QVERIFY(child<FlexGrid>(form, "GridList")->isHidden());

    chooseEntries(form, kRoble, kTriplex, kNine);

    // 6500 / 15 gives 433 pixels once the grid appears.
    QCOMPARE(form->height(), 6500 / 15);
    QVERIFY(child<FlexGrid>(form, "GridList")->isVisible());
    QVERIFY(list(form, "CbnDescription")->isEnabled());
    QCOMPARE(items(list(form, "CbnDescription")), (QStringList{"LAMINA", "LAMINA EXTRA"}));
    // One header row plus ROBLE's two entries; CENTRAL's entry is left out.
    QCOMPARE(child<FlexGrid>(form, "GridList")->Rows(), 3);
    // The grid shows the entries as stored; the value box groups the price while it is edited.
    QCOMPARE(gridRow(form, 1), (QStringList{kRoble, kTriplex, kNine, "LAMINA", "1500"}));
    QCOMPARE(gridRow(form, 2).last(), QStringLiteral("2100"));
    // The boxes stay disabled until a description is picked and BUSCAR is pressed.
    QVERIFY(!description->isEnabled()); // still, until "BUSCAR"

    pick(list(form, "CbnDescription"), QStringLiteral("LAMINA"), button(form, "BtnSearch"));
    click(form, "BtnSearch");
    QVERIFY(description->isEnabled());
    QVERIFY(value->isEnabled());
    QCOMPARE(description->text(), QStringLiteral("LAMINA"));
    // The fetched price is shown grouped in the box, though the grid shows it plain.
    QCOMPARE(value->text(), QStringLiteral("1.500"));

    description->setText(QStringLiteral("lámina premium"));
    value->clear();
    QTest::keyClicks(value, QStringLiteral("1750"));
    // Typing regroups the price as it is entered, "1750" becoming "1.750".
    QCOMPARE(value->text(), QStringLiteral("1.750"));
    click(form, "BtnCreate");

    const QVector<QVariantList> stored = data.entries();
    // Only the first row changes; the description is stored upper-cased and the price as plain
    // digits.
    QCOMPARE(stored[0][3].toString(), QStringLiteral("LÁMINA PREMIUM"));
    QCOMPARE(stored[0][4].toString(), QStringLiteral("1750"));
    // The 2020-01-01 date from addEntry is replaced with today's date.
    QCOMPARE(stored[0][6].toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(stored[1][4].toString(), QStringLiteral("2100"));
    QCOMPARE(stored[2][3].toString(), QStringLiteral("LAMINA"));
    // The CENTRAL entry with the same description is left untouched.
    QCOMPARE(stored[2][4].toString(), QStringLiteral("1400"));
    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("Cliente ha sido modificado con exito!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kSuccess);
    // After the change every list returns to the placeholder and the boxes are disabled again.
    for (const char* name : {"CbnProvider", "CbnImputs", "CbnMeasure", "CbnDescription"})
        QCOMPARE(list(form, name)->currentText(), kChoose);
    QVERIFY(description->text().isEmpty());
    QVERIFY(!description->isEnabled());
    QVERIFY(!value->isEnabled());
    // The grid keeps what it showed.
    QCOMPARE(gridRow(form, 1).last(), QStringLiteral("1500"));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::editPathsThatFindNothingWarnOnce() {
    PriceProgram data;
    data.addEntry(data.roble, 1, kNine, QStringLiteral("LAMINA"), QStringLiteral("1500"));
    Hosted<List_PriceEdit> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    chooseEntries(form, kRoble, kTriplex, kNine);
    // One header row plus ROBLE's only entry.
    QCOMPARE(child<FlexGrid>(form, "GridList")->Rows(), 2);

    // A provider without entries for the material and measure: one warning, an empty list,
    // and the grid keeps its rows.
    pick(list(form, "CbnProvider"), kCentral, list(form, "CbnImputs"));
    pick(list(form, "CbnMeasure"), kNine, list(form, "CbnDescription"));
    QCOMPARE(data.program.messages().take().text, kNoEntry);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
    QCOMPARE(list(form, "CbnDescription")->count(), 0);
    // The grid keeps ROBLE's row even though the new choice found nothing.
    QCOMPARE(child<FlexGrid>(form, "GridList")->Rows(), 2);

    // Fetching a description that is not there: one warning ("Vacio"), the boxes stay shut
    // and a change has nothing to act on.
    pick(list(form, "CbnProvider"), kRoble, list(form, "CbnImputs"));
    pick(list(form, "CbnMeasure"), kNine, list(form, "CbnDescription"));
    pick(list(form, "CbnDescription"), QStringLiteral("LAMINA"), button(form, "BtnSearch"));
    click(form, "BtnSearch");
    // The real entry is fetched first so the box holds a price that the failed search must clear.
    QCOMPARE(box(form, "TxtValues")->text(), QStringLiteral("1.500"));
    // A description with no stored entry for this provider, material and measure.
    pick(list(form, "CbnDescription"), QStringLiteral("OTRA COSA"), button(form, "BtnSearch"));
    click(form, "BtnSearch");
    QCOMPARE(data.program.messages().take().text, kNoEntry);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
    QVERIFY(!box(form, "TxtValues")->isEnabled());
    QVERIFY(box(form, "TxtValues")->text().isEmpty());
    // Pressing the change button with the empty boxes marks description and value and leaves the
    // stored price at 1500.
    click(form, "BtnCreate");
    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("Para poder generar el cliente debe registrar los campos "
                            "obligatorios señalados en la parte superior!"));
    QCOMPARE(visibleMarks(form), (QStringList{"LblhelpDescription", "LblhelpValue"}));
    QCOMPARE(data.entries()[0][4].toString(), QStringLiteral("1500"));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::editRefusesMissingChoices() {
    PriceProgram data;
    Hosted<List_PriceEdit> screen(QStringLiteral("ADMIN"));
    QWidget* form = screen.form;

    // BUSCAR with nothing chosen marks the three lists and the description list's own label.
    click(form, "BtnSearch");

    QCOMPARE(visibleMarks(form), (QStringList{"LblhelpProvider", "LblhelpInput", "LblhelpMeasure",
                                              "LblHelpNewdescription"}));
    QCOMPARE(label(form, "LblhelpGeneral")->text(),
             QStringLiteral("Para poder generar el cliente debe registrar los campos "
                            "obligatorios señalados en la parte superior!"));
    QCOMPARE(HelpLabels::textColor(label(form, "LblhelpGeneral")), kRefusal);
    QVERIFY(!box(form, "TxtValues")->isEnabled());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::editKeyboardChoiceFillsTheGridOnce() {
    PriceProgram data;
    data.addEntry(data.roble, 1, kNine, QStringLiteral("LAMINA"), QStringLiteral("1500"));
    Hosted<List_PriceEdit> screen(QStringLiteral("ADMIN"));
    QVERIFY(screen.activate());
    QWidget* form = screen.form;
    QComboBox* measures = list(form, "CbnMeasure");
    QComboBox* descriptions = list(form, "CbnDescription");
    pick(list(form, "CbnProvider"), kRoble, list(form, "CbnImputs"));
    // Two steps down reach TRIPLEX, as on the create screen.
    pickByKeys(list(form, "CbnImputs"), 2);
    QTest::keyClick(list(form, "CbnImputs"), Qt::Key_Tab);
    QTRY_VERIFY(measures->hasFocus());
    QCOMPARE(measures->count(), 4);

    // Arrowing past a measure without entries to one with an entry, then the tab key: the
    // grid and the description list are filled once, without a warning.
    pickByKeys(measures, 2);
    QCOMPARE(measures->currentText(), kNine);
    QTest::keyClick(measures, Qt::Key_Tab);
    QTRY_VERIFY(descriptions->hasFocus());
    QCOMPARE(items(descriptions), QStringList{"LAMINA"});
    // One header row plus the single entry, filled once.
    QCOMPARE(child<FlexGrid>(form, "GridList")->Rows(), 2);
    QCOMPARE(form->height(), 6500 / 15);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);

    // Enter fills at once; leaving then keeps the description chosen meanwhile.
    measures->setFocus();
    // Return refills at once, and leaving afterwards keeps the description chosen in between.
    QTest::keyClick(measures, Qt::Key_Return);
    QCOMPARE(items(descriptions), QStringList{"LAMINA"});
    descriptions->setCurrentIndex(0);
    QTest::keyClick(measures, Qt::Key_Tab);
    QTRY_VERIFY(descriptions->hasFocus());
    QCOMPARE(descriptions->currentText(), QStringLiteral("LAMINA"));

    // A measure without entries chosen with Enter warns once, not again when it is left.
    measures->setFocus();
    // One step down from 9 MM reaches 15 MM, which has no entry, so Return warns once.
    QTest::keyClick(measures, Qt::Key_Down);
    QTest::keyClick(measures, Qt::Key_Return);
    QCOMPARE(data.program.messages().take().text, kNoEntry);
    QTest::keyClick(measures, Qt::Key_Tab);
    QTRY_VERIFY(!measures->hasFocus());
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
    // The warning empties the description list.
    QCOMPARE(descriptions->count(), 0);
}

void TestPriceScreens::openedFromTheMainWindowMenu_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("searchShown");
    // Each row names the menu action, the screen class it opens, the caption of the main button
    // and whether BUSCAR shows.
    QTest::newRow("create") << "InputsCreate"
                            << "List_Price"
                            << "CREAR INSUMO" << false;
    QTest::newRow("edit") << "InputsUpdate"
                          << "List_PriceEdit"
                          << "MODIFICAR INSUMO" << true;
}

void TestPriceScreens::openedFromTheMainWindowMenu() {
    QFETCH(QString, action);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(bool, searchShown);
    PriceProgram data;
    // GERENTE logs in here, so entries created through the menu must carry GERENTE's id, not
    // ADMIN's.
    data.program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
    data.addEntry(data.roble, 1, kNine, QStringLiteral("LAMINA ESTÁNDAR"), QStringLiteral("85000"));
    data.addEntry(data.roble, 1, kNine, QStringLiteral("LAMINA MARINA"), QStringLiteral("132500"));
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
    QVERIFY(main);
    // A fixed main window size, so the height checks on the MDI child below do not depend on the
    // default window size.
    main->resize(1024, 640);
    QVERIFY(QTest::qWaitForWindowActive(main));

    auto* command = main->findChild<QAction*>(action);
    QVERIFY(command);
    QVERIFY(command->isEnabled());
    command->trigger();

    QWidget* screen = main->openScreen(form);
    QVERIFY(screen);
    // The screen found must be of the class named in the data row.
    QCOMPARE(screen->metaObject()->className(), form.toLatin1().constData());
    auto* window = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    QVERIFY(window);
    // Both screens carry the same window title in the test's expectation.
    QCOMPARE(window->windowTitle(), QStringLiteral("Nuevo Insumo"));
    QCOMPARE(button(screen, "BtnCreate")->text(), caption);
    QCOMPARE(button(screen, "BtnSearch")->isVisible(), searchShown);

    // A short session, the user's nick coming from the main window's status bar.
    if (searchShown) {
        chooseEntries(screen, kRoble, kTriplex, kNine);
        pick(list(screen, "CbnDescription"), QStringLiteral("LAMINA MARINA"),
             button(screen, "BtnSearch"));
        click(screen, "BtnSearch");
        // The fetched LAMINA MARINA price 132500 is shown grouped.
        QCOMPARE(box(screen, "TxtValues")->text(), QStringLiteral("132.500"));
    } else {
        createEntry(screen, kRoble, kTriplex, kFifteen, QStringLiteral("Lámina marina"),
                    QStringLiteral("154900"));
        createEntry(screen, kCentral, QStringLiteral("BISAGRA"),
                    QStringLiteral("CAZOLETA 35 MM RECTA"), QStringLiteral("Bisagra cierre lento"),
                    QStringLiteral("7800"));
        // The two preset entries plus the two created here.
        QCOMPARE(data.entries().size(), 4);
        // The fourth row's user is the logged-in GERENTE, whose nick comes from the main window's
        // status bar.
        QCOMPARE(data.entries()[3][5].toLongLong(),
                 data.program.value(QStringLiteral("SELECT Id FROM Users WHERE Nick = 'GERENTE'"))
                     .toLongLong());
    }
    // The child window grew with the screen, so the grid is not cut off.
    QCOMPARE(screen->height(), (searchShown ? 6500 : 6250) / 15);
    // The MDI child must be taller than the screen it holds, so the grid is not cut off at the
    // bottom.
    QVERIFY(window->height() > screen->height());
    screenshot(window, form + QStringLiteral(".png"));

    click(screen, "BtnExit");
    // Closing is waited for with QTRY, and afterwards no open screen of that class is found.
    QTRY_VERIFY(!main->openScreen(form));
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

void TestPriceScreens::longEntriesKeepThePriceInView() {
    PriceProgram data;
    // A very long provider name, so the provider column grows wide.
    const qint64 longName = data.addProvider(
        QStringLiteral("DISTRIBUIDORA DE MADERAS Y TABLEROS AGLOMERADOS DEL ORIENTE ANTIOQUEÑO"));
    // The same name again, as the text to pick in the provider list.
    const QString provider =
        QStringLiteral("DISTRIBUIDORA DE MADERAS Y TABLEROS AGLOMERADOS DEL ORIENTE ANTIOQUEÑO");
    auto describe = [](int i) {
        return QStringLiteral("TABLERO AGLOMERADO MELAMÍNICO BLANCO NIEVE DOBLE CARA CON CANTO "
                              "DELGADO REF %1")
            .arg(i);
    };
    // Four entries with long descriptions and nine-digit prices, all for TRIPLEX 9 MM.
    for (int i = 1; i <= 4; ++i)
        data.addEntry(longName, 1, kNine, describe(i), QStringLiteral("215000000"));

    Hosted<List_PriceEdit> edit(QStringLiteral("ADMIN"));
    QVERIFY(edit.activate());
    chooseEntries(edit.form, provider, kTriplex, kNine);
    auto* listed = child<FlexGrid>(edit.form, "GridList");
    // One header row plus the four entries.
    QCOMPARE(listed->Rows(), 5);
    // Column 4, the price, must stay in view; the returned text names any column that does not and
    // serves as the failure message.
    QVERIFY2(GridView::columnsOutOfView(listed, {4}).isEmpty(),
             qPrintable(GridView::columnsOutOfView(listed, {4})));
    // Row 4's cut-off description shows its full text as a tooltip, while the price cell shows
    // none.
    QCOMPARE(GridView::toolTipOver(listed, 4, 3), describe(4));
    QCOMPARE(GridView::toolTipOver(listed, 4, 4), QString());

    Hosted<List_Price> create(QStringLiteral("ADMIN"));
    QVERIFY(create.activate());
    for (int i = 5; i <= 6; ++i)
        createEntry(create.form, provider, kTriplex, kNine, describe(i), QStringLiteral("9850000"));
    auto* created = child<FlexGrid>(create.form, "GridList");
    // The create grid lists only the two entries made on this screen, after its header row.
    QCOMPARE(created->Rows(), 3);
    QVERIFY2(GridView::columnsOutOfView(created, {4}).isEmpty(),
             qPrintable(GridView::columnsOutOfView(created, {4})));
    // The long provider name in row 2 is shown in full as a tooltip.
    QCOMPARE(GridView::toolTipOver(created, 2, 0), provider);
    VERIFY_NO_UNEXPECTED_BOXES(data.program);
}

QTEST_MAIN(TestPriceScreens)
#include "tst_price_screens.moc"
