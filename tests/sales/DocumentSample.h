#pragma once

// What the document tests and the document benchmark share: a full record and the generated
// templates copied into a program folder. TARVELO_TEMPLATE_DIR is the build's program folder.
#include "WorkbookDocuments.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace DocumentSample {

// Copies the three templates into `folder`; the name of the first one missing, else empty.
inline QString copyTemplates(const QString& folder) {
    using namespace Documents;
    for (const QString& name : {kInvoiceTemplate, kCollectionTemplate, kQuotationTemplate}) {
        if (!QFile::copy(QStringLiteral(TARVELO_TEMPLATE_DIR "/") + name,
                         QDir(folder).filePath(name)))
            return name;
    }
    return {};
}

// Every value filled, with the characters a spreadsheet file must escape, a document number
// that reads as a number in one locale and as a text in another, and a phone with a leading
// zero.
inline Documents::DocumentValues record() {
    Documents::DocumentValues v;
    v.number = 7;
    v.date = QDate(2024, 3, 15);
    v.deliveryDate = QDate(2024, 3, 25);
    v.clientName = QStringLiteral("CARLOS O'BRIEN PÉREZ");
    v.clientDocument = QStringLiteral("1.020.304");
    v.clientAddress = QStringLiteral("CALLE 10 # 5-20 SUR");
    v.clientPhone = QStringLiteral("0312345678");
    v.description = QStringLiteral("COCINA INTEGRAL EN ROBLE\nCON 6 PUERTAS & <MANIJAS>");
    v.subtotal = 1234567;
    v.iva = 234568;
    v.total = 1469135;
    v.deposit = 700000;
    v.balance = 769135;
    v.days = 10;
    v.requiresIva = true;
    return v;
}

// A workshop with every detail given.
inline WorkshopDetails workshop() {
    WorkshopDetails w;
    w.name = QStringLiteral("EBANISTERÍA LOS ROBLES");
    w.nit = QStringLiteral("901.234.567-8");
    w.address = QStringLiteral("Carrera 15 # 80-12");
    w.city = QStringLiteral("Medellín");
    w.phone = QStringLiteral("604 444 5566");
    w.email = QStringLiteral("ventas@losrobles.com.co");
    w.taxRegime = QStringLiteral("Responsable de IVA");
    w.paymentTerms = QStringLiteral("Pago: 60% de anticipo y el saldo a la entrega.");
    return w;
}

// The record with its material lines, the labour that completes the subtotal, the IVA rate and
// the workshop: what a stored invoice gives its documents.
inline Documents::DocumentValues fullRecord(int lineCount = 3) {
    Documents::DocumentValues v = record();
    qint64 materials = 0;
    for (int i = 0; i < lineCount; ++i) {
        Documents::DocumentLine line;
        line.description = QStringLiteral("TABLERO RH %1 MELAMINA").arg(i + 1);
        line.measure = QStringLiteral("2,44 x 1,83 m");
        line.quantity = i % 3 + 1;
        line.unitPrice = 98765 + i;
        line.total = line.quantity * line.unitPrice;
        materials += line.total;
        v.lines.append(line);
    }
    v.materials = materials;
    v.labour = std::max<qint64>(0, v.subtotal - materials);
    v.ivaRate = Amounts::Decimal{19, 0};
    v.workshop = workshop();
    return v;
}

// What pdftotext reads from a PDF, every run of blanks and line breaks made one blank; a note
// in `error` when the tool cannot run.
inline QString pdfText(const QString& path, QString* error, const QStringList& pages = {}) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), pages + QStringList{path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        *error = QStringLiteral("pdftotext: %1 %2")
                     .arg(tool.errorString(), QString::fromLocal8Bit(tool.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).simplified();
}

} // namespace DocumentSample
