// Writes a generated workshop into a new program folder:
//   make_workshop --folder DIR [--seed N] [--clients N] [--providers N] [--prices N]
//                 [--projects N] [--years N] [--today yyyy-MM-dd] [--password TEXT]
// Without --password every user gets a random one, printed at the end.
#include "WorkshopGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// An absent option leaves the default in place and succeeds. A value must parse as an integer in
// 0..10000000, so "-5" and "2e3" are rejected. Zero passes here, but generate() rejects zero
// clients, providers, prices or years, so only --projects 0 gets through.
bool readCount(const QCommandLineParser& parser, const QString& option, int* into) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 0 || value > 10000000) {
        std::fprintf(stderr, "--%s: a whole number from 0 to 10000000, please\n",
                     qPrintable(option));
        return false;
    }
    *into = value;
    return true;
}

QString randomPassword() {
    // 32 symbols: lower-case letters without l and o, and the digits 2..9.
    const QString letters = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < 12; ++i)
        out += letters.at(QRandomGenerator::system()->bounded(int(letters.size())));
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a new program folder's database with a generated workshop."));
    parser.addHelpOption();
    // Used only to show the default values in the help text.
    const Workshop::Size defaults;
    // Registers a numeric option whose help text ends with its default, such as "Clients (default
    // 10000).".
    auto option = [&](const char* name, const char* text, int value) {
        parser.addOption(
            {QString::fromLatin1(name),
             QStringLiteral("%1 (default %2).").arg(QString::fromLatin1(text)).arg(value),
             QStringLiteral("N")});
    };
    parser.addOption({QStringLiteral("folder"),
                      QStringLiteral("The program folder to fill; it must not hold a database."),
                      QStringLiteral("DIR")});
    option("seed", "Seed of the generated data", 1);
    option("clients", "Clients", defaults.clients);
    option("providers", "Providers", defaults.providers);
    option("prices", "Price-list entries", defaults.priceEntries);
    option("projects", "Invoices, quotations and minimum sales", defaults.projects);
    option("years", "Years the projects spread over", defaults.years);
    parser.addOption({QStringLiteral("today"),
                      QStringLiteral("Last day of the span (default today)."),
                      QStringLiteral("yyyy-MM-dd")});
    parser.addOption({QStringLiteral("password"),
                      QStringLiteral("Password of every generated user (default: a random one)."),
                      QStringLiteral("TEXT")});
    // Qt's process() prints the help and exits for --help, and reports and exits on an unknown
    // option.
    parser.process(app);

    if (!parser.isSet(QStringLiteral("folder"))) {
        std::fprintf(stderr, "make_workshop: --folder DIR is required\n");
        // Usage errors exit with 2; failures while generating exit with 1.
        return 2;
    }
    Workshop::Options options;
    // Read through readCount, so a seed from the command line lies in 0..10000000 although
    // Options::seed is 64-bit.
    int seed = 1;
    if (!readCount(parser, QStringLiteral("seed"), &seed) ||
        !readCount(parser, QStringLiteral("clients"), &options.size.clients) ||
        !readCount(parser, QStringLiteral("providers"), &options.size.providers) ||
        !readCount(parser, QStringLiteral("prices"), &options.size.priceEntries) ||
        !readCount(parser, QStringLiteral("projects"), &options.size.projects) ||
        !readCount(parser, QStringLiteral("years"), &options.size.years))
        return 2;
    options.seed = quint64(seed);
    if (parser.isSet(QStringLiteral("today"))) {
        // Only an ISO date is accepted; anything else leaves the date invalid and stops here.
        options.today = QDate::fromString(parser.value(QStringLiteral("today")), Qt::ISODate);
        if (!options.today.isValid()) {
            std::fprintf(stderr, "--today: a date yyyy-MM-dd, please\n");
            return 2;
        }
    }
    options.password = parser.isSet(QStringLiteral("password"))
                           ? parser.value(QStringLiteral("password"))
                           : randomPassword();

    // Made absolute before use; mkpath also succeeds when the folder already exists, leaving
    // generate() to refuse an existing database.
    const QString folder = QDir(parser.value(QStringLiteral("folder"))).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_workshop: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    QElapsedTimer timer;
    // The time printed covers only the generation, not the argument parsing.
    timer.start();
    QString error;
    const std::optional<Workshop::Summary> made = Workshop::generate(folder, options, &error);
    if (!made) {
        std::fprintf(stderr, "make_workshop: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %lld users, %lld clients, %lld providers, %lld price-list entries,\n"
                "%lld invoices (%lld reconciled), %lld quotations (%lld past their validity and "
                "still valid), %lld minimum sales, %lld lines; %.1f s\n",
                qPrintable(folder), made->users, made->clients, made->providers, made->priceEntries,
                made->invoices, made->reconciledInvoices, made->quotations, made->dueQuotations,
                made->sales, made->lines, timer.elapsed() / 1000.0);
    // The password is shown only when it was generated, since otherwise nobody would know it;
    // firstNick is the user with every menu open.
    if (!parser.isSet(QStringLiteral("password")))
        std::printf("log in as %s with the password %s\n", qPrintable(made->firstNick),
                    qPrintable(options.password));
    return 0;
}
