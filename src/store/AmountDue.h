#pragma once

#include <QString>

// What an invoice still owes: its total less its deposit less its payments. Every statement
// that shows, sums or filters by it writes it through here, so the list of amounts due, a
// payment's check, the receipt, the statement and the client history agree, and a query's
// condition is written exactly as the partial index Project_Due's (SQLite uses a partial index
// only for a condition it finds written the same way).
namespace AmountDue {

// The amount due of a row of Project (`project`: "Project.", or "" inside the index's own
// definition), once `paid` is what its payments add up to (an expression never NULL).
inline QString after(const QString& paid, const QString& project = QStringLiteral("Project.")) {
    return QStringLiteral("coalesce(%1VR_Total, 0) - coalesce(%1VR_Abono, 0) - ").arg(project) +
           paid;
}

// The amount due with what its payments add up to as kept on the invoice (Project.Paid,
// written in each payment's transaction).
inline QString kept(const QString& project = QStringLiteral("Project.")) {
    return after(project + QStringLiteral("Paid"), project);
}

// An invoice that still owes something: the condition of the partial index Project_Due.
inline QString owing(const QString& project = QStringLiteral("Project.")) {
    return QStringLiteral("%1CampoType_Operator = 'Factura' AND ").arg(project) + kept(project) +
           QStringLiteral(" > 0");
}

// Sets Project.Paid of every invoice with payments to their sum.
inline QString paidFromPayments() {
    return QStringLiteral("UPDATE Project SET Paid = (SELECT sum(Payment.Amount) FROM Payment"
                          " WHERE Payment.Id_Project = Project.Id)"
                          " WHERE Project.Id IN (SELECT Payment.Id_Project FROM Payment)");
}

} // namespace AmountDue
