// What the clients owe, on a generated workshop and on an empty database (one invoice) in the
// same run: "Consultas > Cartera" opened by its menu command to its first paint, a payment
// stored with its receipt (the records and the workbook, what "REGISTRAR PAGO" does before it
// reads the list again), and the whole click on "REGISTRAR PAGO" with the list read again.
//   bench_cartera [--rounds N] [--payments N]
#include "BenchSupport.h"
#include "C_Payments.h"
#include "C_Project.h"
#include "FlexGrid.h"
#include "MenuCarpenter.h"
#include "PaymentDocuments.h"
#include "ProgramFolder.h"
#include "ProgramLocale.h"
#include "ScreenDriving.h"
#include "Session.h"
#include "frmLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

namespace {

using Drive::child;
using Drive::clickCell;
using Drive::readOption;

// Milliseconds one call of `run` takes, start to return.
double timed(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return Bench::msSince(timer);
}

// One folder's results. The times are medians in milliseconds, and rows is the list's row count at
// its last opening.
struct Figures {
    double opened = 0;
    int rows = 0;
    double payment = 0;
    double paymentAlone = 0; // the transaction alone
    double receipt = 0;      // the receipt's workbook and PDF
    double click = 0;
};

// Logs in on `folder`, then measures three things in turn: opening the list, payments made
// straight through C_Payments, and the pay button on the screen. Any missing control or failed
// payment ends the process.
Figures measure(const QString& folder, int rounds, int payments) {
    Figures f;
    ProgramFolder::setPath(folder);
    // The receipt template and the wallpaper are copied in, since writeReceipt and the windows
    // need them in the program folder.
    for (const QString& file :
         {PaymentDocuments::kReceiptTemplate, QStringLiteral("wallpaper.png")})
        QFile::copy(QStringLiteral(TARVELO_TEMPLATE_DIR "/") + file, QDir(folder).filePath(file));
    frmLogin login;
    login.show();
    MenuCarpenter* main = Drive::logIn(login);
    QVector<double> times;
    QWidget* screen = nullptr;
    for (int i = 0; i < rounds; ++i) {
        times << timed([&] {
            main->openCommand(QStringLiteral("Cartera"));
            QApplication::processEvents();
        });
        // The screen is looked up again each round because the previous one was closed and
        // deleted.
        screen = child<QWidget>(main, "ViewCartera");
        // The minus one leaves out the grid's first row, which the count does not include.
        f.rows = child<FlexGrid>(screen, "GridCartera")->Rows() - 1;
        child<QPushButton>(screen, "BtnExit")->click();
        // Deleted screens are flushed so that the next round's findChild cannot land on the one
        // just closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    f.opened = Bench::median(times);

    // Small payments on the invoices that owe most, each with its receipt.
    const std::optional<RecordArray> clients = C_Payments().OwingClients();
    QVector<qint64> owing; // invoices that owe enough for every payment
    // Clients are passed to OwingInvoices in batches of 100 ids. The search stops as soon as
    // `payments` invoices are found.
    for (qint64 from = 0; clients && from < clients->rowCount() && owing.size() < payments;
         from += 100) {
        QVector<qint64> some;
        for (qint64 r = from; r < std::min(from + 100, clients->rowCount()); ++r)
            some << clients->number(0, r);
        const std::optional<RecordArray> due =
            C_Payments().OwingInvoices(some, QDate::currentDate());
        for (qint64 r = 0; due && r < due->rowCount() && owing.size() < payments; ++r) {
            // An invoice qualifies only if column 8 covers every payment of 100 plus every button
            // round. With the defaults that is 100 × (200 + 9) = 20900.
            if (due->number(8, r) >= 100 * qint64(payments + rounds))
                owing << due->number(2, r);
        }
    }
    if (owing.isEmpty()) {
        std::fprintf(stderr, "no invoice with an amount due\n");
        std::exit(1);
    }
    times.clear();
    QVector<double> alone;
    QVector<double> receipts;
    const C_Payments records;
    for (int i = 0; i < payments; ++i) {
        C_Payments::Payment p;
        // Payments cycle over the invoices found. With 3 invoices, payments 0, 3, 6… go to the
        // first one.
        p.Id_Project = owing.at(i % owing.size());
        p.date = QDate::currentDate();
        p.amount = 100;
        p.method = QStringLiteral("Efectivo");
        // The user id comes from the session that logIn opened.
        p.Id_User = Session::instance().user().id;
        // One timer spans both steps. `alone` reads it right after the transaction, and `times`
        // reads it after the receipt too.
        QElapsedTimer timer;
        timer.start();
        const auto stored = records.Register_Payment(p);
        alone << Bench::msSince(timer);
        QElapsedTimer written;
        written.start();
        if (!stored || !PaymentDocuments::writeReceipt(stored->id).ok()) {
            std::fprintf(stderr, "a payment failed\n");
            std::exit(1);
        }
        receipts << Bench::msSince(written);
        times << Bench::msSince(timer);
    }
    f.payment = Bench::median(times);
    f.paymentAlone = Bench::median(alone);
    f.receipt = Bench::median(receipts);

    // The button on the screen: the payment, its receipt and the list read again.
    main->openCommand(QStringLiteral("Cartera"));
    QApplication::processEvents();
    screen = child<QWidget>(main, "ViewCartera");
    // Clicking row 1, column 8 selects the first invoice on the list as the one BtnPay pays.
    clickCell(child<FlexGrid>(screen, "GridCartera"), 1, 8);
    times.clear();
    for (int i = 0; i < rounds; ++i) {
        // The amount is typed again before each round, outside the timed part.
        child<QLineEdit>(screen, "TxtAmount")->setText(QStringLiteral("100"));
        times << timed([&] {
            child<QPushButton>(screen, "BtnPay")->click();
            QApplication::processEvents();
        });
    }
    f.click = Bench::median(times);
    return f;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ProgramLocale::apply();
    const QStringList args = app.arguments();
    // The defaults are 9 rounds and 200 payments. A missing or non-numeric value after the option
    // falls back or becomes 0.
    const int rounds = readOption(args, QStringLiteral("--rounds"), 9);
    const int payments = readOption(args, QStringLiteral("--payments"), 200);
    QTemporaryDir dir;
    const QString workshop = dir.filePath(QStringLiteral("workshop"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    // The presenter answers every message box, so no run waits for a click. Its count decides the
    // exit code.
    Bench::CountingPresenter presenter;
    Messages::setPresenter(&presenter);
    Workshop::Summary summary;
    if (!Bench::prepare(workshop, empty, Workshop::Size{}, &summary))
        return 1;
    std::printf("%lld invoices, %lld payments generated\n", summary.invoices, summary.payments);
    // The empty database's one invoice, large enough for every payment.
    ProgramFolder::setPath(empty);
    C_Project::Header header;
    header.CampoType_Operator = QStringLiteral("Factura");
    header.Id_Client = 1;
    header.Description = QStringLiteral("COCINA");
    header.CreateDate = QDate::currentDate();
    header.VR_Total = 100000000;
    header.VR_Abono = 50000000;
    header.VR_Saldo = 50000000;
    header.Id_User = 1;
    if (!C_Project().Save_Project(header, {})) {
        std::fprintf(stderr, "the empty database's invoice was not stored\n");
        return 1;
    }

    const Figures w = measure(workshop, rounds, payments);
    // The session is closed between folders because measure logs in again on the second one.
    Session::instance().logOut();
    const Figures e = measure(empty, rounds, payments);
    std::printf("Cartera opened to its first paint (%d rows): %.1f ms | empty database (%d rows) "
                "%.1f ms\n",
                w.rows, w.opened, e.rows, e.opened);
    std::printf("a payment with its receipt (median of %d): %.2f ms | empty database %.2f ms\n",
                payments, w.payment, e.payment);
    std::printf(
        "  of which the payment's transaction %.2f ms | %.2f ms, the receipt's workbook and "
        "PDF %.2f ms | %.2f ms\n",
        w.paymentAlone, e.paymentAlone, w.receipt, e.receipt);
    std::printf("\"REGISTRAR PAGO\" with the list read again: %.1f ms | empty database %.1f ms\n",
                w.click, e.click);
    std::printf("message boxes: %d %s\n", presenter.boxes, qPrintable(presenter.last));
    // Exits with failure whenever any message box appeared, even though every figure was printed.
    return presenter.boxes == 0 ? 0 : 1;
}
