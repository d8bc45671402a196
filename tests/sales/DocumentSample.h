#pragma once

// What the document tests and the document benchmark share: a full record and the generated
// templates copied into a program folder. TARVELO_TEMPLATE_DIR is the build's program folder.
#include "SaleDocuments.h"

#include <QDir>
#include <QFile>

namespace DocumentSample {

// Copies the three templates into `folder`; the name of the first one missing, else empty.
inline QString copyTemplates(const QString& folder) {
    using namespace SaleDocuments;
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
inline SaleDocuments::DocumentValues record() {
    SaleDocuments::DocumentValues v;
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

} // namespace DocumentSample
