#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// The three billing values (IVA percentage, labour factor, profit factor) in row 1 of
// TC_OperatingValues. They are stored as decimal texts with a point as the decimal separator
// whatever the locale, and read back as exact decimals (Amounts::decimal).
class C_OperativeVal {
public:
    // One row: Id, IVA, Winner, Labor.
    std::optional<RecordArray> SearchValuesOperatives() const;

    // Stores the three texts in row 1 (the row is written anew if it went missing);
    // "OK" or empty after a report.
    QString Update_AmdValues(const QString& iva, const QString& labor, const QString& Winner) const;

    // A typed value as it is stored: digits with at most one decimal separator, a point or a
    // comma (natural in Spanish locales), written back with a point ("0,85" -> "0.85").
    // nullopt for anything the pricing cannot read exactly: words, signs, grouping, more than
    // Amounts::kIntegerDigits digits before the separator or Amounts::kDecimals after it.
    static std::optional<QString> storedForm(const QString& typed);
};
