/*
 * Builds one fixed InvoiceDraft field by field, for the save benchmarks to store again and again.
 * Only the deposit is derived from the draft itself, so it is set last.
 */
#pragma once

// The invoice the save benchmarks store: fifteen lines, a client with an apostrophe and
// accents, totals worked out as the screen works them out.
#include "InvoiceDraft.h"

namespace Bench {

constexpr int kSampleLines = 15;

inline InvoiceDraft sampleInvoice() {
    InvoiceDraft draft;
    draft.kind = QStringLiteral("Factura");
    draft.client = {1,
                    QStringLiteral("CARLOS O'BRIEN PÉREZ"),
                    QStringLiteral("CÉDULA DE CIUDADANÍA"),
                    QStringLiteral("1020304050"),
                    QStringLiteral("CALLE 10 # 5-20 SUR"),
                    QStringLiteral("3101234567"),
                    QStringLiteral("CARLOS@CORREO.COM"),
                    QString()};
    draft.description = QStringLiteral("COCINA INTEGRAL EN ROBLE CON 6 PUERTAS");
    draft.date = QDate::currentDate();
    draft.daysText = QStringLiteral("10");
    draft.days = 10;
    // The delivery date adds the same 10 days that daysText and days hold, so the three stay in
    // step.
    draft.deliveryDate = draft.date.addDays(10);
    for (int i = 0; i < kSampleLines; ++i) {
        // Prices grow by 1000 per line and quantities cycle 1 to 4. For example, i = 0 gives 1333
        // × 1 = 1333, and i = 5 gives 6333 × 2 = 12666.
        const qint64 price = 1000 * (i + 1) + 333;
        const qint64 quantity = i % 4 + 1;
        draft.lines.append({QStringLiteral("LAMINA TRIPLEX %1").arg(i + 1),
                            QStringLiteral("9 MM 1.22 X 2.44 M"), price, quantity,
                            price * quantity});
    }
    draft.values = {*Amounts::decimal(QStringLiteral("19")),
                    *Amounts::decimal(QStringLiteral("0.3")),
                    *Amounts::decimal(QStringLiteral("0.8"))};
    draft.requiresIva = true;
    // totals() works from the lines, values and requiresIva set above, so the deposit must be
    // taken after them.
    draft.deposit = draft.totals()->suggestedDeposit;
    return draft;
}

} // namespace Bench
