/*
 * Registers payments and their counter-entries against invoices, and reads what clients owe. A
 * write goes through storePayment, which bumps the receipt counter, reads the invoice's row and
 * runs a judging callback inside one write transaction. Every read goes through read() on the same
 * connection, and every refusal shows through refuse(). The owing queries share owingRows, which
 * reads through the Project_Due index with AmountDue::owing() as its condition and tags each row
 * with its age. DueAge then names those ages and splits DueTotals' cumulative sums into buckets.
 */
#include "C_Payments.h"

#include "AmountDue.h"
#include "Amounts.h"
#include "C_Connections.h"
#include "C_Project.h"
#include "Database.h"
#include "Dates.h"
#include "Dialect.h"
#include "IdList.h"
#include "Messages.h"
#include "Session.h"
#include "TextLimits.h"

#include <functional>

// Register_Payment accepts only these four, so no clerk's payment can carry kAnnulment, the method
// reserved for counter-entries.
const QStringList C_Payments::kMethods{QStringLiteral("Efectivo"), QStringLiteral("Transferencia"),
                                       QStringLiteral("Tarjeta"), QStringLiteral("Cheque")};
const QString C_Payments::kAnnulment = QStringLiteral("Anulación");
const QString C_Payments::kReceiptCounter = QStringLiteral("Recibo");

const QString C_Payments::kNotAnInvoice =
    QStringLiteral("Solo se registran pagos de una factura; no se guardó nada.");
const QString C_Payments::kNotPositive =
    QStringLiteral("El valor del pago debe ser mayor que cero; no se guardó nada.");
const QString C_Payments::kBadMethod =
    QStringLiteral("Elija la forma de pago: Efectivo, Transferencia, Tarjeta o Cheque.");
const QString C_Payments::kBadDate = QStringLiteral(
    "La fecha del pago debe estar entre la fecha de la factura y hoy; no se guardó nada.");
const QString C_Payments::kReferenceTooLong =
    QStringLiteral("La referencia admite a lo sumo 30 caracteres; no se guardó nada.");
const QString C_Payments::kNotAnnullable =
    QStringLiteral("Ese pago ya fue anulado o es una anulación; no se guardó nada.");

// A due of zero or below shows as a plain "0" rather than a formatted amount.
QString C_Payments::aboveDueText(qint64 due) {
    return QStringLiteral("El pago supera el saldo de la factura (%1); no se guardó nada.")
        .arg(due > 0 ? Amounts::display(due) : QStringLiteral("0"));
}

namespace {

QString data() {
    return C_Connections().StringConnect_Access();
}

const QString kNoRow = QStringLiteral("No hay datos para mostrar.");

// An invoice's amount due, as kept with its payments' sum on its row of Project.
const QString kDue = AmountDue::kept();

void refuse(const QString& text) {
    Messages::show(text, Messages::Icon::Warning, Messages::Buttons::Ok, QStringLiteral("Error"));
}

std::optional<RecordArray> read(const QString& sql, const QVariantList& values) {
    return Db::rowFetch(data(), {sql, values}, {kNoRow, false, nullptr, true});
}

// Stores one payment row inside `transaction` once its receipt number is taken and the amount
// due read (the counter row holds every other payment until the commit); `check` judges the
// invoice's row (kind, date, due) and answers the refusal, or empty to store.
struct Stored {
    std::optional<C_Payments::Registered> registered;
    QString refusal;
};

// The counter upsert runs first, so a second registration waits on it and reads the amount due
// only after the first has committed; `annulled` is the cancelled payment's Id, or 0 for a plain
// payment.
Stored storePayment(const C_Payments::Payment& payment, qint64 annulled,
                    const std::function<QString(const RecordArray&)>& check) {
    Stored out;
    C_Payments::Registered registered;
    QString result;
    {
        Db::WriteTransaction transaction(data());
        const std::optional<RecordArray> taken = transaction.select(
            {QStringLiteral("INSERT INTO Project_Counter (Kind, Last) VALUES (?, 1)"
                            " ON CONFLICT (Kind) DO UPDATE SET Last = Project_Counter.Last + 1"
                            " RETURNING Last"),
             {C_Payments::kReceiptCounter}});
        // The upsert returns the incremented Last: a row at 41 gives receipt 42, a missing row is
        // created at 1; no row read back gives 0.
        registered.receiptNumber = taken && taken->rowCount() > 0 ? taken->number(0, 0) : 0;
        const std::optional<RecordArray> invoice = transaction.select(
            {QStringLiteral("SELECT Project.CampoType_Operator, Project.CreateDate, ") + kDue +
                 QStringLiteral(" FROM Project WHERE Project.Id = ?"),
             {payment.Id_Project}});
        if (!invoice) {
            transaction.commit(); // reports the failure
            return out;
        }
        out.refusal = check(*invoice);
        if (!out.refusal.isEmpty())
            return out; // rolled back: the receipt number is given back
        // From the due read in this same transaction, e.g. due 100000 less a payment of 30000
        // leaves 70000; a counter-entry of -30000 raises it by 30000.
        registered.dueAfter = invoice->number(2, 0) - payment.amount;
        // For a plain payment Id_Annulled is stored as a typed NULL, which is what Annul_Payment
        // reads as empty to tell a payment from a counter-entry.
        const QVariant annulledValue =
            annulled > 0 ? QVariant(annulled) : QVariant(QMetaType::fromType<qint64>());
        const std::optional<qint64> id = transaction.insert(
            {QStringLiteral("INSERT INTO Payment (Id_Project, PaymentDate, Amount, Method,"
                            " Reference, Id_Annulled, Receipt_Number, Id_User, CreateDate)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {payment.Id_Project, Dates::toStored(payment.date), payment.amount, payment.method,
              payment.reference, annulledValue, registered.receiptNumber, payment.Id_User,
              Dates::todayStored()}});
        // When the insert gave no id, Paid is left alone and nothing is returned as registered.
        registered.id = id.value_or(0);
        // The invoice keeps what its payments add up to, in step with them.
        if (registered.id > 0)
            transaction.exec({QStringLiteral("UPDATE Project SET Paid = Paid + ? WHERE Id = ?"),
                              {payment.amount, payment.Id_Project}});
        result = transaction.commit();
    }
    // Registered counts only when the commit reported Db::kOk and a row was inserted.
    if (result == Db::kOk && registered.id > 0)
        out.registered = registered;
    return out;
}

// The refusal of a payment's date, kind and amount against its invoice's row (kind, date, due).
QString judged(const RecordArray& invoice, const C_Payments::Payment& payment) {
    // An empty result means no Project row with that Id, refused the same as a project of another
    // kind.
    if (invoice.isEmpty() || invoice.text(0, 0) != QStringLiteral("Factura"))
        return C_Payments::kNotAnInvoice;
    const QDate invoiceDate = Dates::fromStored(invoice.text(1, 0));
    // Today itself is allowed; an invoice without a readable date puts no lower bound on the
    // payment's date.
    if (!payment.date.isValid() || payment.date > QDate::currentDate() ||
        (invoiceDate.isValid() && payment.date < invoiceDate))
        return C_Payments::kBadDate;
    return {};
}

} // namespace

// The checks before storePayment touch no row, so a refusal here consumes no receipt number; the
// amount against the due is judged inside the transaction, where the due read cannot change before
// the insert.
std::optional<C_Payments::Registered> C_Payments::Register_Payment(const Payment& payment) const {
    if (refuseWithoutUser(payment.Id_User))
        return std::nullopt;
    QString early;
    // Checked in this order, so only the first failing rule is shown.
    if (payment.amount <= 0)
        early = kNotPositive;
    else if (!kMethods.contains(payment.method))
        early = kBadMethod;
    else if (payment.reference.size() > TextLimits::kCode)
        early = kReferenceTooLong;
    if (!early.isEmpty()) {
        refuse(early);
        return std::nullopt;
    }
    if (Amounts::refuseBeyondLimit({payment.amount}))
        return std::nullopt;
    const Stored stored = storePayment(payment, 0, [&payment](const RecordArray& invoice) {
        const QString refusal = judged(invoice, payment);
        if (!refusal.isEmpty())
            return refusal;
        const qint64 due = invoice.number(2, 0);
        // Paying exactly the due is allowed: due 50000 accepts 50000 and refuses 60000 with
        // "(50000)" formatted in the text.
        return payment.amount > due ? aboveDueText(due) : QString();
    });
    if (!stored.refusal.isEmpty())
        refuse(stored.refusal);
    return stored.registered;
}

std::optional<C_Payments::Registered> C_Payments::Annul_Payment(qint64 paymentId, const QDate& date,
                                                                const QString& reason,
                                                                qint64 Id_User) const {
    if (refuseWithoutUser(Id_User))
        return std::nullopt;
    // The reason is stored as the reference, so it shares the reference's length limit and
    // message.
    if (reason.size() > TextLimits::kCode) {
        refuse(kReferenceTooLong);
        return std::nullopt;
    }
    // The payment as stored: a counter-entry, or a payment already cancelled, is refused below
    // and again by the unique index on the payment a counter-entry names.
    const std::optional<RecordArray> found = read(
        QStringLiteral("SELECT Payment.Id_Project, Payment.Amount, Payment.Id_Annulled,"
                       " (SELECT count(*) FROM Payment Later WHERE Later.Id_Annulled = Payment.Id)"
                       " FROM Payment WHERE Payment.Id = ?"),
        {paymentId});
    if (!found)
        return std::nullopt;
    // Refused when the payment is not there, when its amount is zero or negative (a
    // counter-entry), when it names a payment itself, or when a later row already names it.
    if (found->isEmpty() || found->number(1, 0) <= 0 || !found->text(2, 0).isEmpty() ||
        found->number(3, 0) > 0) {
        refuse(kNotAnnullable);
        return std::nullopt;
    }
    // The counter-entry takes the clerk's date, not the payment's, and is judged only on the
    // invoice's kind and date: a negative amount can only raise the due.
    Payment counter;
    counter.Id_Project = found->number(0, 0);
    counter.date = date;
    counter.amount = -found->number(1, 0);
    counter.method = kAnnulment;
    counter.reference = reason;
    counter.Id_User = Id_User;
    const Stored stored = storePayment(counter, paymentId, [&counter](const RecordArray& invoice) {
        return judged(invoice, counter);
    });
    if (!stored.refusal.isEmpty())
        refuse(stored.refusal);
    return stored.registered;
}

// The kind condition makes any non-invoice project, like a missing one, read as no row and thus
// nullopt.
std::optional<qint64> C_Payments::AmountDue(qint64 Id_Project) const {
    const std::optional<RecordArray> found =
        read(QStringLiteral("SELECT ") + kDue +
                 QStringLiteral(" FROM Project WHERE Project.Id = ?"
                                " AND Project.CampoType_Operator = 'Factura'"),
             {Id_Project});
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->number(0, 0);
}

namespace {

const QString kClientGone = QStringLiteral("(cliente eliminado)");

// The invoices that owe something, read from the partial index that holds them (on the file
// the index is named, so a condition no longer written as the index's is an error, never a
// quiet walk through every project), with `also` more conditions: Id_Client, Project.Id,
// Id_Operator, CreateDate, Total, Deposit, Paid, Due and Age, the age of the amount due on
// `today` (0 for 0–30 days, 1 for 31–60, 2 for 61–90, 3 for over 90; a project without a date
// counts as new, as DueAge::bucket counts it).
Db::Statement owingRows(const QDate& today, const QString& also, const QVariantList& alsoValues) {
    const Db::Dialect& sql = Db::dialect(data());
    QVariantList values;
    for (int days : {30, 60, 90})
        values << Dates::toStored(today.addDays(-days));
    values << alsoValues;
    return {QStringLiteral("SELECT Project.Id_Client, Project.Id, Project.Id_Operator,"
                           " Project.CreateDate, coalesce(Project.VR_Total, 0) AS Total,"
                           " coalesce(Project.VR_Abono, 0) AS Deposit, Project.Paid, ") +
                kDue +
                QStringLiteral(" AS Due, CASE WHEN Project.CreateDate IS NULL"
                               " OR Project.CreateDate = '' OR Project.CreateDate >= ? THEN 0"
                               " WHEN Project.CreateDate >= ? THEN 1"
                               " WHEN Project.CreateDate >= ? THEN 2 ELSE 3 END AS Age FROM ") +
                sql.throughIndex(QStringLiteral("Project"), QStringLiteral("Project_Due")) +
                QStringLiteral(" WHERE ") + AmountDue::owing() + also,
            values};
}

// One placeholder per client; the caller binds IdList::values of the same vector so they line up.
QString clientsIn(const QVector<qint64>& clients) {
    return QStringLiteral(" AND Project.Id_Client IN (") +
           IdList::placeholders(int(clients.size())) + QStringLiteral(")");
}

} // namespace

std::optional<RecordArray> C_Payments::OwingClients() const {
    const Db::Dialect& sql = Db::dialect(data());
    // Counting happens before the join, so a client whose row was deleted still gets one line,
    // sorted under kClientGone and then by Id.
    return read(QStringLiteral("SELECT Owing.Id_Client, Owing.Invoices FROM"
                               " (SELECT Project.Id_Client, count(*) AS Invoices FROM ") +
                    sql.throughIndex(QStringLiteral("Project"), QStringLiteral("Project_Due")) +
                    QStringLiteral(" WHERE ") + AmountDue::owing() +
                    QStringLiteral(" GROUP BY Project.Id_Client) Owing"
                                   " LEFT JOIN Client ON Client.Id = Owing.Id_Client"
                                   " ORDER BY CASE WHEN Client.Id IS NULL THEN ? ELSE Client.Name"
                                   " END, Owing.Id_Client"),
                {kClientGone});
}

std::optional<RecordArray> C_Payments::OwingInvoices(const QVector<qint64>& clients,
                                                     const QDate& today) const {
    // No clients gives an empty result without a query, unlike DueTotals, where no clients means
    // all of them.
    if (clients.isEmpty())
        return RecordArray();
    const Db::Statement owing = owingRows(today, clientsIn(clients), IdList::values(clients));
    // kClientGone comes first because its placeholder sits in the outer SELECT, ahead of the
    // subquery's.
    QVariantList values{kClientGone};
    values << owing.values;
    return read(QStringLiteral("SELECT Owing.Id_Client, CASE WHEN Client.Id IS NULL THEN ? ELSE"
                               " Client.Name END, Owing.Id, Owing.Id_Operator, Owing.CreateDate,"
                               " Owing.Total, Owing.Deposit, Owing.Paid, Owing.Due, Owing.Age"
                               " FROM (") +
                    owing.sql +
                    QStringLiteral(") Owing LEFT JOIN Client ON Client.Id = Owing.Id_Client"
                                   " ORDER BY Owing.Id_Client, Owing.Id_Operator, Owing.Id"),
                values);
}

std::optional<RecordArray> C_Payments::DueTotals(const QVector<qint64>& clients,
                                                 const QDate& today) const {
    // With no clients the query has no GROUP BY and so always returns one row, zeros through
    // coalesce when nothing is owed; with clients, one that owes nothing has no row.
    const bool perClient = !clients.isEmpty();
    const Db::Statement owing = perClient
                                    ? owingRows(today, clientsIn(clients), IdList::values(clients))
                                    : owingRows(today, QString(), {});
    // The amount due of the invoices from 30, 60 and 90 days ago on: one comparison a row each,
    // where summing each age apart would weigh every row's age four times.
    QString since;
    QVariantList values;
    for (int days : {30, 60, 90}) {
        // Each column sums the due of invoices at least as new as its bound, undated ones counting
        // as new. A 20-day invoice enters all three columns, a 75-day one only the 90-day one, and
        // one over 90 days none.
        since += QStringLiteral(", coalesce(sum(CASE WHEN Owing.CreateDate IS NULL"
                                " OR Owing.CreateDate = '' OR Owing.CreateDate >= ?"
                                " THEN Owing.Due ELSE 0 END), 0)");
        // These bounds precede owing.values because their columns come before the FROM subquery in
        // the text.
        values << Dates::toStored(today.addDays(-days));
    }
    values << owing.values;
    return read(QStringLiteral("SELECT ") +
                    (perClient ? QStringLiteral("Owing.Id_Client") : QStringLiteral("0")) +
                    QStringLiteral(", count(*), coalesce(sum(Owing.Total), 0),"
                                   " coalesce(sum(Owing.Deposit), 0), coalesce(sum(Owing.Paid), 0),"
                                   " coalesce(sum(Owing.Due), 0)") +
                    since + QStringLiteral(" FROM (") + owing.sql + QStringLiteral(") Owing") +
                    (perClient ? QStringLiteral(" GROUP BY Owing.Id_Client") : QString()),
                values);
}

std::optional<RecordArray> C_Payments::LongestOwingNames(int most) const {
    const Db::Dialect& sql = Db::dialect(data());
    // The length is of the name shown, kClientGone for a deleted client; ties go to the lower Id,
    // and `most` caps the rows.
    return read(QStringLiteral("SELECT Owing.Id_Client, length(CASE WHEN Client.Id IS NULL THEN ?"
                               " ELSE Client.Name END) FROM (SELECT DISTINCT Project.Id_Client"
                               " FROM ") +
                    sql.throughIndex(QStringLiteral("Project"), QStringLiteral("Project_Due")) +
                    QStringLiteral(" WHERE ") + AmountDue::owing() +
                    QStringLiteral(") Owing LEFT JOIN Client ON Client.Id = Owing.Id_Client"
                                   " ORDER BY 2 DESC, 1 LIMIT ?"),
                {kClientGone, most});
}

std::optional<RecordArray> C_Payments::ClientInvoices(qint64 Id_Client) const {
    // All the client's invoices, those fully paid included, since no owing condition is applied.
    return read(QStringLiteral("SELECT Project.Id, Project.Id_Operator, Project.CreateDate,"
                               " Project.State_Project, coalesce(Project.VR_Total, 0),"
                               " coalesce(Project.VR_Abono, 0), Project.Paid, ") +
                    kDue +
                    QStringLiteral(" FROM Project WHERE Project.Id_Client = ?"
                                   " AND Project.CampoType_Operator = 'Factura'"
                                   " ORDER BY Project.Id_Operator, Project.Id"),
                {Id_Client});
}

std::optional<RecordArray> C_Payments::HistoryInvoices(qint64 Id_Client) const {
    // kDue is handed over as the extra field that SearchProjectClient appends to each row.
    return C_Project().SearchProjectClient(Id_Client, QStringLiteral("Factura"), kDue);
}

std::optional<RecordArray> C_Payments::InvoicePayments(qint64 Id_Project) const {
    // The self-join finds the counter-entry that names each payment; its receipt number reads as
    // NULL while the payment stands.
    return read(QStringLiteral("SELECT Payment.Id, Payment.PaymentDate, Payment.Amount,"
                               " Payment.Method, Payment.Reference, Payment.Receipt_Number,"
                               " Payment.Id_Annulled, Counter.Receipt_Number"
                               " FROM Payment LEFT JOIN Payment Counter"
                               " ON Counter.Id_Annulled = Payment.Id"
                               " WHERE Payment.Id_Project = ? ORDER BY Payment.Id"),
                {Id_Project});
}

std::optional<C_Payments::Receipt> C_Payments::ReceiptOf(qint64 paymentId) const {
    // The due after is computed from the payments whose Id is at most this one's, so a reprinted
    // receipt shows what was owed then, not now. Cancelled reads 0 for a plain payment, and the
    // client and user joins leave their fields empty when those rows are gone.
    const std::optional<RecordArray> found = read(
        QStringLiteral(
            "SELECT Payment.Receipt_Number, Payment.PaymentDate, Payment.Amount, Payment.Method,"
            " Payment.Reference, coalesce(Cancelled.Receipt_Number, 0), Project.Id_Operator,"
            " coalesce(Project.VR_Total, 0), ") +
            AmountDue::after(QStringLiteral("(SELECT coalesce(sum(Earlier.Amount), 0)"
                                            " FROM Payment Earlier WHERE Earlier.Id_Project ="
                                            " Payment.Id_Project AND Earlier.Id <= Payment.Id)")) +
            QStringLiteral(", Client.Name, Client.Documents, Users.Nick"
                           " FROM Payment JOIN Project ON Project.Id = Payment.Id_Project"
                           " LEFT JOIN Payment Cancelled ON Cancelled.Id = Payment.Id_Annulled"
                           " LEFT JOIN Client ON Client.Id = Project.Id_Client"
                           " LEFT JOIN Users ON Users.Id = Payment.Id_User WHERE Payment.Id = ?"),
        {paymentId});
    // The inner join to Project also makes a payment whose project row is gone read as not found.
    if (!found || found->isEmpty())
        return std::nullopt;
    Receipt receipt;
    // Each field index follows the SELECT's column order above; changing one means changing the
    // other.
    receipt.number = found->number(0, 0);
    receipt.date = Dates::fromStored(found->text(1, 0));
    receipt.amount = found->number(2, 0);
    receipt.method = found->text(3, 0);
    receipt.reference = found->text(4, 0);
    receipt.annulledReceipt = found->number(5, 0);
    receipt.invoiceNumber = found->number(6, 0);
    receipt.invoiceTotal = found->number(7, 0);
    receipt.dueAfter = found->number(8, 0);
    receipt.clientName = found->text(9, 0);
    receipt.clientDocument = found->text(10, 0);
    receipt.userNick = found->text(11, 0);
    return receipt;
}

std::optional<C_Payments::Client> C_Payments::ClientOf(qint64 Id_Client) const {
    const std::optional<RecordArray> found =
        read(QStringLiteral("SELECT Client.Name, Client.Documents FROM Client WHERE Client.Id = ?"),
             {Id_Client});
    if (!found || found->isEmpty())
        return std::nullopt;
    return Client{found->text(0, 0), found->text(1, 0)};
}

namespace DueAge {

// An invalid date counts as 0 days, like the SQL's NULL or empty CreateDate; a future date's
// negative count also lands in 0. The limits are inclusive: 30 days is 0, 31 is 1, 90 is 2, 91 is
// 3.
int bucket(const QDate& invoiceDate, const QDate& today) {
    const qint64 days = invoiceDate.isValid() ? invoiceDate.daysTo(today) : 0;
    if (days <= 30)
        return 0;
    if (days <= 60)
        return 1;
    return days <= 90 ? 2 : 3;
}

QVector<qint64> split(const RecordArray& totals, qint64 row) {
    // Fields 6 to 8 hold what is due since 30, 60 and 90 days, each within the next.
    const qint64 due = totals.number(5, row);
    const qint64 since30 = totals.number(6, row);
    const qint64 since60 = totals.number(7, row);
    const qint64 since90 = totals.number(8, row);
    // Successive differences of the cumulative sums: due 1000 with 300, 500 and 700 since 30, 60
    // and 90 days gives 300, 200, 200 and 300.
    return {since30, since60 - since30, since90 - since60, due - since90};
}

QString text(int bucket) {
    switch (bucket) {
    case 0:
        return QStringLiteral("0–30");
    case 1:
        return QStringLiteral("31–60");
    case 2:
        return QStringLiteral("61–90");
    // Any value other than 0, 1 or 2 reads as over 90 days.
    default:
        return QStringLiteral("más de 90");
    }
}

} // namespace DueAge
