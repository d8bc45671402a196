#pragma once

#include <QDate>
#include <QString>
#include <optional>

// A workshop's data of a given size, written into a fresh program folder's database through
// the program's own schema and installation data, for the benchmarks that need a database of
// realistic size. The same seed, size and day always give the same database.
namespace Workshop {

// How much a workshop holds; the defaults are about a decade of a busy workshop.
struct Size {
    int clients = 10000;
    int providers = 300;
    int priceEntries = 5000;
    int projects = 100000; // invoices, quotations and minimum sales together
    int years = 3;         // the projects spread over this many years up to `today`
    int users = 6;
    int maxLines = 15; // an invoice or quotation has 1 to maxLines lines
    // Of the quotations past their validity, how many are still "valida" (the expiry has not
    // run on them yet); the others are already "Expiro".
    int overdueQuotationPercent = 20;
    // Of the invoices older than a month, how many are reconciled and closed ("Cancelado").
    int reconciledInvoicePercent = 70;
};

struct Options {
    Size size;
    quint64 seed = 1;
    // The last day of the span; quotation ages and states are relative to it.
    QDate today = QDate::currentDate();
    // Every generated user's password (stored hashed); must not be empty.
    QString password;
};

// What was written.
struct Summary {
    qint64 users = 0;
    qint64 clients = 0;
    qint64 providers = 0;
    qint64 priceEntries = 0;
    qint64 invoices = 0;
    qint64 reconciledInvoices = 0;
    qint64 quotations = 0;
    qint64 dueQuotations = 0; // past their validity and still "valida"
    qint64 sales = 0;
    qint64 lines = 0;
    qint64 payments = 0; // against invoices, after their deposit
    QString firstNick;   // a user with every menu open
};

// Points the program folder at `folder`, creates its database file with the schema and the
// installation data (the folder must not hold one yet) and fills it in one transaction.
// nullopt, with the reason in `error`, when anything fails; a failed run leaves no database.
std::optional<Summary> generate(const QString& folder, const Options& options,
                                QString* error = nullptr);

} // namespace Workshop
