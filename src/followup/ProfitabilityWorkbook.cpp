/*
 * Turns a profitability report into an XLSX workbook with three sheets (jobs, months and
 * materials) and saves it through Documents::save. The book is created with all three sheets. Each
 * sheet is then selected in turn and gets its titles in row 1. It is filled from row 2 by a fresh
 * RowWriter per row, so every row starts again at the first column. A failure to create or select
 * a sheet returns at once with the book's error, and nothing is saved. Progress counts one step
 * per written row and a last one after the save.
 */
#include "ProfitabilityWorkbook.h"

#include "XlsxWorkbook.h"

#include <cmath>

namespace ProfitabilityWorkbook {
namespace {

// Writes one row from column A on; each value is a number, a date or a text.
class RowWriter {
public:
    // Holds the book by reference, so the book must outlive the writer. m_column starts at 0 and
    // next() pre-increments it, so the first cell written is column 1.
    RowWriter(XlsxWorkbook& book, int row)
        : m_book(book)
        , m_row(row) {}

    RowWriter& text(const QString& value) {
        m_book.setText(next(), value);
        return *this;
    }
    // A whole number, an amount or a count, written digit for digit.
    RowWriter& whole(qint64 value) {
        m_book.setInteger(next(), value);
        return *this;
    }
    RowWriter& date(const QDate& value) {
        m_book.setDate(next(), value);
        return *this;
    }
    RowWriter& skip() {
        ++m_column;
        return *this;
    }
    // A margin that cannot be worked out (no subtotal) leaves its cell empty.
    RowWriter& margin(const std::optional<qint64>& tenths) {
        if (!tenths)
            return skip();
        // The margin is handed over as its whole count of tenths together with 1 decimal place,
        // and is not converted to a floating value here.
        m_book.setDecimal(next(), *tenths, 1);
        return *this;
    }
    // Writes six cells in a fixed order: invoiced materials, real materials, labour, profit, real
    // profit, then the real margin. Job, month and totals rows all use this order, so their amount
    // columns line up.
    RowWriter& amounts(const C_Profitability::Amounts& a) {
        whole(a.invoicedMaterials).whole(a.realMaterials);
        whole(a.labour).whole(a.profit).whole(a.realProfit());
        return margin(a.realMarginTenths());
    }

private:
    QString next() { return XlsxWorkbook::cellName(++m_column, m_row); }

    XlsxWorkbook& m_book;
    int m_row;
    int m_column = 0;
};

// Writes the titles across row 1; every sheet's data rows start at row 2 below them.
void headers(XlsxWorkbook& book, const QStringList& columns) {
    RowWriter row(book, 1);
    for (const QString& column : columns)
        row.text(column);
}

} // namespace

QString fileName(const QDate& from, const QDate& to) {
    return QStringLiteral("RENTABILIDAD_%1_%2.XLSX")
        .arg(from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")));
}

// Splits the magnitude into its whole part and last digit and puts the sign in front. For example,
// -95 gives the locale's minus sign, "9", its decimal point and "5". Because the sign is added
// separately, -5 still shows as minus, "0" and "5".
QString marginText(qint64 tenths, const QLocale& locale) {
    const qint64 size = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? locale.negativeSign() : QString()) + locale.toString(size / 10) +
           locale.decimalPoint() + QString::number(size % 10);
}

Documents::DocumentResult write(const C_Profitability::Report& report, const Progress& progress) {
    // Counts one step per job, month and material row plus one for the save. For example, 4 jobs,
    // 3 months and 10 materials give 18. The totals row takes no step.
    const qint64 total = report.jobs.size() + report.months.size() + report.materials.size() + 1;
    qint64 done = 0;
    const auto step = [&] {
        if (progress)
            progress(++done, total);
    };
    XlsxWorkbook book;
    Documents::DocumentResult failed;
    if (!book.create({kJobsSheet, kMonthsSheet, kMaterialsSheet}) ||
        !book.selectSheet(kJobsSheet)) {
        failed.error = book.errorString();
        return failed;
    }
    headers(book, C_Profitability::jobColumns());
    int row = 2;
    for (const C_Profitability::Job& job : report.jobs) {
        RowWriter(book, row++)
            .whole(job.Id_Operator)
            .text(job.client)
            .date(job.date)
            .amounts(job.amounts);
        step();
    }
    // Job rows put three cells (number, client, date) before their amounts. TOTAL plus two skipped
    // cells gives the totals row the same offset, so its sums sit under the job amounts.
    RowWriter(book, row).text(kTotal).skip().skip().amounts(report.totals);

    if (!book.selectSheet(kMonthsSheet)) {
        failed.error = book.errorString();
        return failed;
    }
    headers(book, C_Profitability::monthColumns());
    row = 2;
    for (const C_Profitability::Month& month : report.months) {
        RowWriter(book, row++)
            .text(month.month.toString(QStringLiteral("yyyy-MM")))
            .whole(month.jobs)
            .amounts(month.amounts);
        step();
    }

    if (!book.selectSheet(kMaterialsSheet)) {
        failed.error = book.errorString();
        return failed;
    }
    headers(book, C_Profitability::materialColumns());
    row = 2;
    for (const C_Profitability::Material& material : report.materials) {
        RowWriter(book, row++)
            .text(material.description)
            .text(material.measure)
            .whole(material.lines)
            .whole(material.invoiced)
            .whole(material.real)
            .whole(material.averageDifference());
        step();
    }
    // The last step is reported after save returns, whether or not it succeeded; its result, error
    // included, is returned unchanged.
    Documents::DocumentResult result =
        Documents::save(book, kFolder, fileName(report.from, report.to));
    step();
    return result;
}

} // namespace ProfitabilityWorkbook
