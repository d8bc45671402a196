/*
 * Checks how payments are recorded and annulled and how amounts due are kept on invoices. Some
 * checks call C_Payments directly; others go through the Cartera and client screens, opened by the
 * main window's own menu commands. Each test builds a fresh Workshop, stores clients and projects,
 * and registers or annuls payments. It then reads back the Payment rows, the Paid column kept on
 * Project, grid and label texts, and the spreadsheets and PDFs written. Refusals are taken from
 * the program's recorded message boxes, and each test ends by checking that no other box was
 * raised. The same executable also serves as a payer process: with the helper flag, main runs
 * payRepeatedly instead of the tests, so two processes can pay one invoice at the same time.
 */
#include "C_Connections.h"
#include "C_Payments.h"
#include "Database.h"
#include "Dates.h"
#include "Dialect.h"
#include "DocumentSample.h"
#include "FollowupScreens.h"
#include "PaymentDocuments.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "ViewCartera.h"
#include "XlsxCells.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QProcess>

using namespace FollowupTest;

// Payments against invoices, what each client owes and the documents of both: the records'
// refusals, two counters paying one invoice at once, the receipts' numbers, the Cartera
// screen, the receipt and the statement read back.
namespace {

// First argument that makes main run one payer process instead of the test suite;
// twoProgramsNeverTakeMoreThanDue starts this same executable with it.
const char* const kPayHelper = "--pay";
// Workshop::addProject sets an invoice's deposit to total / 2 and its due to total - total / 2, so
// any odd unit would fall on the due; registerPayment's expected dues all start from this total.
constexpr qint64 kTotal = 1000000; // the fixture's invoices: deposit half, due 500.000

// Workshop adds its user last, so the largest Id names the user who logs in; payments made with it
// carry that user.
qint64 userId(const TestProgram& program) {
    return program.value("SELECT max(Id) FROM Users").toLongLong();
}

// Builds the record Register_Payment takes; the method defaults to cash and the date to today, and
// the reference is always REF-1, so screen tests that check a reference type their own.
C_Payments::Payment payment(qint64 projectId, qint64 amount, qint64 user,
                            const QString& method = QStringLiteral("Efectivo"),
                            const QDate& date = QDate::currentDate()) {
    C_Payments::Payment p;
    p.Id_Project = projectId;
    p.date = date;
    p.amount = amount;
    p.method = method;
    p.reference = QStringLiteral("REF-1");
    p.Id_User = user;
    return p;
}

// Counter-entries are stored with negative amounts, so an annulled payment and its counter-entry
// sum to zero here; coalesce makes an invoice with no payment rows read 0 instead of null.
qint64 paidOn(const TestProgram& program, qint64 projectId) {
    return program
        .value("SELECT coalesce(sum(Amount), 0) FROM Payment WHERE Id_Project = ?", {projectId})
        .toLongLong();
}

// What the invoice keeps as paid (Project.Paid), which must always equal its payments' sum.
qint64 keptPaid(const TestProgram& program, qint64 projectId) {
    // A project Id with no row gives an invalid QVariant, which toLongLong turns into 0.
    return program.value("SELECT Paid FROM Project WHERE Id = ?", {projectId}).toLongLong();
}

// The second program: pays `amount` `count` times on invoice `projectId` of the database in
// `folder`; refusals (over the amount due) are expected, any other box is not.
int payRepeatedly(const QString& folder, qint64 projectId, qint64 amount, int count) {
    // Must come before any C_Payments call, so that this process works on the parent's database
    // folder and not its own.
    ProgramFolder::setPath(folder);
    // The recorder keeps every box instead of showing it, so the process runs unattended and its
    // boxes can be checked once all payments are tried.
    RecordingPresenter boxes;
    Messages::setPresenter(&boxes);
    const C_Payments payments;
    // The result of each call is ignored: only the boxes raised decide the exit code.
    for (int n = 0; n < count; ++n)
        payments.Register_Payment(payment(projectId, amount, 1));
    // Exit code 2 means some box other than the over-the-due refusal was raised, for example a
    // storage error; the parent expects 0 from both processes.
    for (const Messages::Box& box : boxes.boxes()) {
        if (!box.text.startsWith(QStringLiteral("El pago supera el saldo")))
            return 2;
    }
    return 0;
}

// Payments registered on screen write their receipt from this template in the program's folder;
// QFile::copy returns false if the source is missing or the destination already exists.
bool copyReceiptTemplate(const TestProgram& program) {
    return QFile::copy(QStringLiteral(TARVELO_TEMPLATE_DIR "/") +
                           PaymentDocuments::kReceiptTemplate,
                       QDir(program.folder()).filePath(PaymentDocuments::kReceiptTemplate));
}

// Returns nullptr when the logged-in role has the Cartera command hidden or disabled, which the
// callers check with QVERIFY.
QWidget* openCartera(Workshop& shop) {
    return shop.open(QStringLiteral("Cartera"), QStringLiteral("ViewCartera"));
}

} // namespace

// Each private slot is one test case run by QTest::qExec; registerPayment_data feeds
// registerPayment one row at a time.
class TestCartera : public QObject {
    Q_OBJECT
private slots:
    void registerPayment_data();
    void registerPayment();
    void counterEntry();
    void keptAmountEqualsPayments();
    void receiptNumbersUnique();
    void twoProgramsNeverTakeMoreThanDue();
    void statementCells();
    void carteraGridCellsTotalsAges();
    void registeringUpdatesGridHistoryAndReceipt();
    void annulOnScreen();
    void consultantCannotRegister();
};

// Each row pays into an invoice dated ten days back with 500.000 due, or into a quotation or sale.
// refusal is the expected box text, and dueAfter is the due afterwards, where -1 means AmountDue
// gives no value.
void TestCartera::registerPayment_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("refusal"); // empty: stored; ABOVE: over the amount due
    QTest::addColumn<qint64>("dueAfter");
    const QString invoice = kInvoice;
    const QString cash = QStringLiteral("Efectivo");
    QTest::newRow("full") << invoice << qint64(500000) << cash << 0 << QString() << qint64(0);
    QTest::newRow("partial") << invoice << qint64(200000) << QStringLiteral("Transferencia") << 0
                             << QString() << qint64(300000);
    // One unit over the 500.000 due; its refusal text is built in the test body from aboveDueText.
    QTest::newRow("over the amount due")
        << invoice << qint64(500001) << cash << 0 << QStringLiteral("ABOVE") << qint64(500000);
    QTest::newRow("zero") << invoice << qint64(0) << cash << 0 << C_Payments::kNotPositive
                          << qint64(500000);
    QTest::newRow("negative") << invoice << qint64(-1000) << cash << 0 << C_Payments::kNotPositive
                              << qint64(500000);
    QTest::newRow("unknown method") << invoice << qint64(1000) << QStringLiteral("Bitcoin") << 0
                                    << C_Payments::kBadMethod << qint64(500000);
    // The annulment label is kept for counter-entries, so registering an ordinary payment under it
    // is expected to fail as a bad method.
    QTest::newRow("anulación is no method") << invoice << qint64(1000) << C_Payments::kAnnulment
                                            << 0 << C_Payments::kBadMethod << qint64(500000);
    // daysAgo -1 dates the payment tomorrow; 11 days ago in the next row falls one day before the
    // invoice, which the test dates ten days back.
    QTest::newRow("tomorrow") << invoice << qint64(1000) << cash << -1 << C_Payments::kBadDate
                              << qint64(500000);
    QTest::newRow("before the invoice")
        << invoice << qint64(1000) << cash << 11 << C_Payments::kBadDate << qint64(500000);
    // Only invoices take payments; AmountDue gives no value for these kinds, hence dueAfter -1.
    QTest::newRow("quotation") << kQuote << qint64(1000) << cash << 0 << C_Payments::kNotAnInvoice
                               << qint64(-1);
    QTest::newRow("sale") << kSale << qint64(1000) << cash << 0 << C_Payments::kNotAnInvoice
                          << qint64(-1);
}

void TestCartera::registerPayment() {
    QFETCH(QString, kind);
    QFETCH(qint64, amount);
    QFETCH(QString, method);
    QFETCH(int, daysAgo);
    QFETCH(QString, refusal);
    QFETCH(qint64, dueAfter);
    Workshop shop;
    const qint64 client = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    // Ten days back leaves room for the payment dated one day before the invoice, while staying
    // inside the fifteen days after which the login expires quotations.
    const qint64 project = shop.addProject(kind, client, QStringLiteral("COCINA"), kTotal, {},
                                           QDate::currentDate().addDays(-10));
    QVERIFY(project > 0);
    const C_Payments payments;
    // The payment date is today minus daysAgo: 0 is today and -1 is tomorrow.
    const std::optional<C_Payments::Registered> stored = payments.Register_Payment(payment(
        project, amount, userId(shop.program), method, QDate::currentDate().addDays(-daysAgo)));
    if (refusal.isEmpty()) {
        QVERIFY(stored);
        QCOMPARE(stored->dueAfter, dueAfter);
        // Every row starts on a fresh database, so an accepted payment always takes receipt 1.
        QCOMPARE(stored->receiptNumber, 1);
        QCOMPARE(paidOn(shop.program, project), amount);
        QCOMPARE(keptPaid(shop.program, project), amount);
    } else {
        QVERIFY(!stored);
        // The amount in the refusal is written in the test's locale, pinned by TestProgram.
        if (refusal == QLatin1String("ABOVE"))
            refusal = C_Payments::aboveDueText(500000);
        const Messages::Box box = shop.program.messages().take();
        QCOMPARE(box.text, refusal);
        // No Payment row is written for a refusal.
        QCOMPARE(paidOn(shop.program, project), 0);
        // A refused payment gives its receipt number back.
        QCOMPARE(shop.program.value("SELECT Last FROM Project_Counter WHERE Kind = 'Recibo'")
                     .toLongLong(),
                 0);
    }
    // Invoices are checked whether the payment was taken or not, so refused rows must leave the
    // due at 500.000; value_or(-1) makes a missing value fail the comparison.
    if (dueAfter >= 0)
        QCOMPARE(payments.AmountDue(project).value_or(-1), dueAfter);
    else
        QVERIFY(!payments.AmountDue(project));
    // Every expected box has been taken by now; any box left over was raised unasked.
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::counterEntry() {
    Workshop shop;
    const qint64 client = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 project = shop.addProject(kInvoice, client, QStringLiteral("COCINA"), kTotal);
    const qint64 user = userId(shop.program);
    const C_Payments payments;
    // 500.000 is the whole due, so the invoice is left with 0.
    const auto paid = payments.Register_Payment(payment(project, 500000, user));
    QVERIFY(paid);
    QCOMPARE(payments.AmountDue(project).value_or(-1), 0);
    // Paid in full: nothing more is taken.
    QVERIFY(!payments.Register_Payment(payment(project, 1, user)));
    QCOMPARE(shop.program.messages().take().text, C_Payments::aboveDueText(0));

    // Annulling stores a new row and takes the next receipt number (2), leaving the original in
    // place: Amount is the negated payment, Method the annulment label, Id_Annulled the cancelled
    // payment and Reference the reason given.
    const auto annulled =
        payments.Annul_Payment(paid->id, QDate::currentDate(), QStringLiteral("ERROR"), user);
    QVERIFY(annulled);
    QCOMPARE(annulled->dueAfter, 500000);
    QCOMPARE(annulled->receiptNumber, 2);
    const QVector<QVariantList> rows = shop.program.rows(
        "SELECT Amount, Method, Id_Annulled, Reference FROM Payment WHERE Id = ?", {annulled->id});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toLongLong(), -500000);
    QCOMPARE(rows[0][1].toString(), C_Payments::kAnnulment);
    QCOMPARE(rows[0][2].toLongLong(), paid->id);
    QCOMPARE(rows[0][3].toString(), QStringLiteral("ERROR"));

    // A payment is cancelled once, and a counter-entry never.
    for (qint64 id : {paid->id, annulled->id}) {
        QVERIFY(!payments.Annul_Payment(id, QDate::currentDate(), QStringLiteral("OTRA"), user));
        QCOMPARE(shop.program.messages().take().text, C_Payments::kNotAnnullable);
    }
    // The -500.000 counter-entry brings the due back to its first value.
    QCOMPARE(payments.AmountDue(project).value_or(-1), 500000);
    // The listed payments say which cancels which.
    const std::optional<RecordArray> listed = payments.InvoicePayments(project);
    QVERIFY(listed && listed->rowCount() == 2);
    QCOMPARE(listed->number(7, 0), 2); // the first is cancelled by receipt 2
    // Column 6 of the counter-entry's row points back to the payment it cancels.
    QCOMPARE(listed->number(6, 1), paid->id);
    // Only the payment and its counter-entry exist: the refused attempts stored nothing.
    QCOMPARE(shop.program.value("SELECT count(*) FROM Payment").toLongLong(), 2);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::keptAmountEqualsPayments() {
    Workshop shop;
    const qint64 client = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 first = shop.addProject(kInvoice, client, QStringLiteral("COCINA"), kTotal);
    const qint64 second = shop.addProject(kInvoice, client, QStringLiteral("CLOSET"), kTotal);
    const qint64 unpaid = shop.addProject(kInvoice, client, QStringLiteral("PUERTA"), kTotal);
    const qint64 user = userId(shop.program);
    const C_Payments payments;
    const auto a = payments.Register_Payment(payment(first, 100000, user));
    QVERIFY(a);
    QVERIFY(payments.Register_Payment(payment(first, 250000, user)));
    QVERIFY(payments.Register_Payment(payment(second, 500000, user)));
    // Annulling the 100.000 leaves first with 250.000 paid; second is paid in full, so even 1 more
    // is refused.
    QVERIFY(payments.Annul_Payment(a->id, QDate::currentDate(), QStringLiteral("ERROR"), user));
    // A refused payment changes nothing.
    QVERIFY(!payments.Register_Payment(payment(second, 1, user)));
    QCOMPARE(shop.program.messages().take().text, C_Payments::aboveDueText(0));
    // All three invoices are compared, including the unpaid one, where both sums must be 0.
    const auto matches = [&] {
        for (qint64 project : {first, second, unpaid}) {
            if (keptPaid(shop.program, project) != paidOn(shop.program, project))
                return false;
        }
        return true;
    };
    QVERIFY(matches());
    QCOMPARE(keptPaid(shop.program, first), 250000);
    QCOMPARE(keptPaid(shop.program, second), 500000);

    // A file of the version before, with payments and without the kept amount, gets it on its
    // upgrade, and the list of amounts due reads it (on the file through its index by name).
    const Db::Dialect& sql = Db::dialect(C_Connections().StringConnect_Access());
    // Dropping the index, then the Paid column, and writing version 11 makes the file look like
    // one from before Paid existed; Schema::upgrade must then add Paid back and fill it from the
    // payments.
    QVERIFY(shop.program.exec("DROP INDEX Project_Due"));
    QVERIFY(shop.program.exec("ALTER TABLE Project DROP COLUMN Paid"));
    QVERIFY(shop.program.exec(sql.versionWrite(11)));
    QVERIFY(Schema::upgrade());
    QVERIFY(matches());
    QCOMPARE(keptPaid(shop.program, first), 250000);
    // Asks for the one client as of today; second owes 0 and is left out, so only first and unpaid
    // remain.
    const std::optional<RecordArray> owing = payments.OwingInvoices({client}, QDate::currentDate());
    QVERIFY(owing);
    QCOMPARE(owing->rowCount(), 2); // the second invoice is paid in full
    // Column 2 is the project Id, 7 the amount paid and 8 the amount due: first owes 500.000 -
    // 250.000 = 250.000, and unpaid still owes its 500.000.
    QCOMPARE(owing->number(2, 0), first);
    QCOMPARE(owing->number(7, 0), 250000);
    QCOMPARE(owing->number(8, 0), 250000);
    QCOMPARE(owing->number(2, 1), unpaid);
    QCOMPARE(owing->number(8, 1), 500000);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::receiptNumbersUnique() {
    Workshop shop;
    const qint64 client = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 first = shop.addProject(kInvoice, client, QStringLiteral("COCINA"), kTotal);
    const qint64 second = shop.addProject(kInvoice, client, QStringLiteral("CLOSET"), kTotal);
    const qint64 user = userId(shop.program);
    const C_Payments payments;
    QVector<qint64> numbers;
    // All invoices share one receipt counter: four payments alternating between two invoices get 1
    // to 4, not 1, 1, 2, 2.
    for (qint64 project : {first, second, first, second})
        numbers.append(payments.Register_Payment(payment(project, 100000, user))->receiptNumber);
    QCOMPARE(numbers, (QVector<qint64>{1, 2, 3, 4}));
    // The unique index is the last guard.
    QVERIFY(!shop.program.exec("INSERT INTO Payment (Id_Project, PaymentDate, Amount, Method,"
                               " Receipt_Number, Id_User, CreateDate)"
                               " VALUES (?, '2026-01-01', 1, 'Efectivo', 3, 1, '2026-01-01')",
                               {first}));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::twoProgramsNeverTakeMoreThanDue() {
    Workshop shop;
    const qint64 client = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    // Due 30.000; two counters try 25 payments of 1.000 each.
    const qint64 project = shop.addProject(kInvoice, client, QStringLiteral("COCINA"), 60000);
    // Both processes start before either is waited on, so their payments interleave on the same
    // database. Together they try 50 × 1.000 = 50.000 against 30.000 due, so exactly 30 must
    // succeed and 20 be refused.
    QProcess first;
    QProcess second;
    for (QProcess* other : {&first, &second})
        other->start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kPayHelper), shop.program.folder(),
                      QString::number(project), QStringLiteral("1000"), QStringLiteral("25")});
    for (QProcess* other : {&first, &second}) {
        // Each process gets two minutes; a crash shows as a CrashExit, and any box other than the
        // expected refusal shows as exit code 2.
        QVERIFY(other->waitForFinished(120000));
        QCOMPARE(other->exitStatus(), QProcess::NormalExit);
        QCOMPARE(other->exitCode(), 0);
    }
    QCOMPARE(paidOn(shop.program, project), 30000);
    QCOMPARE(keptPaid(shop.program, project), 30000);
    // Thirty rows with thirty distinct receipt numbers: under contention no payment was stored
    // twice and no receipt number was handed out twice.
    QCOMPARE(shop.program.value("SELECT count(*) FROM Payment").toLongLong(), 30);
    QCOMPARE(shop.program.value("SELECT count(DISTINCT Receipt_Number) FROM Payment").toLongLong(),
             30);
    QCOMPARE(C_Payments().AmountDue(project).value_or(-1), 0);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::statementCells() {
    Workshop shop;
    const qint64 client = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("1.020.304"));
    const QDate day = QDate::currentDate();
    // Dated 40 days back so that its row's date differs from the others; it is never paid and is
    // checked only through its row in the statement.
    const qint64 open =
        shop.addProject(kInvoice, client, QStringLiteral("COCINA"), 1000000, {}, day.addDays(-40));
    const qint64 partly = shop.addProject(kInvoice, client, QStringLiteral("CLOSET"), 400000);
    const qint64 paid = shop.addProject(kInvoice, client, QStringLiteral("PUERTA"), 200000);
    shop.addProject(kQuote, client, QStringLiteral("REPISA"), 90000); // not in the statement
    const qint64 user = userId(shop.program);
    const C_Payments payments;
    QVERIFY(payments.Register_Payment(payment(partly, 50000, user)));
    QVERIFY(payments.Register_Payment(payment(paid, 100000, user)));
    // Marked closed, this invoice must still appear in the statement with due 0 and the state as
    // stored.
    QVERIFY(
        shop.program.exec("UPDATE Project SET State_Project = 'Cancelado' WHERE Id = ?", {paid}));
    // open is checked only through its statement row, never by its Id.
    Q_UNUSED(open);

    const Documents::DocumentResult written = PaymentDocuments::writeStatement(client, day);
    QVERIFY2(written.ok(), qPrintable(written.error));
    QCOMPARE(QFileInfo(written.path).fileName(), PaymentDocuments::statementFileName(client, day));
    const XlsxCells cells(written.path, PaymentDocuments::kStatementSheet);
    QVERIFY2(cells.isValid(), qPrintable(cells.error()));
    QCOMPARE(cells.cell("B2").text, QStringLiteral("ANA RUIZ"));
    QCOMPARE(cells.cell("B3").text, QStringLiteral("1.020.304"));
    QCOMPARE(cells.cell("B4").date, day);
    // Number, date, state, total, deposit, payments, due.
    struct Expected {
        int number;
        QDate date;
        const char* state;
        qint64 total, deposit, paidSum, due;
    };
    // Rows follow invoice number. Each due is total - deposit - payments, e.g. 400.000 - 200.000 -
    // 50.000 = 150.000, and the dues add up to 500.000 + 150.000 + 0 = 650.000.
    const Expected rows[] = {
        {1, day.addDays(-40), "inicial", 1000000, 500000, 0, 500000},
        {2, day, "inicial", 400000, 200000, 50000, 150000},
        {3, day, "Cancelado", 200000, 100000, 100000, 0},
    };
    // The total follows on the row after the last invoice, labelled in column F and summed in
    // column G; the row after that must be empty.
    int row = PaymentDocuments::kStatementFirstRow;
    for (const Expected& e : rows) {
        const QString r = QString::number(row++);
        QCOMPARE(cells.cell("A" + r).number, double(e.number));
        QCOMPARE(cells.cell("B" + r).date, e.date);
        QCOMPARE(cells.cell("C" + r).text, QString::fromLatin1(e.state));
        QCOMPARE(cells.cell("D" + r).number, double(e.total));
        QCOMPARE(cells.cell("E" + r).number, double(e.deposit));
        QCOMPARE(cells.cell("F" + r).number, double(e.paidSum));
        QCOMPARE(cells.cell("G" + r).number, double(e.due));
    }
    const QString total = QString::number(row);
    QCOMPARE(cells.cell("F" + total).text, PaymentDocuments::kTotalDue);
    QCOMPARE(cells.cell("G" + total).number, 650000.0);
    QVERIFY(cells.cell("A" + QString::number(row + 1)).kind == XlsxCells::Kind::Empty);

    // Its PDF beside it holds the same rows and the total due.
    QString error;
    // pdfPathOf gives the PDF written beside the spreadsheet; pdfText reports a failure through
    // error, which must stay empty.
    const QString text = DocumentSample::pdfText(PaymentDocuments::pdfPathOf(written.path), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString expectedTexts[] = {
        QStringLiteral("ESTADO DE CUENTA"),
        QStringLiteral("ANA RUIZ"),
        QStringLiteral("1.020.304"),
        QStringLiteral("1 %1 inicial $ 1.000.000 $ 500.000 $ 0 $ 500.000")
            .arg(day.addDays(-40).toString(QStringLiteral("dd/MM/yyyy"))),
        QStringLiteral("2 %1 inicial $ 400.000 $ 200.000 $ 50.000 $ 150.000")
            .arg(day.toString(QStringLiteral("dd/MM/yyyy"))),
        QStringLiteral("3 %1 Cancelado $ 200.000 $ 100.000 $ 100.000 $ 0")
            .arg(day.toString(QStringLiteral("dd/MM/yyyy"))),
        PaymentDocuments::kTotalDue + QStringLiteral(" $ 650.000")};
    // pdftotext may join a short amount to its sign ("$0"): the texts are compared unspaced.
    const QString unspaced = QString(text).remove(QLatin1Char(' '));
    for (const QString& expected : expectedTexts)
        QVERIFY2(unspaced.contains(QString(expected).remove(QLatin1Char(' '))),
                 qPrintable(expected + QStringLiteral(" in: ") + text));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::carteraGridCellsTotalsAges() {
    Workshop shop;
    const QDate today = QDate::currentDate();
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 beto = shop.addClient(QStringLiteral("BETO PAZ"), QStringLiteral("200"));
    // Each date falls in a different age bracket: today in 0–30, 45 days back in 31–60, and 100
    // days back in over 90.
    shop.addProject(kInvoice, beto, QStringLiteral("MESA"), 300000, {}, today.addDays(-100));
    shop.addProject(kInvoice, ana, QStringLiteral("COCINA"), 1000000, {}, today);
    shop.addProject(kInvoice, ana, QStringLiteral("CLOSET"), 400000, {}, today.addDays(-45));
    // PUERTA gets a payment of its whole due; it must leave the list, as must the quotation and
    // the sale.
    const qint64 paid = shop.addProject(kInvoice, beto, QStringLiteral("PUERTA"), 200000);
    shop.addProject(kQuote, ana, QStringLiteral("REPISA"), 90000);
    shop.addProject(kSale, ana, QStringLiteral("VENTA"), 10000);
    QVERIFY(C_Payments().Register_Payment(payment(paid, 100000, userId(shop.program))));

    QWidget* screen = openCartera(shop);
    QVERIFY(screen);
    const FlexGrid* table = grid(screen, "GridCartera");
    QCOMPARE(table->Rows(), 7); // header, 2 + total, 1 + total, the overall total
    // Clients come in name order, each client's invoices by number, then the client total. The
    // paid column is blank where nothing was paid, and each due is half the total.
    const QStringList expected[] = {
        {"ANA RUIZ", "2", Dates::toShort(today), "1.000.000", "500.000", "", "500.000", "0–30",
         "PAGOS"},
        {"ANA RUIZ", "3", Dates::toShort(today.addDays(-45)), "400.000", "200.000", "", "200.000",
         "31–60", "PAGOS"},
        {"ANA RUIZ", "TOTAL CLIENTE", "", "1.400.000", "700.000", "", "700.000", "", ""},
        {"BETO PAZ", "1", Dates::toShort(today.addDays(-100)), "300.000", "150.000", "", "150.000",
         "más de 90", "PAGOS"},
        {"BETO PAZ", "TOTAL CLIENTE", "", "300.000", "150.000", "", "150.000", "", ""},
        {"TOTAL CARTERA", "", "", "1.700.000", "850.000", "", "850.000", "", ""},
    };
    for (int r = 0; r < int(std::size(expected)); ++r)
        QCOMPARE(rowTexts(table, r + 1), expected[r]);
    // Overdue ages in dark red, the current one in the grid's colour.
    QCOMPARE(table->cellForeColor(2, ViewCartera::Age), QColor(128, 0, 0));
    QCOMPARE(table->cellForeColor(4, ViewCartera::Age), QColor(128, 0, 0));
    QCOMPARE(table->cellForeColor(1, ViewCartera::Age), defaultText(table));
    // Age totals by bracket: 0 holds ANA's 500.000, 1 her 200.000, 2 has no invoice and stays
    // blank rather than 0, and 3 holds BETO's 150.000; LblTotal is their sum, 850.000.
    QCOMPARE(label(screen, "LblAge0")->text(), QStringLiteral("500.000"));
    QCOMPARE(label(screen, "LblAge1")->text(), QStringLiteral("200.000"));
    QCOMPARE(label(screen, "LblAge2")->text(), QString());
    QCOMPARE(label(screen, "LblAge3")->text(), QStringLiteral("150.000"));
    QCOMPARE(label(screen, "LblTotal")->text(), QStringLiteral("850.000"));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::registeringUpdatesGridHistoryAndReceipt() {
    Workshop shop;
    QVERIFY(copyReceiptTemplate(shop.program));
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    shop.addProject(kInvoice, ana, QStringLiteral("COCINA"), 1000000);
    QWidget* screen = openCartera(shop);
    QVERIFY(screen);
    FlexGrid* table = grid(screen, "GridCartera");
    // Before an invoice is chosen the payments panel says to choose one, with nothing to press.
    QVERIFY(child<QWidget>(screen, "FrmPayments")->isVisibleTo(screen));
    QCOMPARE(label(screen, "LblInvoice")->text(), ViewCartera::kNoInvoiceYet);
    QVERIFY(!button(screen, "BtnPay")->isEnabled());
    QVERIFY(!button(screen, "BtnAnnul")->isEnabled());
    // Clicking the action column of the first invoice row chooses that invoice and enables paying.
    clickCell(table, 1, ViewCartera::Action);
    QVERIFY(child<QWidget>(screen, "FrmPayments")->isVisibleTo(screen));
    QVERIFY(button(screen, "BtnPay")->isEnabled());
    // The amount defaults to the amount due, the date to today.
    QCOMPARE(box(screen, "TxtAmount")->text(), QStringLiteral("500.000"));
    QCOMPARE(child<QDateEdit>(screen, "DtpDate")->date(), QDate::currentDate());
    // The amount is typed without separators; grid and labels show it formatted afterwards.
    box(screen, "TxtAmount")->setText(QStringLiteral("120000"));
    child<QComboBox>(screen, "CbnMethod")->setCurrentText(QStringLiteral("Cheque"));
    box(screen, "TxtReference")->setText(QStringLiteral("CH-778"));
    click(screen, "BtnPay");
    QCOMPARE(HelpLabels::textColor(label(screen, "LblhelpGeneral")), kSuccess);
    // The paid and due columns read 120.000 and 500.000 - 120.000 = 380.000.
    QCOMPARE(rowTexts(table, 1).mid(ViewCartera::Paid, 2), (QStringList{"120.000", "380.000"}));
    QCOMPARE(label(screen, "LblDue")->text(), QStringLiteral("380.000"));
    QCOMPARE(label(screen, "LblTotal")->text(), QStringLiteral("380.000"));
    const FlexGrid* paymentsGrid = grid(screen, "GridPayments");
    // Receipt number, date, amount, method, reference, and an empty annulment note.
    QCOMPARE(rowTexts(paymentsGrid, 1), (QStringList{"1", Dates::toShort(QDate::currentDate()),
                                                     "120.000", "Cheque", "CH-778", ""}));

    // The receipt is named by its number inside the receipt folder. Cells read back: H7 the
    // receipt number, B7 the date, A10 and A11 the client's name and document, G13 the amount, G15
    // the invoice total, G16 the method, G17 the reference and G18 the due left.
    const QString receiptPath = QDir(shop.program.folder())
                                    .filePath(PaymentDocuments::kReceiptFolder + "/" +
                                              PaymentDocuments::receiptFileName(1));
    const XlsxCells cells(receiptPath, Documents::kSheet);
    QVERIFY2(cells.isValid(), qPrintable(cells.error()));
    QCOMPARE(cells.cell("H7").number, 1.0);
    QCOMPARE(cells.cell("B7").date, QDate::currentDate());
    QCOMPARE(cells.cell("A10").text, QStringLiteral("ANA RUIZ"));
    QCOMPARE(cells.cell("A11").text, QStringLiteral("100"));
    QCOMPARE(cells.cell("G13").number, 120000.0);
    QCOMPARE(cells.cell("G14").number, 1.0);
    QCOMPARE(cells.cell("G15").number, 1000000.0);
    QCOMPARE(cells.cell("G16").text, QStringLiteral("Cheque"));
    QCOMPARE(cells.cell("G17").text, QStringLiteral("CH-778"));
    QCOMPARE(cells.cell("G18").number, 380000.0);
    // The PDF beside it.
    QFile pdf(PaymentDocuments::pdfPathOf(receiptPath));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five bytes.
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));

    // The rest pays the invoice in full: it leaves the list.
    click(screen, "BtnPay");
    // Only the header and the TOTAL CARTERA row remain.
    QCOMPARE(table->Rows(), 2);
    QCOMPARE(table->TextMatrix(1, 0), QStringLiteral("TOTAL CARTERA"));

    // The client history shows each invoice's amount due beside its state.
    QWidget* history = shop.open(QStringLiteral("ViewClients"), QStringLiteral("ViewClient"));
    QVERIFY(history);
    // Clicking the first client row fills GListProyecto with that client's projects.
    clickCell(grid(history, "GridList"), 1, 0);
    const FlexGrid* projects = grid(history, "GListProyecto");
    // The last column, headed Saldo, shows 0 for the invoice just paid in full.
    QCOMPARE(projects->TextMatrix(0, projects->Cols() - 1), QStringLiteral("Saldo"));
    QCOMPARE(projects->TextMatrix(1, projects->Cols() - 1), QStringLiteral("0"));
    // And writes the client's statement.
    click(history, "BtnStatement");
    // The statement is named by client and date inside the statement folder; the information box
    // gives its path with native separators.
    const QString statement =
        QDir(shop.program.folder())
            .filePath(PaymentDocuments::kStatementFolder + "/" +
                      PaymentDocuments::statementFileName(ana, QDate::currentDate()));
    const Messages::Box told = shop.program.messages().take();
    QCOMPARE(told.icon, Messages::Icon::Information);
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(statement)), qPrintable(told.text));
    QVERIFY(QFile::exists(statement));
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::annulOnScreen() {
    Workshop shop;
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 project = shop.addProject(kInvoice, ana, QStringLiteral("COCINA"), 1000000);
    QVERIFY(C_Payments().Register_Payment(payment(project, 100000, userId(shop.program))));
    QVERIFY(copyReceiptTemplate(shop.program));
    QWidget* screen = openCartera(shop);
    QVERIFY(screen);
    clickCell(grid(screen, "GridCartera"), 1, 0);
    FlexGrid* paymentsGrid = grid(screen, "GridPayments");
    // No payment chosen, then no reason: refused, nothing stored.
    click(screen, "BtnAnnul");
    QCOMPARE(label(screen, "LblhelpGeneral")->text(), ViewCartera::kChoosePayment);
    clickCell(paymentsGrid, 1, 0);
    click(screen, "BtnAnnul");
    QCOMPARE(label(screen, "LblhelpGeneral")->text(), ViewCartera::kReasonNeeded);
    box(screen, "TxtReference")->setText(QStringLiteral("VALOR ERRADO"));
    // Annulling asks for confirmation through a box, so the Yes answer is queued before the click.
    shop.program.messages().answer(Messages::Answer::Yes);
    click(screen, "BtnAnnul");
    QVERIFY(shop.program.messages().take().text.startsWith(QStringLiteral("¿Anular el pago")));
    QCOMPARE(HelpLabels::textColor(label(screen, "LblhelpGeneral")), kSuccess);
    QCOMPARE(paidOn(shop.program, project), 0);
    QCOMPARE(label(screen, "LblDue")->text(), QStringLiteral("500.000"));
    // Three rows: the header, the original payment now marked annulled by receipt 2, and the
    // -100.000 counter-entry.
    QCOMPARE(paymentsGrid->Rows(), 3);
    QCOMPARE(paymentsGrid->TextMatrix(1, 5), QStringLiteral("Anulado (recibo 2)"));
    QCOMPARE(paymentsGrid->TextMatrix(2, 2), QStringLiteral("-100.000"));
    QCOMPARE(paymentsGrid->TextMatrix(2, 3), C_Payments::kAnnulment);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

void TestCartera::consultantCannotRegister() {
    Workshop shop(2); // "CON"
    const qint64 ana = shop.addClient(QStringLiteral("ANA RUIZ"), QStringLiteral("100"));
    const qint64 project = shop.addProject(kInvoice, ana, QStringLiteral("COCINA"), 1000000);
    QWidget* screen = openCartera(shop);
    QVERIFY(screen);
    clickCell(grid(screen, "GridCartera"), 1, 0);
    QVERIFY(child<QWidget>(screen, "FrmPayments")->isVisibleTo(screen));
    QVERIFY(!button(screen, "BtnPay")->isEnabled());
    QVERIFY(!button(screen, "BtnAnnul")->isEnabled());
    QVERIFY(!box(screen, "TxtAmount")->isEnabled());
    // Clicking the disabled button must store nothing.
    click(screen, "BtnPay");
    QCOMPARE(paidOn(shop.program, project), 0);
    // Looking is allowed: the statement too.
    click(screen, "BtnStatement");
    QCOMPARE(HelpLabels::textColor(label(screen, "LblhelpGeneral")), kSuccess);
    VERIFY_NO_UNEXPECTED_BOXES(shop.program);
}

int main(int argc, char* argv[]) {
    // Six arguments are the program name, the flag, the folder, the project Id, the amount and the
    // count. The payer runs under QCoreApplication because it shows no windows; the tests need
    // QApplication for their widgets.
    if (argc == 6 && qstrcmp(argv[1], kPayHelper) == 0) {
        QCoreApplication app(argc, argv);
        return payRepeatedly(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(),
                             QByteArray(argv[4]).toLongLong(), QByteArray(argv[5]).toInt());
    }
    QApplication app(argc, argv);
    TestCartera test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cartera.moc"
