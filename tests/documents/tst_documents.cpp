/*
 * Tests the document exports and the workshop details screen. Each export case builds a program
 * folder holding the templates, produces a workbook from a sample record, then reads either its
 * cells through XlsxCells or the text of the PDF beside it through pdfText. The screen cases type
 * into Admin_Workshop's fields by object name and click its create button. They then check the
 * help strip, the stored Workshop_Details row and the program folder. cleanup() restores the
 * Spanish (Colombia) default locale after every case, because pdfHoldsEveryValue changes it.
 */
#include "Admin_Workshop.h"
#include "Amounts.h"
#include "C_Workshop.h"
#include "Dates.h"
#include "DocumentSample.h"
#include "FieldChecks.h"
#include "HelpLabels.h"
#include "MenuCarpenter.h"
#include "ProgramFolder.h"
#include "TestProgram.h"
#include "WorkbookDocuments.h"
#include "WorkshopLogo.h"
#include "XlsxCells.h"
#include "frmLogin.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace Documents;

namespace {

using DocumentSample::pdfText;

// Drops as many trailing characters as ".XLSX" has, whatever their case, then appends ".pdf":
// "FACTURA_7.xlsx" becomes "FACTURA_7.pdf".
QString pdfOf(const QString& workbook) {
    return workbook.left(workbook.size() - QStringLiteral(".XLSX").size()) + QStringLiteral(".pdf");
}

// An amount as the PDF is expected to show it: "$ " followed by Amounts::display of the value.
QString money(qint64 amount) {
    return QStringLiteral("$ ") + Amounts::display(amount);
}

// A program folder with the generated templates.
struct DocumentFolder {
    TestProgram program;
    DocumentFolder() {
        const QString missing = DocumentSample::copyTemplates(program.folder());
        if (!missing.isEmpty())
            qFatal("template %s not found", qPrintable(missing));
    }
};

using Produce = DocumentResult (*)(const DocumentValues&);

// findChild returns null when the form has no label of that name.
QLabel* strip(QWidget& form) {
    return form.findChild<QLabel*>(QStringLiteral("LblhelpGeneral"));
}

QLineEdit* field(QWidget& form, const char* name) {
    return form.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The same click a user makes on the create or update button.
void save(QWidget& form) {
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BtnCreate")), Qt::LeftButton);
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia)); }

    void headingCarriesTheWorkshop_data();
    void headingCarriesTheWorkshop();
    void noDetailsKeepTheTemplatesTexts();
    void pdfHoldsEveryValue_data();
    void pdfHoldsEveryValue();
    void pdfPrintsAnEditedTemplatesTexts();
    void manyLinesGoOnToASecondPage();
    void unwritablePdfIsReported();

    void detailsAreStoredAndShownAgain();
    void logoThatIsNoPictureIsRefused_data();
    void logoThatIsNoPictureIsRefused();
    void logoIsKeptInTheProgramFolder();
    void malformedEmailIsRefused();
    void openedFromTheMainWindowMenu();
};

// The heading lines are compared here, before any row is added, so a changed sample fails once
// instead of once per row.
void TestDocuments::headingCarriesTheWorkshop_data() {
    QTest::addColumn<Produce>("produce");
    QTest::addColumn<QString>("sheetCell");
    QTest::addColumn<QString>("expected");
    const QStringList lines = headingLines(DocumentSample::workshop());
    QCOMPARE(lines.value(0), QStringLiteral("EBANISTERÍA LOS ROBLES"));
    QCOMPARE(lines.value(1), QStringLiteral("NIT 901.234.567-8 · Responsable de IVA"));
    QCOMPARE(lines.value(2), QStringLiteral("Carrera 15 # 80-12 · Medellín"));
    QCOMPARE(lines.value(3), QStringLiteral("Tel. 604 444 5566 · ventas@losrobles.com.co"));
    const struct {
        const char* name;
        Produce produce;
        // The invoice's heading starts in column B and the others in column A, as the templates
        // lay them out.
        const char* cells[4];
    } documents[] = {{"invoice", export_factura, {"B1", "B2", "B3", "B4"}},
                     {"collection account", export_CCobro, {"A1", "A2", "A3", "A4"}},
                     {"quotation", export_cotizacion, {"A1", "A2", "A3", "A4"}}};
    for (const auto& document : documents) {
        for (int i = 0; i < 4; ++i)
            QTest::addRow("%s %s", document.name, document.cells[i])
                << document.produce << QString::fromLatin1(document.cells[i]) << lines[i];
    }
    // These rows check template texts the export must replace with the workshop's own values: the
    // city, the IVA label with its rate, the collection account's creditor line and the
    // quotation's payment terms.
    QTest::newRow("invoice city") << Produce(export_factura) << "M8"
                                  << "Medellín";
    QTest::newRow("invoice IVA rate") << Produce(export_factura) << "L24"
                                      << "IVA 19 %";
    QTest::newRow("collection account creditor") << Produce(export_CCobro) << "A15"
                                                 << "EBANISTERÍA LOS ROBLES · NIT 901.234.567-8";
    QTest::newRow("quotation payment terms") << Produce(export_cotizacion) << "A28"
                                             << "Pago: 60% de anticipo y el saldo a la entrega.";
}

void TestDocuments::headingCarriesTheWorkshop() {
    QFETCH(Produce, produce);
    QFETCH(QString, sheetCell);
    QFETCH(QString, expected);
    DocumentFolder folder;
    const DocumentResult result = produce(DocumentSample::fullRecord());
    QVERIFY2(result.ok(), qPrintable(result.error));
    const XlsxCells cells(result.path, kSheet);
    QVERIFY2(cells.isValid(), qPrintable(cells.error()));
    QCOMPARE(cells.cell(sheetCell).text, expected);
    VERIFY_NO_UNEXPECTED_BOXES(folder.program);
}

// A workshop that has not given its details yet keeps whatever its templates say.
void TestDocuments::noDetailsKeepTheTemplatesTexts() {
    DocumentFolder folder;
    DocumentValues values = DocumentSample::fullRecord();
    values.workshop = {};
    const DocumentResult result = export_cotizacion(values);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const XlsxCells cells(result.path, kSheet);
    QCOMPARE(cells.cell("A1").text, QStringLiteral("CARPINTERÍA TARVELO"));
    QVERIFY(cells.cell("A2").text.startsWith(QStringLiteral("NIT ")));
    QVERIFY(cells.cell("A28").text.startsWith(QStringLiteral("Forma de pago")));
}

// Every document is produced under two default locales. The collection account is numbered "7_01"
// and prints no line table, so its rows skip the line, labour, subtotal and IVA checks.
void TestDocuments::pdfHoldsEveryValue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Produce>("produce");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("showsLines");
    for (const char* locale : {"es_CO", "en_US"}) {
        QTest::addRow("%s invoice", locale)
            << QString::fromLatin1(locale) << Produce(export_factura) << "7" << true;
        QTest::addRow("%s quotation", locale)
            << QString::fromLatin1(locale) << Produce(export_cotizacion) << "7" << true;
        QTest::addRow("%s collection account", locale)
            << QString::fromLatin1(locale) << Produce(export_CCobro) << "7_01" << false;
    }
}

void TestDocuments::pdfHoldsEveryValue() {
    QFETCH(QString, locale);
    QFETCH(Produce, produce);
    QFETCH(QString, number);
    QFETCH(bool, showsLines);
    DocumentFolder folder;
    // The default locale changes for this case only; cleanup() sets it back.
    QLocale::setDefault(QLocale(locale));
    const DocumentValues v = DocumentSample::fullRecord();
    const DocumentResult result = produce(v);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QString error;
    const QString text = pdfText(pdfOf(result.path), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // One description holds "&", "<" and ">", which the PDF must show exactly as typed.
    QStringList expected{QStringLiteral("N° ") + number,
                         v.clientName,
                         v.clientDocument,
                         v.clientPhone,
                         QStringLiteral("COCINA INTEGRAL EN ROBLE"),
                         QStringLiteral("CON 6 PUERTAS & <MANIJAS>"),
                         Dates::toShort(v.date),
                         money(v.total),
                         QStringLiteral("EBANISTERÍA LOS ROBLES"),
                         QStringLiteral("NIT 901.234.567-8 · Responsable de IVA"),
                         QStringLiteral("Tel. 604 444 5566 · ventas@losrobles.com.co")};
    if (showsLines) {
        for (const DocumentLine& line : v.lines)
            expected << line.description << line.measure << money(line.unitPrice)
                     << money(line.total);
        expected << money(v.labour) << money(v.subtotal) << money(v.iva)
                 << QStringLiteral("IVA 19 %");
    }
    // Only the invoice prints the deposit, the balance and the delivery date.
    if (produce == export_factura)
        expected << money(v.deposit) << money(v.balance) << Dates::toShort(v.deliveryDate);
    for (const QString& wanted : expected)
        QVERIFY2(text.contains(wanted),
                 qPrintable(QStringLiteral("\"%1\" not in: %2").arg(wanted, text)));
}

// A template whose heading the workshop edited in a spreadsheet program prints its own texts.
void TestDocuments::pdfPrintsAnEditedTemplatesTexts() {
    DocumentFolder folder;
    DocumentValues values = DocumentSample::fullRecord();
    values.workshop = {};
    const DocumentResult result = export_factura(values);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QString error;
    const QString text = pdfText(pdfOf(result.path), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(text.contains(QStringLiteral("CARPINTERÍA TARVELO")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("FACTURA DE VENTA")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Art. 774 del Código de Comercio")), qPrintable(text));
}

void TestDocuments::manyLinesGoOnToASecondPage() {
    DocumentFolder folder;
    const DocumentValues v = DocumentSample::fullRecord(60);
    const DocumentResult result = export_factura(v);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QString error;
    // The extra arguments limit pdfText to one page: first page, then last page.
    const QString first = pdfText(pdfOf(result.path), &error, {"-f", "1", "-l", "1"});
    const QString second = pdfText(pdfOf(result.path), &error, {"-f", "2", "-l", "2"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(first.contains(QStringLiteral("TABLERO RH 1 MELAMINA")));
    QVERIFY(!first.contains(QStringLiteral("TABLERO RH 60 MELAMINA")));
    QVERIFY2(second.contains(QStringLiteral("TABLERO RH 60 MELAMINA")), qPrintable(second));
    // The table's heading comes again on the page it goes on to, and every page counts.
    QVERIFY(second.contains(QStringLiteral("Valor unitario")));
    QVERIFY2(second.contains(QStringLiteral("Página 2 de")), qPrintable(second));
    // The whole text must still hold every description, so no line is lost at the page break.
    const QString all = pdfText(pdfOf(result.path), &error);
    for (const DocumentLine& line : v.lines)
        QVERIFY2(all.contains(line.description), qPrintable(line.description));
}

// A PDF that cannot be written is reported as a workbook that cannot be, and what stood under
// its name is left alone.
void TestDocuments::unwritablePdfIsReported() {
    DocumentFolder folder;
    const QString blocked =
        QDir(ProgramFolder::file(kInvoiceFolder)).filePath(QStringLiteral("FACTURA_7.pdf"));
    QVERIFY(QDir().mkpath(blocked));
    const DocumentResult result = export_factura(DocumentSample::fullRecord());
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(QStringLiteral("FACTURA_7.pdf")), qPrintable(result.error));
    QVERIFY(QFileInfo(blocked).isDir());
}

void TestDocuments::detailsAreStoredAndShownAgain() {
    TestProgram program;
    {
        Admin_Workshop form;
        QVERIFY(field(form, "TxtName")->text().isEmpty());
        const WorkshopDetails w = DocumentSample::workshop();
        field(form, "TxtName")->setText(w.name);
        field(form, "TxtNit")->setText(w.nit);
        field(form, "TxtAddress")->setText(w.address);
        field(form, "TxtCity")->setText(w.city);
        field(form, "TxtPhone")->setText(w.phone);
        field(form, "TxtEmail")->setText(w.email);
        field(form, "TxtTaxRegime")->setText(w.taxRegime);
        field(form, "TxtPaymentTerms")->setText(w.paymentTerms);
        save(form);
        QCOMPARE(strip(form)->text(), Admin_Workshop::kSaved);
    }
    QCOMPARE(C_Workshop().SearchWorkshop().value_or(WorkshopDetails{}), DocumentSample::workshop());
    // Saving updates the single details row rather than adding another.
    QCOMPARE(program.value(QStringLiteral("SELECT COUNT(*) FROM Workshop_Details")).toInt(), 1);
    Admin_Workshop again;
    QCOMPARE(field(again, "TxtCity")->text(), QStringLiteral("Medellín"));
    QCOMPARE(field(again, "TxtPaymentTerms")->text(), DocumentSample::workshop().paymentTerms);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestDocuments::logoThatIsNoPictureIsRefused_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal");
    // gif holds an 8×8 image saved as BMP: a real picture, but neither PNG nor JPEG.
    QByteArray gif;
    {
        QBuffer buffer(&gif);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "BMP");
    }
    QTest::newRow("text named png")
        << "logo.png" << QByteArray("not a picture at all") << "debe ser una imagen PNG o JPEG";
    QTest::newRow("another picture format")
        << "logo.bmp" << gif << "debe ser una imagen PNG o JPEG";
    // The explicit length of 24 keeps the embedded zero bytes, where a plain char* constructor
    // would stop at the first one.
    QTest::newRow("broken png") << "logo.png"
                                << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0", 24)
                                << "dañada";
    // The too-large and missing rows have empty content: the first builds its own file in the test
    // body, and the second's path is never created.
    QTest::newRow("too large") << "big.png" << QByteArray() << "hasta 2 MB";
    QTest::newRow("missing") << "" << QByteArray() << "No se encontró";
}

void TestDocuments::logoThatIsNoPictureIsRefused() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    TestProgram program;
    QTemporaryDir outside;
    QString path = outside.filePath(fileName.isEmpty() ? QStringLiteral("gone.png") : fileName);
    if (QTest::currentDataTag() == QByteArray("too large")) {
        QImage noise(1500, 1500, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y,
                               qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
        QVERIFY(noise.save(path, "PNG", 100));
        QVERIFY(QFileInfo(path).size() > WorkshopLogo::kMaxBytes);
    } else if (!fileName.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Admin_Workshop form;
    field(form, "TxtName")->setText(QStringLiteral("EBANISTERÍA LOS ROBLES"));
    field(form, "TxtLogo")->setText(path);
    save(form);

    // A refusal shows up in three places: the strip's refusal colour, its message and the logo
    // field's background.
    QCOMPARE(HelpLabels::textColor(strip(form)), HelpLabels::kRefusal);
    QVERIFY2(strip(form)->text().contains(refusal), qPrintable(strip(form)->text()));
    QCOMPARE(Fields::background(field(form, "TxtLogo")), Fields::kEmptyDark);
    // Nothing was stored, and nothing was copied into the program folder.
    QCOMPARE(C_Workshop().SearchWorkshop().value_or(WorkshopDetails{}).name, QString());
    QVERIFY(QDir(program.folder()).entryList({"logo.*"}).isEmpty());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestDocuments::logoIsKeptInTheProgramFolder() {
    TestProgram program;
    QTemporaryDir outside;
    const QString source = outside.filePath(QStringLiteral("marca.jpeg"));
    QImage picture(300, 120, QImage::Format_RGB32);
    picture.fill(QColor(0x5B, 0x3A, 0x1E));
    QVERIFY(picture.save(source, "JPEG"));
    // The chooser is replaced so the button returns this path without opening a dialog. The
    // previous chooser is kept so it can be put back.
    const auto previous = Admin_Workshop::setLogoChooser([source](QWidget*) { return source; });
    {
        Admin_Workshop form;
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BtnLogo")), Qt::LeftButton);
        // The field shows the chosen path with native separators; after the save it shows the
        // stored name instead.
        QCOMPARE(field(form, "TxtLogo")->text(), QDir::toNativeSeparators(source));
        save(form);
        QCOMPARE(strip(form)->text(), Admin_Workshop::kSaved);
        // The picture is stored as "logo.jpg" even though the source is named ".jpeg".
        QCOMPARE(field(form, "TxtLogo")->text(), QStringLiteral("logo.jpg"));
    }
    Admin_Workshop::setLogoChooser(previous);
    QCOMPARE(C_Workshop().SearchWorkshop()->logo, QStringLiteral("logo.jpg"));
    QVERIFY(QFileInfo(QDir(program.folder()).filePath("logo.jpg")).isFile());
    // The kept picture is what the documents print, even once the original is gone.
    QVERIFY(QFile::remove(source));
    // Deleting the source proves the picture is read from the copy in the program folder.
    QVERIFY(!WorkshopLogo::picture(QStringLiteral("logo.jpg")).isNull());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestDocuments::malformedEmailIsRefused() {
    TestProgram program;
    Admin_Workshop form;
    field(form, "TxtName")->setText(QStringLiteral("EBANISTERÍA LOS ROBLES"));
    // An address with no "@" must be refused with kBadEmail, and nothing is stored.
    field(form, "TxtEmail")->setText(QStringLiteral("ventas.losrobles.com"));
    save(form);
    QCOMPARE(strip(form)->text(), Admin_Workshop::kBadEmail);
    QCOMPARE(C_Workshop().SearchWorkshop().value_or(WorkshopDetails{}).name, QString());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// A manager, who may change the billing values, finds "Datos del Taller" beside them.
void TestDocuments::openedFromTheMainWindowMenu() {
    TestProgram program;
    // The details row with Id 1 is written straight to the database, so the screen has a city to
    // show when it opens.
    QVERIFY(
        program.exec(QStringLiteral("UPDATE Workshop_Details SET Name = ?, City = ? WHERE Id = 1"),
                     {QStringLiteral("EBANISTERÍA LOS ROBLES"), QStringLiteral("Medellín")}));
    program.addUser(QStringLiteral("GERENTE"), QStringLiteral("clave"), 3);
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));
    QVERIFY(main);
    // The window is given a fixed size and the test waits until it is exposed, so the menu exists
    // and any screenshot has a known size.
    main->resize(1366, 768);
    QVERIFY(QTest::qWaitForWindowExposed(main));

    auto* command = main->findChild<QAction*>(QStringLiteral("WorkshopDetails"));
    QVERIFY(command);
    QVERIFY(command->isEnabled());
    QCOMPARE(command->text(), QStringLiteral("&Datos del Taller"));
    command->trigger();
    // openScreen returns the form that the action opened, and its parent must be an MDI subwindow
    // titled after the screen.
    QWidget* form = main->openScreen(QStringLiteral("Admin_Workshop"));
    QVERIFY(form);
    auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Datos del Taller"));
    QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("BtnCreate"))->text(),
             QStringLiteral("ACTUALIZAR"));
    QCOMPARE(field(*form, "TxtCity")->text(), QStringLiteral("Medellín"));
    // A screenshot is saved only when TARVELO_SCREENSHOTS names a folder.
    const QString shots = qEnvironmentVariable("TARVELO_SCREENSHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QVERIFY(main->grab().save(QDir(shots).filePath(QStringLiteral("workshop_details.png"))));
    }
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BtnExit")), Qt::LeftButton);
    // Closing may finish in the event loop, so QTRY_VERIFY retries until openScreen no longer
    // finds the screen.
    QTRY_VERIFY(!main->openScreen(QStringLiteral("Admin_Workshop")));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
