// Opens the screens with lists of a program folder in the real main window, maximised, does
// each one's typical action and saves a picture of the whole screen after each: the look of
// the grids at a glance, before and after a change. Run it under a virtual display of the
// clerk's size, on a copy of a generated workshop (it adds a client with long texts, his
// projects and price-list entries with long descriptions):
//   build/bench/make_workshop --folder /tmp/tour --password clave
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1366x768x24' build/bench/screen_tour
//       --folder /tmp/tour --password clave --out /tmp/shots
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "ScreenDriving.h"
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

namespace {

// Answers every box with its first choice and tells what it said.
class SayingPresenter : public Messages::Presenter {
public:
    // Prints every box's text on the tour's output, so a message that appears mid-tour is seen
    // beside the pictures; a YesNo box gets Yes so confirmations go ahead, and every other kind of
    // box gets Ok.
    Messages::Answer show(const Messages::Box& box) override {
        std::printf("  box: %s\n", qPrintable(box.text));
        return box.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes
                                                       : Messages::Answer::Ok;
    }
    // A box that ends the program ends the tour too, with exit status 1, so a run stopped this way
    // is not taken for a finished one.
    void endProgram() override { std::exit(1); }
};

using Drive::child;

// Waits between steps: the default 150 ms follows each click and press, 50 ms follows each focus
// change in pick, and longer waits come before pictures and after window changes.
void settle(int ms = 150) {
    Drive::settle(ms);
}

void shoot(const QString& folder, const QString& name) {
    // The 300 ms wait lets the last change be painted before the grab; grabWindow(0) takes the
    // whole screen, not only the main window, so open menus and dropped lists are in the picture.
    settle(300);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    // A picture that cannot be written is reported on standard error and the tour goes on; the
    // path of each written picture goes to standard output.
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

// As the mouse does it, and the screen's answer painted.
void clickCell(FlexGrid* grid, int row, int col) {
    // Each click gets the default settle afterwards, so the screen's answer is painted before the
    // next step or picture.
    Drive::clickCell(grid, row, col);
    settle();
}

// Searches from row 1, so row 0 is never matched; a missing text ends the program with status 1,
// so every caller can use the returned row without checking it.
int rowWith(const FlexGrid* grid, int col, const QString& text) {
    for (int row = 1; row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, col) == text)
            return row;
    }
    std::fprintf(stderr, "%s lists no %s\n", qPrintable(grid->objectName()), qPrintable(text));
    std::exit(1);
}

// Into the list, the entry chosen, and out again to `next`, as with the mouse.
void pick(QComboBox* combo, const QString& text, QWidget* next) {
    // Focus goes into the list first and out to `next` last, so the list's own enter and leave
    // handling runs as with the mouse.
    combo->setFocus();
    settle(50);
    // Without an exact entry for the text, the edit text is set instead, which only an editable
    // list shows.
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
    // Leaving the list for `next` is what completes the choice; the next list in a chain is only
    // chosen after this.
    next->setFocus();
    settle(50);
}

// Buttons are found by object name; the default settle follows so the click's effect is painted.
void press(QWidget* form, const char* name) {
    child<QPushButton>(form, name)->click();
    settle();
}

// The client's name, its document and the provider's name are what the tour later looks up in the
// grids and lists; the document is the key used to find the client's row.
const QString kLongClient = QStringLiteral("MARÍA FERNANDA DE LOS ÁNGELES RESTREPO VILLEGAS");
const QString kLongDocument = QStringLiteral("1098765432");
const QString kLongProvider = QStringLiteral("DISTRIBUIDORA DE MADERAS Y TABLEROS DEL ORIENTE");

// material is the description of the second input by Id, measure the first measure of input 1,
// invoice the number of the chosen open invoice, and entries the eight price-list descriptions in
// insert order.
struct TourData {
    QString material, measure, invoice;
    QStringList entries;
};

// Long texts where the grids show their widest columns, written straight into the copy.
TourData addLongTexts(const QString& folder) {
    TourData data;
    const QString name = QStringLiteral("tour");
    {
        // A connection of its own name keeps these writes off the program's default connection;
        // the inner block ends db and q before removeDatabase below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("TARVELO_2003.mdb")));
        if (!db.open())
            std::exit(1);
        QSqlQuery q(db);
        // Values are bound in order to the statement's question marks; any failed statement prints
        // its error and ends the program.
        auto run = [&](const QString& sql, const QVariantList& values = {}) {
            q.prepare(sql);
            for (const QVariant& v : values)
                q.addBindValue(v);
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                std::exit(1);
            }
        };
        // Runs the statement and gives the first column of the first row, or an empty QVariant
        // when there is no row.
        auto one = [&](const QString& sql) {
            run(sql);
            return q.next() ? q.value(0) : QVariant();
        };
        run(QStringLiteral("INSERT INTO Provider (Name, IdDocument, Documents, StreetAddress, "
                           "Phone, Email, Observations, Id_User, CreateDate) VALUES (?, 1, "
                           "'900765432', 'CALLE 1', '3000000000', 'A@B.COM', '', 1, "
                           "'2024-01-01')"),
            {kLongProvider});
        // The provider's Id is taken as the highest Id right after its insert.
        const qint64 provider = one(QStringLiteral("SELECT max(Id) FROM Provider")).toLongLong();
        // OFFSET 1 skips the first input by Id, so the second one is chosen.
        data.material = one(QStringLiteral("SELECT Description FROM TC_Inputs ORDER BY Id LIMIT "
                                           "1 OFFSET 1"))
                            .toString();
        run(QStringLiteral("SELECT Id, Description FROM TC_Measure WHERE Id_TC_Inputs = 1 "
                           "ORDER BY Id LIMIT 1"));
        q.next();
        const qint64 measure = q.value(0).toLongLong();
        data.measure = q.value(1).toString();
        const char* const words[] = {"SELLADA", "FENÓLICA", "MARINA",  "CON CANTO",
                                     "LACADA",  "CURADA",   "PREMIUM", "ESTRUCTURAL"};
        // Eight descriptions differing in word and reference (7000 to 7007), priced 185000 plus
        // 1300 a step, so the last is 194100; the job screens later use the first six.
        for (int i = 0; i < 8; ++i) {
            const QString description =
                QStringLiteral("LAMINA %1 PARA MUEBLE DE COCINA Y CLOSET DE ALTO TRÁFICO REF %2")
                    .arg(QString::fromUtf8(words[i]))
                    .arg(7000 + i);
            data.entries << description;
            run(QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, Id_TC_Measure, "
                               "Id_Provider, Description, Price, Id_User, CreateDate) VALUES "
                               "(1, ?, ?, ?, ?, 1, '2024-01-01')"),
                {measure, provider, description, 185000 + 1300 * i});
        }
        run(QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents, StreetAddress, Phone, "
                           "Email, Observations, Id_user, CreateDate) VALUES (?, 0, ?, "
                           "'CARRERA 45 # 123-67 APARTAMENTO 1102 TORRE 3', '3157654321', "
                           "'MARIA.FERNANDA.RESTREPO.VILLEGAS@CORREOEMPRESARIAL.COM.CO', "
                           "'CLIENTE REFERIDO POR EL ARQUITECTO', 1, '2024-02-03')"),
            {kLongClient, kLongDocument});
        const qint64 client = one(QStringLiteral("SELECT max(Id) FROM Client")).toLongLong();
        const char* const kinds[][2] = {{"Venta", "Cancelado"},
                                        {"Cotización", "valida"},
                                        {"Cotización", "Expiro"},
                                        {"Factura", "inicial"},
                                        {"Factura", "Cancelado"}};
        // One project for each kind and state pair; each number is the current project count plus
        // 100000, so with 2000 projects the five get 102000 to 102004. The loop index is appended
        // to the date text, giving each its own day. Subtotal 2100000 is inputs plus labour plus
        // winnings, and the tax 399000 brings the total and the balance to 2499000.
        for (int i = 0; i < 5; ++i) {
            const QString kind = QString::fromUtf8(kinds[i][0]);
            const qint64 number =
                one(QStringLiteral("SELECT count(*) + 100000 FROM Project")).toLongLong();
            run(QStringLiteral(
                    "INSERT INTO Project (CampoType_Operator, Id_Operator, Id_Client, "
                    "Description, CreateDate, TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, "
                    "VR_Subtotal, VR_Iva, VR_Total, VR_Abono, VR_Saldo, State_Project, Id_User) "
                    "VALUES (?, ?, ?, ?, '2025-03-1' || ?, 10, 1000000, 800000, 300000, 2100000, "
                    "399000, 2499000, 0, 2499000, ?, 1)"),
                {kind, number, client,
                 QStringLiteral("COCINA INTEGRAL EN L CON MESÓN EN GRANITO, ALACENAS SUPERIORES "
                                "Y CLOSET DE TRES CUERPOS PARA LA ALCOBA PRINCIPAL"),
                 i, QString::fromUtf8(kinds[i][1])});
        }
        // The open invoice with most lines, for the reconciliation.
        data.invoice =
            one(QStringLiteral("SELECT P.Id_Operator FROM Project P JOIN Project_Detail D ON "
                               "D.Id_Project = P.Id WHERE P.CampoType_Operator = 'Factura' AND "
                               "P.State_Project = 'inicial' GROUP BY P.Id ORDER BY count(*) DESC, "
                               "P.Id LIMIT 1"))
                .toString();
    }
    // Removed only after the block has ended db and q, so no object still uses the connection.
    QSqlDatabase::removeDatabase(name);
    return data;
}

// Opens a screen by its menu command, finds it by object name among the main window's children,
// and waits on Drive::untilRead before returning it.
QWidget* open(MenuCarpenter* main, const char* command, const char* form) {
    main->openCommand(QString::fromLatin1(command));
    settle();
    QWidget* screen = child<QWidget>(main, form);
    Drive::untilRead(screen);
    settle();
    return screen;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ProgramLocale::apply();
    const QStringList args = app.arguments();
    // Gives the argument after the option's name; a name that is missing or last on the line gives
    // an empty string, which leads to the usage message.
    auto option = [&](const char* name) {
        const int at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    const QString folder = option("--folder");
    const QString out = option("--out");
    const QString password = option("--password");
    if (folder.isEmpty() || out.isEmpty() || password.isEmpty()) {
        std::fprintf(stderr, "usage: screen_tour --folder F --password P --out DIR\n");
        return 2;
    }
    QDir().mkpath(out);
    // Installed before anything can show a box, including the direct writes and the login.
    SayingPresenter presenter;
    Messages::setPresenter(&presenter);
    ProgramFolder::setPath(folder);
    // The long texts are written before the login, so every screen opened afterwards finds them.
    const TourData data = addLongTexts(folder);

    frmLogin login;
    login.show();
    MenuCarpenter* main = Drive::logIn(login, password);
    // What a maximised window covers (a virtual display has no window manager to ask).
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main->activateWindow();
    settle(500);

    // The menus whose items grew: each opened under its title, as the mouse or Alt opens it.
    for (const char* name : {"Querys", "OperationalProcesses"}) {
        auto* menu = child<QMenu>(main, name);
        // The menu opens at the bottom-left corner of its title in the menu bar, mapped to screen
        // coordinates.
        menu->popup(main->menuBar()->mapToGlobal(
            main->menuBar()->actionGeometry(menu->menuAction()).bottomLeft()));
        settle(300);
        shoot(out, QStringLiteral("menu-") + QString::fromLatin1(name));
        menu->hide();
        settle(100);
    }

    QWidget* history = open(main, "ViewClients", "ViewClient");
    shoot(out, QStringLiteral("history-open"));
    FlexGrid* clients = child<FlexGrid>(history, "GridList");
    // Column 2 of the clients' list holds the document; the row is chosen by a click on its column
    // 0.
    clickCell(clients, rowWith(clients, 2, kLongDocument), 0);
    shoot(out, QStringLiteral("history-long-client"));
    press(history, "BtnExit");

    QWidget* payments = open(main, "EndProyect", "PaymentsCredits");
    FlexGrid* invoices = child<FlexGrid>(payments, "GridList_Project");
    // The open invoice found in addLongTexts is chosen by its number in column 0, then the first
    // of its lines.
    clickCell(invoices, rowWith(invoices, 0, data.invoice), 0);
    FlexGrid* lines = child<FlexGrid>(payments, "GridList_Detail");
    clickCell(lines, 1, 0);
    child<QLineEdit>(payments, "TxtReal")->setText(QStringLiteral("1250000"));
    child<QLineEdit>(payments, "TxtFactPro")->setText(QStringLiteral("88123"));
    press(payments, "BtnIn");
    shoot(out, QStringLiteral("reconciliation"));
    press(payments, "BtnExit");

    // The long client's job of six lines, on the invoice or the quotation screen.
    const auto sixLines = [&](const char* command) {
        // Each call opens the screen, finds the long client by document, writes the description
        // and chooses the material, then its measure.
        QWidget* form = open(main, command, "InvoiceAndQuotation");
        pick(child<QComboBox>(form, "CbnSearch"), kLongDocument,
             child<QPushButton>(form, "BtnSearch"));
        press(form, "BtnSearch");
        child<QPlainTextEdit>(form, "TxtDescripProject")
            ->setPlainText(QStringLiteral("COCINA INTEGRAL CON ALACENAS"));
        pick(child<QComboBox>(form, "CbnImputs"), data.material,
             child<QComboBox>(form, "CbnMeasure"));
        pick(child<QComboBox>(form, "CbnMeasure"), data.measure,
             child<QLineEdit>(form, "TxtQuanty"));
        FlexGrid* entries = child<FlexGrid>(form, "GridList_Input");
        for (int i = 0; i < 6; ++i) {
            // The quantity is set before each click on an entry: 2 for the first entry, up to 7
            // for the sixth.
            child<QLineEdit>(form, "TxtQuanty")->setText(QString::number(i + 2));
            clickCell(entries, rowWith(entries, 3, data.entries.at(i)), 0);
        }
        return form;
    };
    QWidget* invoice = sixLines("invoice");
    shoot(out, QStringLiteral("invoice-six-lines"));
    press(invoice, "BtnExit");

    // The same job quoted, then invoiced from the client's history.
    QWidget* quotation = sixLines("quotation");
    child<QLineEdit>(quotation, "TxtDaysEnd")->setText(QStringLiteral("12"));
    press(quotation, "BtnCreate");
    settle(2500); // the screen closes itself after the save
    // The history is opened again, and its grid looked up again, because the earlier screen was
    // closed by its exit button.
    history = open(main, "ViewClients", "ViewClient");
    clickCell(clients = child<FlexGrid>(history, "GridList"),
              rowWith(child<FlexGrid>(history, "GridList"), 2, kLongDocument), 0);
    FlexGrid* quotes = child<FlexGrid>(history, "GListCotizaciones");
    // The last row of the quotations list, clicked in column 1.
    clickCell(quotes, quotes->Rows() - 1, 1);
    shoot(out, QStringLiteral("history-quotation-chosen"));
    press(history, "BtnInvoiceQuote");
    shoot(out, QStringLiteral("invoice-from-quotation"));
    // The invoice screen that the history's button opened, found by name so its buttons can be
    // pressed.
    QWidget* loaded = main->openScreen(QStringLiteral("InvoiceAndQuotation"));
    press(loaded, "BtnTodayPrices");
    shoot(out, QStringLiteral("invoice-from-quotation-today"));
    // The invoice screen closes first, then the history beneath it.
    press(loaded, "BtnExit");
    press(history, "BtnExit");

    QWidget* edit = open(main, "InputsUpdate", "List_PriceEdit");
    // Provider, input and measure are chosen in that order, each choice leaving for the next list.
    pick(child<QComboBox>(edit, "CbnProvider"), kLongProvider, child<QComboBox>(edit, "CbnImputs"));
    pick(child<QComboBox>(edit, "CbnImputs"), data.material, child<QComboBox>(edit, "CbnMeasure"));
    pick(child<QComboBox>(edit, "CbnMeasure"), data.measure,
         child<QComboBox>(edit, "CbnDescription"));
    shoot(out, QStringLiteral("price-edit"));
    press(edit, "BtnExit");

    QWidget* create = open(main, "InputsCreate", "List_Price");
    // Two entries are created for the same provider, input and measure, their descriptions ending
    // in 1 and 2.
    for (int i = 0; i < 2; ++i) {
        pick(child<QComboBox>(create, "CbnProvider"), kLongProvider,
             child<QComboBox>(create, "CbnImputs"));
        pick(child<QComboBox>(create, "CbnImputs"), data.material,
             child<QComboBox>(create, "CbnMeasure"));
        pick(child<QComboBox>(create, "CbnMeasure"), data.measure,
             child<QLineEdit>(create, "TxtDescription"));
        child<QLineEdit>(create, "TxtDescription")
            ->setText(QStringLiteral("TABLERO AGLOMERADO MELAMÍNICO BLANCO NIEVE DOBLE CARA %1")
                          .arg(i + 1));
        child<QLineEdit>(create, "TxtValues")->setText(QStringLiteral("215000"));
        press(create, "BtnCreate");
    }
    shoot(out, QStringLiteral("price-create"));
    press(create, "BtnExit");

    // The screens whose client lists are read as they are needed: each, then its list dropped
    // down, as a click on the list's arrow drops it.
    const char* const listScreens[][3] = {{"ClientChange", "Client_Crud", "client-change"},
                                          {"UpdateProvider", "Provider_Crud", "provider-change"},
                                          {"SaleEasy", "Sale_Easy", "minimum-sale"}};
    // Each screen is pictured, then only the first visible list holding at least 20 entries is
    // dropped down; a screen without such a list gets only its first picture.
    for (const auto& screen : listScreens) {
        QWidget* form = open(main, screen[0], screen[1]);
        shoot(out, QString::fromLatin1(screen[2]));
        for (QComboBox* list : form->findChildren<QComboBox*>()) {
            if (!list->isVisible() || list->count() < 20)
                continue;
            list->showPopup();
            settle();
            shoot(out, QString::fromLatin1(screen[2]) + QStringLiteral("-list"));
            list->hidePopup();
            break;
        }
        press(form, "BtnExit");
    }

    // This screen is pictured and left open.
    open(main, "Profitability", "ViewProfitability");
    shoot(out, QStringLiteral("profitability"));

    // What the clients owe, and the payments of the first invoice listed.
    QWidget* cartera = open(main, "Cartera", "ViewCartera");
    shoot(out, QStringLiteral("cartera"));
    // A click on row 1, column 8 of the cartera grid, the first invoice listed.
    clickCell(child<FlexGrid>(cartera, "GridCartera"), 1, 8);
    settle();
    shoot(out, QStringLiteral("cartera-invoice"));
    // The tour ends without an event loop; the pictures are already written.
    return 0;
}
