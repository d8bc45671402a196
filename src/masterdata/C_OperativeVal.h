#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// The three billing values (IVA percentage, labour factor, profit factor) in row 1 of
// TC_OperatingValues. They are stored as the texts the user typed, with a point as the
// decimal separator whatever the locale.
class C_OperativeVal {
public:
    // One row: Id, IVA, Winner, Labor.
    std::optional<RecordArray> SearchValuesOperatives() const;

    // Stores the three texts in row 1 (the row is written anew if it went missing);
    // "OK" or empty after a report.
    QString Update_AmdValues(const QString& iva, const QString& labor, const QString& Winner) const;

    // A stored value as a number, read with a point as the decimal separator.
    static std::optional<double> number(const QString& stored);
};
