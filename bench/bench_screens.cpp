// The screens that read master data, on a generated workshop and on an empty database in the
// same run: opening the client screen's search list (the client change command, which lists
// the document numbers, then the list by name), the duplicate check of the client create
// screen as a click on "CREAR CLIENTE", and the duplicate checks of the client, provider,
// price-list and user create screens as the lookups they call, each next to the whole-table
// load and comparison that the screens did before; and the follow-up screens opened by their
// menu commands: the client history with a click on the client of most projects, the
// reconciliation with its open invoices, the profitability report with its views and chart.
//   bench_screens [--rounds N] [--clients N] [--projects N]
#include "BenchSupport.h"
#include "C_CRUD_Provider.h"
#include "C_CRUD_client.h"
#include "C_General_Procedures.h"
#include "C_List_Price.h"
#include "C_Users.h"
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "frmLogin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

namespace {

template <typename T> T* child(QWidget* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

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
    Busiest busiest;
    const QString name = QStringLiteral("bench-busiest");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Bench::databaseIn(folder));
        db.open();
        QSqlQuery query(db);
        if (query.exec(QStringLiteral(
                "SELECT Client.Name, Client.Documents, count(Project.Id) AS n FROM Client "
                "LEFT JOIN Project ON Project.Id_Client = Client.Id GROUP BY Client.Id "
                "ORDER BY n DESC, Client.Id LIMIT 1")) &&
            query.next()) {
            busiest.name = query.value(0).toString();
            busiest.document = query.value(1).toString();
            busiest.projects = query.value(2).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return busiest;
}

// A left click on a data cell, pressed and released on the grid as the mouse does it.
void clickCell(FlexGrid* grid, int row, int col) {
    const QModelIndex index = grid->model()->index(row - 1, col);
    grid->scrollTo(index);
    const QPointF at = grid->visualRect(index).center();
    const QPointF global = grid->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
    QApplication::sendEvent(grid->viewport(), &press);
    QApplication::sendEvent(grid->viewport(), &release);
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

struct Figures {
    double openList = 0, nameList = 0, documentList = 0, createClick = 0;
    double lookup[4] = {0, 0, 0, 0}; // client, provider, price list, user
    double table[4] = {0, 0, 0, 0};
    int listed = 0;
    // The follow-up screens.
    double history = 0, historyClick = 0, payments = 0, profitability = 0;
    int historyClients = 0, historyRows = 0, openInvoices = 0, profitJobs = 0;
};

void measureFollowup(Figures& f, MenuCarpenter* main, const QString& folder, int rounds) {
    const Busiest busiest = busiestClient(folder);
    f.history = medianOpening(rounds, main, QStringLiteral("ViewClients"), "ViewClient");
    QWidget* history = openScreen(main, QStringLiteral("ViewClients"), "ViewClient");
    FlexGrid* clients = child<FlexGrid>(history, "GridList");
    f.historyClients = clients->Rows() - 1;
    int row = 1;
    while (row < clients->Rows() && (clients->TextMatrix(row, 0) != busiest.name ||
                                     clients->TextMatrix(row, 2) != busiest.document))
        ++row;
    if (row == clients->Rows()) {
        std::fprintf(stderr, "the client history does not list %s\n", qPrintable(busiest.name));
        std::exit(1);
    }
    f.historyClick = medianOf(rounds, [&] {
        clickCell(clients, row, 0);
        QApplication::processEvents();
    });
    for (const char* grid : {"GListVentas", "GListCotizaciones", "GListProyecto"}) {
        const FlexGrid* shown = child<FlexGrid>(history, grid);
        f.historyRows += shown->Visible() ? shown->Rows() - 1 : 0;
    }
    if (f.historyRows != busiest.projects) {
        std::fprintf(stderr, "the history shows %d of the client's %lld projects\n", f.historyRows,
                     busiest.projects);
        std::exit(1);
    }
    leaveScreen(history);

    f.payments = medianOpening(rounds, main, QStringLiteral("EndProyect"), "PaymentsCredits");
    QWidget* payments = openScreen(main, QStringLiteral("EndProyect"), "PaymentsCredits");
    f.openInvoices = child<FlexGrid>(payments, "GridList_Project")->Rows() - 1;
    leaveScreen(payments);

    f.profitability =
        medianOpening(rounds, main, QStringLiteral("Profitability"), "ViewProfitability");
    QWidget* profitability = openScreen(main, QStringLiteral("Profitability"), "ViewProfitability");
    f.profitJobs = child<FlexGrid>(profitability, "GridList_Jobs")->Rows() - 1;
    leaveScreen(profitability);
}

Figures measure(const QString& folder, int rounds, Bench::CountingPresenter& presenter) {
    Figures f;
    ProgramFolder::setPath(folder);
    const Sought sought = lastRows(folder);
    frmLogin login;
    login.show();
    child<QComboBox>(&login, "txtUserName")->setEditText(QStringLiteral("GERENTE"));
    child<QLineEdit>(&login, "txtPassword")->setText(Bench::kPassword);
    child<QPushButton>(&login, "cmdOK")->click();
    MenuCarpenter* main = login.mainWindow();
    if (!login.LoginSucceeded || !main) {
        std::fprintf(stderr, "the benchmark's user cannot log in\n");
        std::exit(1);
    }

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
    measureFollowup(f, main, folder, rounds);
    main->close();
    return f;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramLocale::apply();
    const QStringList args = app.arguments();
    const int rounds = Bench::intOption(args, QStringLiteral("--rounds"), 9);
    Workshop::Size size;
    size.clients = Bench::intOption(args, QStringLiteral("--clients"), size.clients);
    size.projects = Bench::intOption(args, QStringLiteral("--projects"), size.projects);
    if (rounds < 1 || size.clients < 1 || size.projects < 0) {
        std::fprintf(stderr, "usage: bench_screens [--rounds N] [--clients N] [--projects N]\n");
        return 2;
    }
    Bench::CountingPresenter presenter;
    Messages::setPresenter(&presenter);

    QTemporaryDir dir;
    const QString workshop = dir.filePath(QStringLiteral("workshop"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    if (!Bench::prepare(workshop, empty, size))
        return 1;
    const Figures e = measure(empty, rounds, presenter);
    const Figures w = measure(workshop, rounds, presenter);

    std::printf("median of %d rounds, workshop (%d clients listed) | empty database:\n", rounds,
                w.listed);
    std::printf("  client change command, screen and document list  %7.2f ms | %6.2f ms\n",
                w.openList, e.openList);
    std::printf("  client list by name                              %7.2f ms | %6.2f ms\n",
                w.nameList, e.nameList);
    std::printf("  client list by document number                   %7.2f ms | %6.2f ms\n",
                w.documentList, e.documentList);
    std::printf("  \"CREAR CLIENTE\" refused as a duplicate           %7.2f ms | %6.2f ms\n",
                w.createClick, e.createClick);
    const char* names[4] = {"client", "provider", "price-list", "user"};
    std::printf("duplicate checks, lookup | whole-table load before (workshop), lookup (empty):\n");
    for (int i = 0; i < 4; ++i)
        std::printf("  %-10s  %6.2f ms | %7.2f ms (%.0f times), %6.2f ms\n", names[i], w.lookup[i],
                    w.table[i], w.table[i] / w.lookup[i], e.lookup[i]);
    std::printf("follow-up screens, workshop | empty database (goal: under 1000 ms):\n");
    std::printf("  client history opened (%d clients listed)    %7.1f ms | %6.1f ms\n",
                w.historyClients, w.history, e.history);
    std::printf("  click on the busiest client (%d projects)       %7.1f ms | %6.1f ms\n",
                w.historyRows, w.historyClick, e.historyClick);
    std::printf("  reconciliation opened (%d open invoices)     %7.1f ms | %6.1f ms\n",
                w.openInvoices, w.payments, e.payments);
    std::printf("  profitability opened (%d invoices, 12 months) %7.1f ms | %6.1f ms\n",
                w.profitJobs, w.profitability, e.profitability);
    return 0;
}
