#pragma once

#include "RecordArray.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// Payments against invoices after their deposit, and what each client still owes. The amount
// due of an invoice is its total less its deposit less its payments. Payments are never changed
// or deleted: a mistake is corrected by a counter-entry ("Anulación"), a negative payment that
// names the payment it cancels. Being paid is apart from the reconciliation state ("inicial" /
// "Cancelado"), which only says whether the materials were reconciled.
class C_Payments {
public:
    // The ways a client pays, and the method of a counter-entry.
    static const QStringList kMethods;
    static const QString kAnnulment;
    // The counter row that numbers the receipts ("Recibo de caja").
    static const QString kReceiptCounter;

    // The refusals, each shown in a warning box; nothing is stored then.
    static const QString kNotAnInvoice;
    static const QString kNotPositive;
    static QString aboveDueText(qint64 due);
    static const QString kBadMethod;
    static const QString kBadDate;
    static const QString kReferenceTooLong;
    static const QString kNotAnnullable;

    // A payment as the clerk gives it.
    struct Payment {
        qint64 Id_Project = 0; // the invoice's Project.Id
        QDate date;
        qint64 amount = 0;
        QString method;
        QString reference;
        qint64 Id_User = 0;
    };
    // What a registration stored.
    struct Registered {
        qint64 id = 0;            // Payment.Id
        qint64 receiptNumber = 0; // the receipt's own number
        qint64 dueAfter = 0;      // the invoice's amount due once it is stored
    };

    // Stores a payment: above 0 and at most the amount due of an invoice, with one of the
    // methods and a date from the invoice's day to today. The amount due is read and the payment
    // stored in one write transaction that first takes the next receipt number from its counter
    // row, so two counters paying at once take turns and never together take more than is due.
    // nullopt after a box saying why when it is refused or fails.
    std::optional<Registered> Register_Payment(const Payment& payment) const;
    // Stores the counter-entry of payment `paymentId`: its amount negated, method "Anulación",
    // referring to it; a payment is cancelled once, a counter-entry never. `reason` is the
    // reference.
    std::optional<Registered> Annul_Payment(qint64 paymentId, const QDate& date,
                                            const QString& reason, qint64 Id_User) const;

    // The amount due of one invoice; nullopt when the project is no invoice (or is not there).
    std::optional<qint64> AmountDue(qint64 Id_Project) const;

    // What the clients owe ("Cartera"), read a page at a time. The clients with an invoice
    // that owes something, in the list's order (by name, then Client.Id; a client whose row is
    // gone as "(cliente eliminado)"): Id_Client, how many such invoices.
    std::optional<RecordArray> OwingClients() const;
    // Those of `clients`' invoices that owe something, by client and number: Id_Client, client
    // name, Project.Id, Id_Operator, CreateDate (ISO), VR_Total, VR_Abono, paid, due, and the
    // age of the amount due on `today` (a DueAge bucket).
    std::optional<RecordArray> OwingInvoices(const QVector<qint64>& clients,
                                             const QDate& today) const;
    // The invoices that owe something, summed: one row for each of `clients`, or with none one
    // row for all: Id_Client (0 for all), invoices, total, deposit, paid, due, then the amount
    // due of the invoices at most 30, 60 and 90 days old on `today` (see DueAge::split).
    std::optional<RecordArray> DueTotals(const QVector<qint64>& clients, const QDate& today) const;
    // The clients that owe something with the longest names, longest first: Id_Client, the
    // name's length; at most `most`.
    std::optional<RecordArray> LongestOwingNames(int most) const;
    // One client's invoices, by number: Project.Id, Id_Operator, CreateDate, State_Project,
    // VR_Total, VR_Abono, paid, due.
    std::optional<RecordArray> ClientInvoices(qint64 Id_Client) const;
    // One client's invoices as the client history lists them (C_Project::SearchProjectClient),
    // each with its amount due as one more field.
    std::optional<RecordArray> HistoryInvoices(qint64 Id_Client) const;
    // One invoice's payments in the order stored: Id, PaymentDate, Amount, Method, Reference,
    // Receipt_Number, Id_Annulled, and the receipt number of the counter-entry that cancelled
    // it (none when it stands).
    std::optional<RecordArray> InvoicePayments(qint64 Id_Project) const;

    // Everything a receipt shows, read back from the stored rows.
    struct Receipt {
        qint64 number = 0;
        QDate date;
        qint64 amount = 0;
        QString method;
        QString reference;
        qint64 annulledReceipt = 0; // a counter-entry: the receipt it cancels
        qint64 invoiceNumber = 0;
        qint64 invoiceTotal = 0;
        qint64 dueAfter = 0; // what the invoice still owed once this payment was stored
        QString clientName;
        QString clientDocument;
        QString userNick;
    };
    std::optional<Receipt> ReceiptOf(qint64 paymentId) const;

    // One client's name and document number; nullopt when the client is not there.
    struct Client {
        QString name;
        QString document;
    };
    std::optional<Client> ClientOf(qint64 Id_Client) const;
};

// The age of an amount due, from the invoice's day to `today`: 0 for 0–30 days, 1 for 31–60,
// 2 for 61–90 and 3 for over 90; and the texts of the four.
namespace DueAge {
int bucket(const QDate& invoiceDate, const QDate& today);
QString text(int bucket);
constexpr int kBuckets = 4;
// The amount due of each age from C_Payments::DueTotals' row `row`.
QVector<qint64> split(const RecordArray& totals, qint64 row);
} // namespace DueAge
