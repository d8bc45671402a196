#pragma once

#include "C_Profitability.h"
#include "WorkbookDocuments.h"

#include <functional>

// The three profitability views written to one workbook, a sheet each ("Proyectos", "Meses",
// "Materiales"), in the program folder's INFORMES folder. Amounts are numbers the spreadsheet
// can add up; the jobs sheet ends with a row of totals.
namespace ProfitabilityWorkbook {

inline const QString kFolder = QStringLiteral("INFORMES");
inline const QString kJobsSheet = QStringLiteral("Proyectos");
inline const QString kMonthsSheet = QStringLiteral("Meses");
inline const QString kMaterialsSheet = QStringLiteral("Materiales");
inline const QString kTotal = QStringLiteral("TOTAL");

// RENTABILIDAD_<from>_<to>.XLSX, the days as yyyyMMdd.
QString fileName(const QDate& from, const QDate& to);

// A margin in tenths of a percent as the locale writes it with its one decimal ("9,5").
QString marginText(qint64 tenths, const QLocale& locale);

// How far a write got: steps done of the total (a row each, then the saving of the file).
using Progress = std::function<void(qint64 done, qint64 total)>;

// Touches no widget and no database: it may run on a worker thread.
Documents::DocumentResult write(const C_Profitability::Report& report,
                                const Progress& progress = {});

} // namespace ProfitabilityWorkbook
