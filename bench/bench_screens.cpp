// The screens that read master data, on a generated workshop and on an empty database in the
// same run: opening the client screen's search list (the client change command, which lists
// the document numbers, then the list by name), the duplicate check of the client create
// screen as a click on "CREAR CLIENTE", and the duplicate checks of the client, provider,
// price-list and user create screens as the lookups they call, each next to the whole-table
// load and comparison that the screens did before; and the follow-up screens opened by their
// menu commands: the client history with a click on the client of most projects (and the same
// click in a database that holds that client and its projects alone), the
// reconciliation with its open invoices, the profitability report with its views and chart;
// then every screen opened to its first paint, and the typical actions of the screens with
// lists: "BUSCAR" of a client, the price grid filled, a line added, "FACTURAR" with its two
// documents, a click on the open invoice with most lines.
// With --server (under scripts/with-test-server) the generated workshop is also copied onto the
// PostgreSQL server by the copy command's own code, and the same screens run there, each
// beside its figure on the file.
//   bench_screens [--rounds N] [--clients N] [--projects N] [--server]
#include "BenchServer.h"
#include "BenchSupport.h"
#include "C_CRUD_Provider.h"
#include "C_CRUD_client.h"
#include "C_Connections.h"
#include "C_General_Procedures.h"
#include "C_List_Price.h"
#include "C_Users.h"
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "ScreenDriving.h"
#include "ServerCopy.h"
#include "frmLogin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

namespace {

using Drive::child;
using Drive::clickCell;
using Drive::kScreenCount;
using Drive::kScreens;
using Drive::readOption;
using Drive::untilRead;

double timed(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return Bench::msSince(timer);
}

double medianOf(int rounds, const std::function<void()>& run) {
    QVector<double> times;
    for (int i = 0; i < rounds; ++i)
        times << timed(run);
    return Bench::median(times);
}

// The whole-table way: every stored value of the column, compared in C++.
bool tableHolds(const QString& table, const QString& document) {
    const C_General_Procedures general;
    const qint64 count = general.Q_Combo(table);
    const std::optional<RecordArray> rows =
        count > 0 ? general.Datos_Charge(table, QStringLiteral("Add_Doc")) : std::nullopt;
    for (qint64 row = 0; rows && row < std::min(count, rows->rowCount()); ++row) {
        if (rows->text(1, row) == document)
            return true;
    }
    return false;
}

bool priceListHolds(const QStringList& entry) {
    const qint64 count = C_General_Procedures().Q_Combo(QStringLiteral("Suppliers_List_Prices"));
    const std::optional<RecordArray> rows =
        count > 0 ? C_List_Price().Datos_Charge_S() : std::nullopt;
    for (qint64 row = 0; rows && row < std::min(count, rows->rowCount()); ++row) {
        if (rows->text(1, row) == entry.at(0) && rows->text(2, row) == entry.at(1) &&
            rows->text(3, row) == entry.at(2) && rows->text(4, row) == entry.at(3))
            return true;
    }
    return false;
}

// The last stored row of each master table: the value a duplicate check looks for.
struct Sought {
    QString client, provider, user;
    QStringList entry; // material, measure, provider name, description
};

Sought lastRows(const QString& folder) {
    Sought sought;
    const QString name = QStringLiteral("bench-sought");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Bench::databaseIn(folder));
        db.open();
        QSqlQuery query(db);
        auto one = [&](const QString& sql) {
            return query.exec(sql) && query.next() ? query.value(0).toString() : QString();
        };
        sought.client = one(QStringLiteral("SELECT Documents FROM Client ORDER BY Id DESC"));
        sought.provider = one(QStringLiteral("SELECT Documents FROM Provider ORDER BY Id DESC"));
        sought.user = one(QStringLiteral("SELECT Documents FROM Users ORDER BY Id DESC"));
        if (query.exec(QStringLiteral(
                "SELECT TC_Inputs.Description, TC_Measure.Description, Provider.Name, "
                "S.Description FROM Suppliers_List_Prices S JOIN TC_Inputs ON TC_Inputs.Id = "
                "S.Id_TC_Inputs JOIN TC_Measure ON TC_Measure.Id = S.Id_TC_Measure JOIN Provider "
                "ON Provider.Id = S.Id_Provider ORDER BY S.Id DESC")) &&
            query.next())
            sought.entry = QStringList{query.value(0).toString(), query.value(1).toString(),
                                       query.value(2).toString(), query.value(3).toString()};
    }
    QSqlDatabase::removeDatabase(name);
    return sought;
}

// The client with most projects: the longest history to show.
struct Busiest {
    QString name, document;
    qint64 projects = 0;
};

Busiest busiestClient(const QString& folder) {
    const QVariantList row = Drive::firstRow(
        folder, QStringLiteral("SELECT Client.Name, Client.Documents, count(Project.Id) AS n FROM "
                               "Client LEFT JOIN Project ON Project.Id_Client = Client.Id GROUP BY "
                               "Client.Id ORDER BY n DESC, Client.Id LIMIT 1"));
    if (row.size() < 3)
        return {};
    return {row.at(0).toString(), row.at(1).toString(), row.at(2).toLongLong()};
}

// Runs a menu command and lets the screen paint; the screen is the command's form.
QWidget* openScreen(MenuCarpenter* main, const QString& command, const char* form) {
    main->openCommand(command);
    QApplication::processEvents();
    return child<QWidget>(main, form);
}

// Closes a screen with its own "SALIR" and lets its window go, so that the next opening
// builds it anew.
void leaveScreen(QWidget* screen) {
    // A report still being read would go on taking the processor from the next measure.
    untilRead(screen);
    child<QPushButton>(screen, "BtnExit")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

double medianOpening(int rounds, MenuCarpenter* main, const QString& command, const char* form) {
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QWidget* screen = nullptr;
        times << timed([&] { screen = openScreen(main, command, form); });
        leaveScreen(screen);
    }
    return Bench::median(times);
}

// What the sales actions pick: the material and measure with most price-list entries.
struct Priced {
    QString material, measure;
    int entries = 0;
};

Priced mostPriced(const QString& folder) {
    const QVariantList row = Drive::firstRow(
        folder,
        QStringLiteral("SELECT TC_Inputs.Description, TC_Measure.Description, count(*) AS n FROM "
                       "Suppliers_List_Prices S JOIN TC_Inputs ON TC_Inputs.Id = S.Id_TC_Inputs "
                       "JOIN TC_Measure ON TC_Measure.Id = S.Id_TC_Measure GROUP BY "
                       "S.Id_TC_Inputs, S.Id_TC_Measure ORDER BY n DESC LIMIT 1"));
    if (row.size() < 3)
        return {};
    return {row.at(0).toString(), row.at(1).toString(), row.at(2).toInt()};
}

// The open invoice with most lines: its number and its lines.
QPair<QString, int> longestOpenInvoice(const QString& folder) {
    const QVariantList row = Drive::firstRow(
        folder, QStringLiteral("SELECT P.Id_Operator, count(D.Id) AS n FROM Project P JOIN "
                               "Project_Detail D ON D.Id_Project = P.Id WHERE "
                               "P.CampoType_Operator = 'Factura' AND P.State_Project = 'inicial' "
                               "GROUP BY P.Id ORDER BY n DESC, P.Id LIMIT 1"));
    if (row.size() < 2)
        return {};
    return {row.at(0).toString(), row.at(1).toInt()};
}

// A choice in a drop-down list, as the mouse makes it.
void choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    if (index < 0) {
        std::fprintf(stderr, "%s does not list %s\n", qPrintable(list->objectName()),
                     qPrintable(text));
        std::exit(1);
    }
    list->setCurrentIndex(index);
    emit list->activated(index);
}

struct Figures {
    double openList = 0, nameList = 0, documentList = 0, createClick = 0;
    double lookup[4] = {0, 0, 0, 0}; // client, provider, price list, user
    double table[4] = {0, 0, 0, 0};
    int listed = 0;
    // The follow-up screens.
    double history = 0, historyClick = 0, payments = 0, profitability = 0;
    int historyClients = 0, historyRows = 0, openInvoices = 0, profitJobs = 0;
    // Every screen opened, and the actions of the screens with lists.
    double screen[kScreenCount] = {};
    double clientSearch = 0, invoiceSearch = 0, priceGrid = 0, addLine = 0, save = 0;
    double invoiceClick = 0;
    int priceEntries = 0, invoiceLines = 0;
};

void measureScreens(Figures& f, MenuCarpenter* main, int rounds) {
    for (int i = 0; i < kScreenCount; ++i)
        f.screen[i] =
            medianOpening(rounds, main, QString::fromLatin1(kScreens[i][0]), kScreens[i][1]);
}

// The client screen's and the invoice screen's "BUSCAR", the price grid, a line and the save.
void measureSales(Figures& f, MenuCarpenter* main, const QString& folder, int rounds) {
    const Busiest busiest = busiestClient(folder);
    const Priced priced = mostPriced(folder);
    f.priceEntries = priced.entries;

    QWidget* clients = openScreen(main, QStringLiteral("ClientChange"), "Client_Crud");
    choose(child<QComboBox>(clients, "CbnSearch"), busiest.document);
    f.clientSearch = medianOf(rounds, [&] { child<QPushButton>(clients, "BtnSearch")->click(); });
    leaveScreen(clients);

    QVector<double> searches, grids, lines, saves;
    for (int round = 0; round < rounds; ++round) {
        QWidget* invoice = openScreen(main, QStringLiteral("invoice"), "InvoiceAndQuotation");
        choose(child<QComboBox>(invoice, "CbnSearch"), busiest.document);
        searches << timed([&] {
            child<QPushButton>(invoice, "BtnSearch")->click();
            QApplication::processEvents();
        });
        child<QPlainTextEdit>(invoice, "TxtDescripProject")
            ->setPlainText(QStringLiteral("COCINA INTEGRAL"));
        choose(child<QComboBox>(invoice, "CbnImputs"), priced.material);
        auto* measures = child<QComboBox>(invoice, "CbnMeasure");
        grids << timed([&] {
            choose(measures, priced.measure);
            QApplication::processEvents();
        });
        FlexGrid* entries = child<FlexGrid>(invoice, "GridList_Input");
        if (entries->Rows() - 1 != priced.entries) {
            std::fprintf(stderr, "the price grid lists %d of %d entries\n", entries->Rows() - 1,
                         priced.entries);
            std::exit(1);
        }
        child<QLineEdit>(invoice, "TxtQuanty")->setText(QStringLiteral("3"));
        lines << timed([&] {
            clickCell(entries, entries->Rows() - 1, 0);
            QApplication::processEvents();
        });
        child<QLineEdit>(invoice, "TxtDaysEnd")->setText(QStringLiteral("10"));
        child<QLineEdit>(invoice, "TxtCast")->setText(QStringLiteral("1000"));
        const int lineRows = child<FlexGrid>(invoice, "GridList_Operative")->Rows();
        saves << timed([&] {
            child<QPushButton>(invoice, "BtnCreate")->click();
            QApplication::processEvents();
        });
        if (lineRows != 2 || !child<QPushButton>(invoice, "BtnCreate")->isHidden()) {
            std::fprintf(stderr, "the invoice was not saved (%d lines): %s\n", lineRows - 1,
                         qPrintable(child<QLabel>(invoice, "LblhelpGeneral")->text()));
            std::exit(1);
        }
        leaveScreen(invoice);
    }
    f.invoiceSearch = Bench::median(searches);
    f.priceGrid = Bench::median(grids);
    f.addLine = Bench::median(lines);
    f.save = Bench::median(saves);
}

// A click on the open invoice with most lines: its lines listed.
void measureReconciliation(Figures& f, MenuCarpenter* main, const QString& folder, int rounds) {
    const QPair<QString, int> invoice = longestOpenInvoice(folder);
    f.invoiceLines = invoice.second;
    QWidget* payments = openScreen(main, QStringLiteral("EndProyect"), "PaymentsCredits");
    FlexGrid* invoices = child<FlexGrid>(payments, "GridList_Project");
    int row = 1;
    while (row < invoices->Rows() && invoices->TextMatrix(row, 0) != invoice.first)
        ++row;
    if (row == invoices->Rows()) {
        std::fprintf(stderr, "the reconciliation does not list invoice %s\n",
                     qPrintable(invoice.first));
        std::exit(1);
    }
    f.invoiceClick = medianOf(rounds, [&] {
        clickCell(invoices, row, 0);
        QApplication::processEvents();
    });
    if (child<FlexGrid>(payments, "GridList_Detail")->Rows() - 1 != invoice.second) {
        std::fprintf(stderr, "the invoice's lines are not listed\n");
        std::exit(1);
    }
    leaveScreen(payments);
}

// The median of clicks on the client of most projects in an open client history, which must
// then show every one of them.
double clickBusiest(QWidget* history, const Busiest& busiest, int rounds) {
    FlexGrid* clients = child<FlexGrid>(history, "GridList");
    int row = 1;
    while (row < clients->Rows() && (clients->TextMatrix(row, 0) != busiest.name ||
                                     clients->TextMatrix(row, 2) != busiest.document))
        ++row;
    if (row == clients->Rows()) {
        std::fprintf(stderr, "the client history does not list %s\n", qPrintable(busiest.name));
        std::exit(1);
    }
    const double click = medianOf(rounds, [&] {
        clickCell(clients, row, 0);
        QApplication::processEvents();
    });
    int shown = 0;
    for (const char* grid : {"GListVentas", "GListCotizaciones", "GListProyecto"}) {
        const FlexGrid* projects = child<FlexGrid>(history, grid);
        shown += projects->Visible() ? projects->Rows() - 1 : 0;
    }
    if (shown != busiest.projects) {
        std::fprintf(stderr, "the history shows %d of the client's %lld projects\n", shown,
                     busiest.projects);
        std::exit(1);
    }
    return click;
}

void measureFollowup(Figures& f, MenuCarpenter* main, const QString& folder, int rounds) {
    const Busiest busiest = busiestClient(folder);
    f.history = medianOpening(rounds, main, QStringLiteral("ViewClients"), "ViewClient");
    QWidget* history = openScreen(main, QStringLiteral("ViewClients"), "ViewClient");
    f.historyClients = child<FlexGrid>(history, "GridList")->Rows() - 1;
    f.historyClick = clickBusiest(history, busiest, rounds);
    f.historyRows = int(busiest.projects);
    leaveScreen(history);

    f.payments = medianOpening(rounds, main, QStringLiteral("EndProyect"), "PaymentsCredits");
    QWidget* payments = openScreen(main, QStringLiteral("EndProyect"), "PaymentsCredits");
    f.openInvoices = child<FlexGrid>(payments, "GridList_Project")->Rows() - 1;
    leaveScreen(payments);

    // The report is read apart from the window: opened, here, means its views filled.
    QVector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QWidget* screen = nullptr;
        times << timed([&] {
            screen = openScreen(main, QStringLiteral("Profitability"), "ViewProfitability");
            untilRead(screen);
        });
        leaveScreen(screen);
    }
    f.profitability = Bench::median(times);
    QWidget* profitability = openScreen(main, QStringLiteral("Profitability"), "ViewProfitability");
    untilRead(profitability);
    f.profitJobs = child<FlexGrid>(profitability, "GridList_Jobs")->Rows() - 1;
    leaveScreen(profitability);
}

// In `alone`, a copy of the empty database whose one client takes the projects of the
// workshop's busiest client, with their own Ids: the same history in a database of nothing else.
bool copyBusiestAlone(const QString& workshop, const QString& empty, const QString& alone) {
    if (!Bench::copyDatabase(empty, alone))
        return false;
    const QString name = QStringLiteral("bench-alone");
    bool copied = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Bench::databaseIn(alone));
        copied = db.open();
        QSqlQuery query(db);
        const QString attach =
            QStringLiteral("ATTACH DATABASE '%1' AS workshop")
                .arg(Bench::databaseIn(workshop).replace(QLatin1Char('\''), QStringLiteral("''")));
        for (const QString& sql :
             {attach,
              QStringLiteral("CREATE TEMP TABLE history AS SELECT * FROM workshop.Project"
                             " WHERE Id_Client = (SELECT Id_Client FROM workshop.Project"
                             " GROUP BY Id_Client ORDER BY count(*) DESC, Id_Client LIMIT 1)"),
              QStringLiteral("UPDATE temp.history SET Id_Client ="
                             " (SELECT Id FROM main.Client ORDER BY Id LIMIT 1)"),
              QStringLiteral("INSERT INTO main.Project SELECT * FROM temp.history")})
            copied = copied && query.exec(sql);
        if (!copied)
            std::fprintf(stderr, "the busiest client's history: %s\n",
                         qPrintable(query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return copied;
}

// The click on the busiest client of the program folder `folder`.
double measureClickAlone(const QString& folder, int rounds) {
    ProgramFolder::setPath(folder);
    const Busiest busiest = busiestClient(folder);
    frmLogin login;
    login.show();
    MenuCarpenter* main = Drive::logIn(login);
    QWidget* history = openScreen(main, QStringLiteral("ViewClients"), "ViewClient");
    const double click = clickBusiest(history, busiest, rounds);
    leaveScreen(history);
    main->close();
    return click;
}

// The screens of the program folder `folder`; what they look for is read from the database file
// in `dataFolder`, which holds the same rows (the folder's own file, or the file that was
// copied onto the server the folder's tarvelo.conf names).
Figures measure(const QString& folder, const QString& dataFolder, int rounds,
                Bench::CountingPresenter& presenter) {
    Figures f;
    ProgramFolder::setPath(folder);
    const Sought sought = lastRows(dataFolder);
    frmLogin login;
    login.show();
    MenuCarpenter* main = Drive::logIn(login);

    // The change command opens the screen and lists every document number.
    f.openList = timed([&] { main->openCommand(QStringLiteral("ClientChange")); });
    QWidget* screen = child<QWidget>(main, "Client_Crud");
    QComboBox* search = child<QComboBox>(screen, "CbnSearch");
    f.listed = search->count();
    f.nameList = medianOf(rounds, [&] { child<QAbstractButton>(screen, "OpName")->click(); });
    f.documentList = medianOf(rounds, [&] { child<QAbstractButton>(screen, "Opdoc")->click(); });

    // "CREAR CLIENTE" with the number of the last client stored: refused after the check.
    main->openCommand(QStringLiteral("ClientCreate"));
    child<QLineEdit>(screen, "TxtName")->setText(QStringLiteral("CLIENTE REPETIDO"));
    child<QComboBox>(screen, "CbnTypeDocument")->setCurrentIndex(0);
    child<QLineEdit>(screen, "TxtDocument")->setText(sought.client);
    child<QLineEdit>(screen, "TxtPhone")->setText(QStringLiteral("3001234567"));
    const int boxesBefore = presenter.boxes;
    f.createClick = medianOf(rounds, [&] { child<QPushButton>(screen, "BtnCreate")->click(); });
    if (presenter.boxes != boxesBefore + rounds ||
        !presenter.last.contains(QStringLiteral("ya existe"))) {
        std::fprintf(stderr, "the create screen did not refuse the known number: %s\n",
                     qPrintable(presenter.last));
        std::exit(1);
    }

    const std::function<bool()> lookups[4] = {
        [&] { return C_CRUD_client().Document_Taken(sought.client); },
        [&] { return C_CRUD_Provider().Document_Taken(sought.provider); },
        [&] {
            return C_List_Price().Entry_Exists(sought.entry.at(0), sought.entry.at(1),
                                               sought.entry.at(2), sought.entry.at(3));
        },
        [&] { return C_Users().Document_Taken(sought.user); }};
    const std::function<bool()> tables[4] = {
        [&] { return tableHolds(QStringLiteral("Client"), sought.client); },
        [&] { return tableHolds(QStringLiteral("Provider"), sought.provider); },
        [&] { return priceListHolds(sought.entry); },
        [&] { return tableHolds(QStringLiteral("Users"), sought.user); }};
    for (int i = 0; i < 4; ++i) {
        if (!lookups[i]() || !tables[i]()) {
            std::fprintf(stderr, "check %d did not find the stored row\n", i);
            std::exit(1);
        }
        f.lookup[i] = medianOf(rounds, [&] { lookups[i](); });
        f.table[i] = medianOf(rounds, [&] { tables[i](); });
    }
    measureFollowup(f, main, dataFolder, rounds);
    measureScreens(f, main, rounds);
    measureSales(f, main, dataFolder, rounds);
    measureReconciliation(f, main, dataFolder, rounds);
    main->close();
    return f;
}

// The figures of `w` beside those of the reference `e`, named by `what`.
// `alone`, when measured, is the click on the busiest client in a database holding that client
// and its projects alone.
void print(const Figures& w, const Figures& e, int rounds, const char* what, double alone = 0) {
    std::printf("median of %d rounds, %s (%d clients listed):\n", rounds, what, w.listed);
    std::printf("  client change command, screen and document list  %7.2f ms | %6.2f ms\n",
                w.openList, e.openList);
    std::printf("  client list by name                              %7.2f ms | %6.2f ms\n",
                w.nameList, e.nameList);
    std::printf("  client list by document number                   %7.2f ms | %6.2f ms\n",
                w.documentList, e.documentList);
    std::printf("  \"CREAR CLIENTE\" refused as a duplicate           %7.2f ms | %6.2f ms\n",
                w.createClick, e.createClick);
    const char* names[4] = {"client", "provider", "price-list", "user"};
    std::printf("duplicate checks, lookup | whole-table load before, lookup of the reference:\n");
    for (int i = 0; i < 4; ++i)
        std::printf("  %-10s  %6.2f ms | %7.2f ms (%.0f times), %6.2f ms\n", names[i], w.lookup[i],
                    w.table[i], w.table[i] / w.lookup[i], e.lookup[i]);
    std::printf("follow-up screens, %s (goal: under 1000 ms):\n", what);
    std::printf("  client history opened (%d clients listed)    %7.1f ms | %6.1f ms\n",
                w.historyClients, w.history, e.history);
    std::printf("  click on the busiest client (%d projects)       %7.1f ms | %6.1f ms\n",
                w.historyRows, w.historyClick, e.historyClick);
    std::printf("  reconciliation opened (%d open invoices)     %7.1f ms | %6.1f ms\n",
                w.openInvoices, w.payments, e.payments);
    std::printf("  profitability opened (%d invoices, 12 months) %7.1f ms | %6.1f ms\n",
                w.profitJobs, w.profitability, e.profitability);
    std::printf("every screen opened to its first paint, %s (goal: 100 ms and 3 times; "
                "on the server 1.5 times the file):\n",
                what);
    auto line = [](const char* label, double work, double none) {
        std::printf("  %-44s %7.1f ms | %6.1f ms  %4.1f times\n", label, work, none,
                    none > 0 ? work / none : 0.0);
    };
    for (int i = 0; i < kScreenCount; ++i) {
        const QString screen = QStringLiteral("%1 (%2)").arg(QLatin1String(kScreens[i][1]),
                                                             QLatin1String(kScreens[i][0]));
        line(qPrintable(screen), w.screen[i], e.screen[i]);
    }
    std::printf("typical actions, %s (goal: 100 ms and 3 times):\n", what);
    line("client screen \"BUSCAR\" (busiest client)", w.clientSearch, e.clientSearch);
    line("invoice \"BUSCAR\" (busiest client)", w.invoiceSearch, e.invoiceSearch);
    line(qPrintable(QStringLiteral("price grid filled (%1 entries)").arg(w.priceEntries)),
         w.priceGrid, e.priceGrid);
    line("a line added", w.addLine, e.addLine);
    line("\"FACTURAR\" with its two documents", w.save, e.save);
    line("click on the busiest client", w.historyClick, e.historyClick);
    if (alone > 0)
        line(qPrintable(QStringLiteral("the same beside that client alone (%1 projects)")
                            .arg(w.historyRows)),
             w.historyClick, alone);
    line(qPrintable(QStringLiteral("click on an invoice (%1 | %2 lines)")
                        .arg(w.invoiceLines)
                        .arg(e.invoiceLines)),
         w.invoiceClick, e.invoiceClick);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramLocale::apply();
    const QStringList args = app.arguments();
    const int rounds = Bench::intOption(args, QStringLiteral("--rounds"), 9);
    const bool onServer = args.contains(QStringLiteral("--server"));
    Workshop::Size size;
    size.clients = Bench::intOption(args, QStringLiteral("--clients"), size.clients);
    size.projects = Bench::intOption(args, QStringLiteral("--projects"), size.projects);
    if (rounds < 1 || size.clients < 1 || size.projects < 0) {
        std::fprintf(stderr, "usage: bench_screens [--rounds N] [--clients N] [--projects N] "
                             "[--server]\n");
        return 2;
    }
    Bench::Server server;
    if (onServer && !server.found())
        return 1;
    Bench::CountingPresenter presenter;
    Messages::setPresenter(&presenter);

    QTemporaryDir dir;
    const QString workshop = dir.filePath(QStringLiteral("workshop"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString pristine = dir.filePath(QStringLiteral("pristine"));
    const QString served = dir.filePath(QStringLiteral("server"));
    if (!Bench::prepare(workshop, empty, size))
        return 1;
    if (onServer) {
        // The workshop moved by the copy command's own code, before any screen changes the
        // file; the copy of the file tells the server's run what to look for.
        QDir().mkpath(served);
        if (!Bench::copyDatabase(workshop, pristine) ||
            server.newDatabase(served, QStringLiteral("workshop")).isEmpty())
            return 1;
        ProgramFolder::setPath(served);
        QElapsedTimer timer;
        timer.start();
        const ServerCopy::Result copied =
            ServerCopy::copy(Bench::databaseIn(pristine), C_Connections().StringConnect_Access());
        if (!copied.copied) {
            std::fprintf(stderr, "copy to the server: %s\n", qPrintable(copied.report));
            return 1;
        }
        std::printf("copied onto the server in %.1f s\n", timer.elapsed() / 1000.0);
    }
    // The invoice's documents are written from the templates of the program folder.
    for (const QString& folder : {workshop, empty, served}) {
        QDir().mkpath(folder);
        for (const char* name : {"Factura.xlsx", "C_Cobro.xlsx", "Cotizacion.xlsx"})
            QFile::copy(QStringLiteral(TARVELO_TEMPLATE_DIR "/") + QLatin1String(name),
                        QDir(folder).filePath(QLatin1String(name)));
    }
    if (onServer) {
        const Figures onFile = measure(workshop, workshop, rounds, presenter);
        const Figures onIt = measure(served, pristine, rounds, presenter);
        print(onIt, onFile, rounds, "workshop on the server | the same on the file");
        return 0;
    }
    const QString alone = dir.filePath(QStringLiteral("alone"));
    if (!copyBusiestAlone(workshop, empty, alone))
        return 1;
    const Figures e = measure(empty, empty, rounds, presenter);
    const Figures w = measure(workshop, workshop, rounds, presenter);
    const double clickAlone = measureClickAlone(alone, rounds);
    print(w, e, rounds, "workshop | empty database", clickAlone);
    return 0;
}
