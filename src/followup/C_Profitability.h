#pragma once

#include "Database.h"
#include "Messages.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// What the closed invoices really earned: the profit they were priced with against the
// profit left once the providers' invoices are known. A closed invoice is a "Factura" in
// state "Cancelado"; its day is its CreateDate. A line's real value is what the
// reconciliation stored as the provider's invoice for it; a line without one counts at its
// invoiced value, so an unknown cost never shows as a gain.
//
// The report reads its views in one read transaction, so they agree with each other whatever
// another counter commits meanwhile. Finding nothing is an empty view, not a failure. A
// failure is reported by the store and answers nullopt. Amounts are whole units in 64 bits.
class C_Profitability {
public:
    // The amounts every view sums: what was priced and what the materials really cost.
    struct Amounts {
        qint64 invoicedMaterials = 0; // VR_Inputs
        qint64 realMaterials = 0;     // the lines' real values
        qint64 labour = 0;            // VR_Labor
        qint64 profit = 0;            // VR_Winner, the profit as priced
        qint64 subtotal = 0;          // VR_Subtotal

        // The priced profit plus what the materials cost less (or minus what they cost more)
        // than invoiced.
        qint64 realProfit() const { return profit + invoicedMaterials - realMaterials; }
        // The real profit as a percentage of the subtotal in tenths of a percent (95 is 9.5 %),
        // rounded once half to even; none for a subtotal of 0 or less.
        std::optional<qint64> realMarginTenths() const;
        void add(const Amounts& other);
    };

    struct Job {
        qint64 Id_Operator = 0; // the invoice number
        QString client;         // C_Project::kMissingClient when the client row is gone
        QDate date;
        Amounts amounts;
    };

    struct Month {
        QDate month; // its first day
        qint64 jobs = 0;
        Amounts amounts;
    };

    // One material in one measure, over its reconciled lines.
    struct Material {
        QString description;
        QString measure;
        qint64 lines = 0;
        qint64 invoiced = 0;
        qint64 real = 0;
        // (invoiced - real) / lines, rounded half to even: below 0 when the material cost
        // more than it was invoiced at.
        qint64 averageDifference() const;
    };

    struct Report {
        QDate from;
        QDate to;
        QVector<Job> jobs;
        QVector<Month> months;
        QVector<Material> materials;
        Amounts totals; // over every job
        bool isEmpty() const { return jobs.isEmpty(); }
    };

    // The closed invoices dated from `from` to `to`, both included, by date and number; each
    // invoice's lines are summed once.
    std::optional<QVector<Job>> Charge_Jobs(const QDate& from, const QDate& to) const;
    // The select of those jobs, in that order.
    static Db::Statement jobsStatement(const QDate& from, const QDate& to);
    // The same summed per calendar month, oldest first; months without a job are left out.
    std::optional<QVector<Month>> Charge_Months(const QDate& from, const QDate& to) const;
    // Where the materials' sums come from: the sums the database keeps per month and material
    // (the whole months of the range; the days before and after them from their lines), or
    // every line of the range. Both give the same view.
    enum class MaterialsFrom { KeptSums, Lines };
    // The reconciled lines of the same invoices per description and measure (texts that differ
    // only in case are one material, shown with the least of its texts), the materials that fell
    // shortest (lowest average difference) first.
    std::optional<QVector<Material>>
    Charge_Materials(const QDate& from, const QDate& to,
                     MaterialsFrom source = MaterialsFrom::KeptSums) const;

    // The three views and the totals from one snapshot of the database; nullopt when any of
    // them failed. `afterJobs`, when given, runs between the reading of the jobs and of the
    // materials with the report so far (its jobs, months and totals; no materials yet), when the
    // jobs were read: a screen shows them meanwhile. With `heldBoxes`, a failure's box is put
    // there instead of shown, for a report read on a worker thread.
    std::optional<Report>
    Charge_Report(const QDate& from, const QDate& to,
                  const std::function<void(const Report& jobsSoFar)>& afterJobs = {},
                  QList<Messages::Box>* heldBoxes = nullptr) const;

    // The jobs summed per calendar month, oldest first.
    static QVector<Month> monthsOf(const QVector<Job>& jobs);

    // The columns of each view, as the screen and the exported workbook title them.
    static QStringList jobColumns();
    static QStringList monthColumns();
    static QStringList materialColumns();
};
