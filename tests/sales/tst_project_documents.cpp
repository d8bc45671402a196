/*
 * Verifies that a stored quotation or invoice can be turned back into the same documents. Each
 * data row saves a draft through `InvoiceSave::store` and writes its documents, then reads every
 * document's workbook cells and PDF text into a `Written`. It then loads the project with
 * `ProjectDocuments::load`, compares the loaded values to those of the save, rewrites the
 * documents with `writeProject`, and compares them again. The helpers turn a document into text
 * keyed by cell, and the two `differences` overloads name what differs so a failure points at the
 * cell or field. `refusals` checks the messages `load` gives for projects it cannot make documents
 * for.
 */
#include "C_OperativeVal.h"
#include "C_Workshop.h"
#include "DocumentSample.h"
#include "InvoiceDraft.h"
#include "ProjectDocuments.h"
#include "TestProgram.h"
#include "XlsxCells.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Documents;

namespace {

// What a document holds, cell by cell as text with its kind, and its PDF's text.
struct Written {
    // Keyed by cell reference, each value is the cell's kind prefix followed by its content, as
    // built by `describe`.
    QMap<QString, QString> cells;
    QString pdf;
};

// The prefix makes equal text under different kinds count as a difference. Numbers are printed
// with no decimals, so they are compared after rounding to whole units. Any other kind yields an
// empty string, which compares equal to a missing cell.
QString describe(const XlsxCells::Cell& c) {
    switch (c.kind) {
    case XlsxCells::Kind::Number:
        return QStringLiteral("n:") + QString::number(c.number, 'f', 0);
    case XlsxCells::Kind::Date:
        return QStringLiteral("d:") + c.date.toString(Qt::ISODate);
    case XlsxCells::Kind::Text:
        return QStringLiteral("t:") + c.text;
    case XlsxCells::Kind::Formula:
        return QStringLiteral("f:") + c.text;
    default:
        return {};
    }
}

// Problems are only warned about. A workbook that cannot be read yields no cells, which the caller
// catches by checking that the cells are non-empty.
Written read(DocumentKind kind, qint64 number) {
    Written out;
    const XlsxCells book(workbookPath(kind, number), kSheet);
    if (!book.isValid())
        qWarning("%s", qPrintable(book.error()));
    for (const QString& ref : book.references())
        out.cells.insert(ref, describe(book.cell(ref)));
    QString error;
    out.pdf = DocumentSample::pdfText(pdfPath(kind, number), &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return out;
}

// The cells that differ between two writings, as "ref: before | after".
QStringList differences(const Written& before, const Written& after) {
    QStringList out;
    // The union of both key sets is used, so a cell present on one side only shows an empty value
    // on the other.
    QStringList refs = before.cells.keys() + after.cells.keys();
    refs.removeDuplicates();
    for (const QString& ref : refs) {
        if (before.cells.value(ref) != after.cells.value(ref))
            out << ref + QStringLiteral(": ") + before.cells.value(ref) + QStringLiteral(" | ") +
                       after.cells.value(ref);
    }
    return out;
}

// The fields of the values that differ.
QStringList differences(const DocumentValues& a, const DocumentValues& b) {
    QStringList out;
    auto check = [&out](const char* name, bool same) {
        if (!same)
            out << QString::fromLatin1(name);
    };
    check("kind", a.kind == b.kind);
    check("number", a.number == b.number);
    check("date", a.date == b.date);
    check("deliveryDate", a.deliveryDate == b.deliveryDate);
    check("client", a.clientName == b.clientName && a.clientDocument == b.clientDocument &&
                        a.clientAddress == b.clientAddress && a.clientPhone == b.clientPhone);
    check("description", a.description == b.description);
    bool sameLines = a.lines.size() == b.lines.size();
    // Lines are compared pairwise in order. The loop stops at the first differing pair, and the
    // whole group is reported as "lines".
    for (int i = 0; sameLines && i < a.lines.size(); ++i) {
        const DocumentLine& x = a.lines[i];
        const DocumentLine& y = b.lines[i];
        sameLines = x.description == y.description && x.measure == y.measure &&
                    x.quantity == y.quantity && x.unitPrice == y.unitPrice && x.total == y.total;
    }
    check("lines", sameLines);
    check("amounts", a.materials == b.materials && a.labour == b.labour &&
                         a.subtotal == b.subtotal && a.iva == b.iva && a.total == b.total &&
                         a.deposit == b.deposit && a.balance == b.balance);
    check("ivaRate", a.ivaRate == b.ivaRate);
    check("days", a.days == b.days);
    check("requiresIva", a.requiresIva == b.requiresIva);
    check("workshop", a.workshop == b.workshop);
    return out;
}

} // namespace

// A stored quotation or invoice read back from its rows gives the values its save gave the
// documents, and so the same documents, cell for cell and in the PDF's text.
class TestProjectDocuments : public QObject {
    Q_OBJECT
private slots:
    void writtenAgainAsAtTheSave_data();
    void writtenAgainAsAtTheSave();
    void refusals();
};

void TestProjectDocuments::writtenAgainAsAtTheSave_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("requiresIva");
    QTest::addColumn<QString>("ivaAfterSave"); // the billing IVA changed after the save; or empty
    QTest::addColumn<QString>("locale");
    QTest::newRow("invoice with IVA") << "Factura" << true << ""
                                      << "es_CO";
    QTest::newRow("invoice without IVA") << "Factura" << false << ""
                                         << "es_CO";
    // The kind string carries an accent, so it must survive storage and loading unchanged.
    QTest::newRow("quotation with IVA") << "Cotización" << true << ""
                                        << "es_CO";
    // Under en_US, reloading must reproduce the documents exactly as they were written under that
    // locale.
    QTest::newRow("quotation, en_US") << "Cotización" << false << ""
                                      << "en_US";
    QTest::newRow("invoice, IVA changed since") << "Factura" << true << "16"
                                                << "es_CO";
}

void TestProjectDocuments::writtenAgainAsAtTheSave() {
    QFETCH(QString, kind);
    QFETCH(bool, requiresIva);
    QFETCH(QString, ivaAfterSave);
    QFETCH(QString, locale);
    TestProgram program;
    // This sets the process-wide default locale used by the writing and reading that follow. Each
    // row sets its own.
    QLocale::setDefault(QLocale(locale));
    // An empty result is taken as success, here and for `writeDocuments` and `writeProject`.
    QVERIFY(DocumentSample::copyTemplates(program.folder()).isEmpty());
    const qint64 user = program.addUser(QStringLiteral("CAJERO"), QStringLiteral("clave"), 3);
    // The doubled quote stores the name as CARLOS O'BRIEN, the name the draft's client carries.
    QVERIFY(program.exec("INSERT INTO Client (Name, IdDocument, Documents, StreetAddress, Phone, "
                         "Email, Observations, Id_user, CreateDate) VALUES ('CARLOS O''BRIEN', 0, "
                         "'1.020.304', 'CALLE 10 # 5-20 SUR', '0312345678', '', '', 1, "
                         "'2024-01-01')"));
    QCOMPARE(C_Workshop().Update_Workshop(DocumentSample::workshop()), Db::kOk);

    InvoiceDraft draft;
    draft.kind = kind;
    // The client's Id is that of the row just inserted, the highest in the table.
    draft.client = {program.value("SELECT max(Id) FROM Client").toLongLong(),
                    QStringLiteral("CARLOS O'BRIEN"),
                    {},
                    QStringLiteral("1.020.304"),
                    QStringLiteral("CALLE 10 # 5-20 SUR"),
                    QStringLiteral("0312345678"),
                    {},
                    {}};
    // A line break and XML-special characters in the description must round-trip through the
    // database and the documents.
    draft.description = QStringLiteral("COCINA INTEGRAL EN ROBLE\nCON 6 PUERTAS & <MANIJAS>");
    draft.date = QDate::currentDate();
    draft.days = 12;
    draft.deliveryDate = draft.date.addDays(12);
    draft.values = *InvoiceMath::readBillingValues();
    draft.requiresIva = requiresIva;
    // Six lines with quantity i + 1 and price 98,765 + 1,000 × i. The third line (i == 2) has its
    // trailing flag set to deleted, so the loaded values must leave it out just as the save did.
    for (int i = 0; i < 6; ++i) {
        const qint64 quantity = i + 1;
        const qint64 price = 98765 + 1000 * i;
        draft.lines.append({QStringLiteral("TABLERO RH %1 MELAMINA").arg(i + 1),
                            QStringLiteral("2,44 x 1,83 m"), price, quantity, quantity * price,
                            i == 2});
    }
    // Only invoices carry a deposit.
    draft.deposit = draft.isInvoice() ? 500000 : 0;
    const std::optional<C_Project::Saved> saved = InvoiceSave::store(draft, user);
    QVERIFY(saved);
    QVERIFY(InvoiceSave::writeDocuments(draft, saved->Id_Operator).isEmpty());
    // These expected values come from the draft in memory, so comparing them to the loaded values
    // tests the stored rows.
    const DocumentValues atSave = InvoiceSave::documentValues(draft, saved->Id_Operator);
    QVector<Written> first;
    // `first[i]` lines up with `documents[i]` below, because both come from the same
    // `documentsOf(atSave)` call.
    for (DocumentKind document : documentsOf(atSave))
        first << read(document, atSave.number);

    if (!ivaAfterSave.isEmpty())
        QVERIFY(program.exec("UPDATE TC_OperatingValues SET IVA = ? WHERE Id = 1", {ivaAfterSave}));
    QString refusal;
    const std::optional<DocumentValues> loaded = ProjectDocuments::load(saved->Id, &refusal);
    QVERIFY2(loaded, qPrintable(refusal));
    DocumentValues expected = atSave;
    if (!ivaAfterSave.isEmpty())
        expected.ivaRate.reset(); // the rate of the save is no longer known: none is printed
    // Any differing field group is named, so the failure shows which value group did not survive
    // the reload.
    QCOMPARE(differences(*loaded, expected), QStringList());

    // The rewrite goes to the same `workbookPath`/`pdfPath` as the first writing, so each `read`
    // below sees the new files.
    QVERIFY(writeProject(*loaded).isEmpty());
    const QVector<DocumentKind> documents = documentsOf(atSave);
    for (int i = 0; i < documents.size(); ++i) {
        const Written again = read(documents[i], atSave.number);
        QVERIFY(!again.cells.isEmpty());
        QStringList changed = differences(first[i], again);
        // With the rate unknown, the only change in the invoice is cell L24 losing its rate: the
        // save used 19 %. Its PDF is not compared in this case.
        if (!ivaAfterSave.isEmpty() && documents[i] == DocumentKind::Invoice) {
            QCOMPARE(changed, QStringList{QStringLiteral("L24: t:IVA 19 % | t:IVA")});
            continue;
        }
        QCOMPARE(changed, QStringList());
        QVERIFY(!again.pdf.isEmpty());
        QCOMPARE(again.pdf, first[i].pdf);
    }
    // No message box was raised at any step.
    QVERIFY(!program.messages().hasBoxes());
}

void TestProjectDocuments::refusals() {
    TestProgram program;
    // Project 1 is a sale, and project 2 is invoice number 4 whose client 99 was never inserted.
    // No project 3 exists.
    QVERIFY(program.exec("INSERT INTO Project (Id, CampoType_Operator, Id_Operator, Id_Client, "
                         "CreateDate) VALUES (1, 'Venta', 1, 1, '2026-01-01'), "
                         "(2, 'Factura', 4, 99, '2026-01-01')"));
    QString refusal;
    QVERIFY(!ProjectDocuments::load(1, &refusal));
    QCOMPARE(refusal, QStringLiteral("Solo las cotizaciones y las facturas tienen documentos."));
    QVERIFY(!ProjectDocuments::load(2, &refusal));
    // The refusal names the document's kind and its operator number, 4, not the project's Id.
    QCOMPARE(refusal, QStringLiteral("El cliente de la Factura N° 4 ya no está en la base de "
                                     "datos; sin sus datos no se pueden hacer sus documentos."));
    QVERIFY(!ProjectDocuments::load(3, &refusal));
    QCOMPARE(refusal, QStringLiteral("El proyecto ya no está en la base de datos."));
    QVERIFY(!program.messages().hasBoxes());
}

QTEST_MAIN(TestProjectDocuments)
#include "tst_project_documents.moc"
