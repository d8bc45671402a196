/*
 * Shows the clients' receivables as one long list. Each owing client's invoices are followed by a
 * client total, and the list closes with a total of all; the amounts due by age sit under it.
 * Below, a panel shows the chosen invoice's payments and the entry to register or annul one.
 * fillList builds only the list's shape, a Block per client with its first row and invoice count;
 * the grid asks readRows for rows as they come into view, and a whole block is read at a time. A
 * click on an invoice row sets m_projectId, and showInvoice loads its payments; storing a payment
 * or an annulment writes its receipt and rebuilds both list and panel.
 */
#include "ViewCartera.h"

#include "Amounts.h"
#include "C_Payments.h"
#include "FieldChecks.h"
#include "FlexGrid.h"
#include "FollowupParts.h"
#include "FormParts.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "IdList.h"
#include "ListPages.h"
#include "MasterScreenParts.h"
#include "Messages.h"
#include "PaymentDocuments.h"
#include "Pictures.h"
#include "Screens.h"
#include "Session.h"
#include "TextLimits.h"
#include "Twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

// Refusal and hint texts, shown in the help strip, in the panel caption or as tooltips.
const QString ViewCartera::kChooseInvoice =
    QStringLiteral("Elija primero una factura de la lista.");
const QString ViewCartera::kChooseClient = QStringLiteral("Elija primero un cliente de la lista.");
const QString ViewCartera::kChoosePayment =
    QStringLiteral("Elija primero el pago que quiere anular.");
const QString ViewCartera::kBadAmount =
    QStringLiteral("Escriba el valor del pago: un valor entero mayor que cero.");
const QString ViewCartera::kReasonNeeded =
    QStringLiteral("Escriba en Referencia el motivo de la anulación.");
const QString ViewCartera::kLookOnly =
    QStringLiteral("Su perfil puede consultar la cartera pero no registrar pagos.");
const QString ViewCartera::kNoInvoiceYet =
    QStringLiteral("Elija una factura de la lista para ver sus pagos y registrar uno.");
const QString ViewCartera::kNothingDue = QStringLiteral("La factura no tiene saldo pendiente.");

namespace {

// Places, in twips. The list runs across the top under its title with "ESTADO DE CUENTA" and
// "SALIR" on the right, the totals by age under it; the chosen invoice's payments and the
// entry of a payment fill the panel below.
constexpr int kWidth = 17625;
constexpr int kHeight = 9300;
constexpr int kMargin = 120;
constexpr int kRow = 390;
constexpr int kListTop = 540;
constexpr int kListHeight = 4050;
// Worked out, the age totals sit at 540 + 4050 + 90 = 4680 twips. The panel starts at 4680 + 390 +
// 120 = 5190, which leaves it 9300 - 5190 - 90 = 4020 twips of height.
constexpr int kTotalsTop = kListTop + kListHeight + 90;
constexpr int kPanelTop = kTotalsTop + kRow + 120;
constexpr int kPanelPad = 90;

// One title per column, read by index in fillList for every col below Columns. Its order must
// therefore follow the column enum, and it needs at least Columns entries.
const QStringList kHeaders{
    QStringLiteral("Cliente"),     QStringLiteral("N° Factura"),  QStringLiteral("Fecha"),
    QStringLiteral("Valor Total"), QStringLiteral("Abono"),       QStringLiteral("Pagos"),
    QStringLiteral("Saldo"),       QStringLiteral("Edad (días)"), QStringLiteral("Acción")};
// Titles of the payments grid. showInvoice fills columns 0 to 5 in this order, and the text
// columns 3 and 4 are the method and reference.
const QStringList kPaymentHeaders{QStringLiteral("Recibo N°"),  QStringLiteral("Fecha"),
                                  QStringLiteral("Valor"),      QStringLiteral("Forma de Pago"),
                                  QStringLiteral("Referencia"), QStringLiteral("Estado")};
const QString kPayments = QStringLiteral("PAGOS");
const QString kClientTotal = QStringLiteral("TOTAL CLIENTE");
const QString kAllTotal = QStringLiteral("TOTAL CARTERA");
const QColor kTotalRow{255, 236, 179};
const QColor kOverdue{128, 0, 0}; // dark red

// Places a caption and a value label side by side on one row, the value starting where the caption
// ends. It returns the value label so its text can be set later.
QLabel* captionedValue(QWidget* parent, const QString& captionName, const QString& captionText,
                       const QString& valueName, int left, int top, int captionWidth,
                       int valueWidth) {
    place(FormParts::caption(captionName, captionText, parent), left, top, captionWidth, kRow);
    QLabel* value = FollowupParts::valueBox(valueName, parent);
    place(value, left + captionWidth, top, valueWidth, kRow);
    return value;
}

} // namespace

// build must run before showNoInvoice and fillList, because both write into widgets it creates.
// The help strip starts hidden and the entries start disabled until an invoice is chosen.
ViewCartera::ViewCartera(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ViewCartera"));
    setFixedSize(twips(kWidth), twips(kHeight));
    build();
    Pictures::applyBackground(this);
    m_help->hide();
    showNoInvoice();
    fillList();
}

void ViewCartera::build() {
    // 17625 - 2 × 120 = 17385 twips between the margins, the width of both the list and the
    // payments panel.
    const int inner = kWidth - 2 * kMargin;
    place(FollowupParts::underlinedCaption(QStringLiteral("LblTitle"),
                                           QStringLiteral("Cartera de Clientes"), this),
          kMargin, 90, 6000, kRow);
    QPushButton* exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(exit, kWidth - kMargin - 1800, 60, 1800, 450);
    QPushButton* statement =
        FormParts::button(QStringLiteral("BtnStatement"), QStringLiteral("ESTADO DE CUENTA"), this);
    // Sits 120 twips left of SALIR: 17625 - 120 - 1800 - 120 - 2700 = 12885.
    place(statement, kWidth - kMargin - 1800 - 120 - 2700, 60, 2700, 450);

    m_list = new FlexGrid(this);
    m_list->setObjectName(QStringLiteral("GridCartera"));
    m_list->setTextColumn(Client);
    FollowupParts::startNarrow(m_list);
    place(m_list, kMargin, kListTop, inner, kListHeight);

    // The amount due of every client by age, and in all.
    int left = kMargin;
    // Each age bucket takes 1250 twips of caption, 2050 of value and 120 of gap, 3420 in all. The
    // overall total then takes whatever width is left up to the right margin.
    for (int bucket = 0; bucket < DueAge::kBuckets; ++bucket) {
        m_ageTotals.append(captionedValue(
            this, QStringLiteral("LblAgeCaption%1").arg(bucket), DueAge::text(bucket),
            QStringLiteral("LblAge%1").arg(bucket), left, kTotalsTop, 1250, 2050));
        left += 1250 + 2050 + 120;
    }
    m_total = captionedValue(this, QStringLiteral("LblTotalCaption"), kAllTotal,
                             QStringLiteral("LblTotal"), left, kTotalsTop, 2000,
                             kMargin + inner - left - 2000);
    // Bucket 0 keeps the normal text colour; every later bucket is painted in the overdue colour.
    for (int bucket = 1; bucket < DueAge::kBuckets; ++bucket) {
        QPalette palette = m_ageTotals[bucket]->palette();
        palette.setColor(QPalette::WindowText, kOverdue);
        m_ageTotals[bucket]->setPalette(palette);
    }

    m_panel = MasterScreenParts::panel(QStringLiteral("FrmPayments"), this);
    place(m_panel, kMargin, kPanelTop, inner, kHeight - kPanelTop - 90);
    // Passes 17385 - 2 × 90 = 17205 twips, the width inside the panel's padding.
    buildPayments(m_panel, inner - 2 * kPanelPad);

    // A click and Enter on a list row both go to GridCartera_Click.
    connect(m_list, &FlexGrid::Click, this, [this](int row, int) { GridCartera_Click(row); });
    connect(m_list, &FlexGrid::Activated, this, [this](int row, int) { GridCartera_Click(row); });
    connect(statement, &QPushButton::clicked, this, &ViewCartera::BtnStatement_Click);
    connect(exit, &QPushButton::clicked, this, [this] { closeScreen(this); });

    QWidget* order[] = {m_list,      m_payments, m_date,  m_amount,  m_method,
                        m_reference, m_pay,      m_annul, statement, exit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ViewCartera::buildPayments(QWidget* panel, int width) {
    const int left = kPanelPad;
    m_invoice = FollowupParts::underlinedCaption(QStringLiteral("LblInvoice"), QString(), panel);
    place(m_invoice, left, 60, 9000, kRow);
    m_due =
        captionedValue(panel, QStringLiteral("LblDueCaption"), QStringLiteral("SALDO PENDIENTE"),
                       QStringLiteral("LblDue"), left + 9200, 60, 2300, width - 9200 - 2300);

    // The payments grid is 9600 wide and 4020 - 390 - 240 - 600 = 2790 high. This leaves room for
    // the 600-high help strip at the bottom of the panel.
    const int gridWidth = 9600;
    const int panelHeight = kHeight - kPanelTop - 90;
    m_payments = new FlexGrid(panel);
    m_payments->setObjectName(QStringLiteral("GridPayments"));
    m_payments->setTextColumns({3, 4});
    FollowupParts::startNarrow(m_payments);
    place(m_payments, left, 60 + kRow + 90, gridWidth, panelHeight - kRow - 240 - 600);

    // The entry of a payment, to the right of its invoice's payments.
    const int entryLeft = left + gridWidth + 180;
    const int captionWidth = 2000;
    // With a panel width of 17205: entryLeft = 90 + 9600 + 180 = 9870, and fieldWidth = 17205 + 90
    // - 9870 - 2000 = 5425.
    const int fieldWidth = width + left - entryLeft - captionWidth;
    int top = 60 + kRow + 90;
    place(FormParts::caption(QStringLiteral("LblDate"), QStringLiteral("Fecha"), panel), entryLeft,
          top, captionWidth, kRow);
    m_date = new QDateEdit(panel);
    m_date->setObjectName(QStringLiteral("DtpDate"));
    m_date->setCalendarPopup(true);
    place(m_date, entryLeft + captionWidth, top, fieldWidth, kRow);
    top += kRow + 60;
    place(FormParts::caption(QStringLiteral("LblAmount"), QStringLiteral("Valor"), panel),
          entryLeft, top, captionWidth, kRow);
    m_amount = FormParts::field(QStringLiteral("TxtAmount"), panel, true);
    Fields::keepAmount(m_amount);
    place(m_amount, entryLeft + captionWidth, top, fieldWidth, kRow);
    top += kRow + 60;
    place(FormParts::caption(QStringLiteral("LblMethod"), QStringLiteral("Forma de pago"), panel),
          entryLeft, top, captionWidth, kRow);
    m_method = new QComboBox(panel);
    m_method->setObjectName(QStringLiteral("CbnMethod"));
    m_method->addItems(C_Payments::kMethods);
    place(m_method, entryLeft + captionWidth, top, fieldWidth, kRow);
    top += kRow + 60;
    place(FormParts::caption(QStringLiteral("LblReference"), QStringLiteral("Referencia"), panel),
          entryLeft, top, captionWidth, kRow);
    m_reference = FormParts::field(QStringLiteral("TxtReference"), panel);
    Fields::limitText(m_reference, TextLimits::kCode);
    place(m_reference, entryLeft + captionWidth, top, fieldWidth, kRow);
    FormParts::greyWhenBlocked(m_amount);
    FormParts::greyWhenBlocked(m_reference);
    top += kRow + 120;
    // The two buttons share the entry's width with a 120 gap: (17205 + 90 - 9870 - 120) / 2 = 3652
    // each, the integer division dropping the half.
    const int buttonWidth = (width + left - entryLeft - 120) / 2;
    m_pay = FormParts::button(QStringLiteral("BtnPay"), QStringLiteral("REGISTRAR PAGO"), panel);
    place(m_pay, entryLeft, top, buttonWidth, 450);
    m_annul = FormParts::button(QStringLiteral("BtnAnnul"), QStringLiteral("ANULAR PAGO"), panel);
    place(m_annul, entryLeft + buttonWidth + 120, top, buttonWidth, 450);

    m_help = HelpLabels::makeMessageStrip(panel);
    place(m_help, left, panelHeight - 90 - 600, width, 600);

    // A look-only profile gets every entry disabled with the kLookOnly tooltip. showInvoice
    // enables the entries only when mayRegister is true, so they stay disabled for that profile.
    if (!mayRegister()) {
        for (QWidget* entry : entries()) {
            entry->setEnabled(false);
            entry->setToolTip(kLookOnly);
        }
    }
    // The payment "ANULAR PAGO" acts on: the row the clerk clicked, or Enter on it.
    connect(m_payments, &FlexGrid::Click, this, [this](int row, int) { m_chosenPayment = row; });
    // The stored value is the grid row, 1 for the first payment. BtnAnnul_Click subtracts 1 to
    // index m_paymentIds and m_annullable.
    connect(m_payments, &FlexGrid::Activated, this,
            [this](int row, int) { m_chosenPayment = row; });
    connect(m_pay, &QPushButton::clicked, this, &ViewCartera::BtnPay_Click);
    connect(m_annul, &QPushButton::clicked, this, &ViewCartera::BtnAnnul_Click);
}

// The six widgets that register or annul a payment, enabled and disabled together.
QVector<QWidget*> ViewCartera::entries() const {
    return {m_date, m_amount, m_method, m_reference, m_pay, m_annul};
}

// Columns 2 to 5 of a DueTotals row hold the total, deposit, paid and due amounts. The same layout
// fills both the grand total and each client's total.
void ViewCartera::takeSums(Row& row, const RecordArray& totals, qint64 r) {
    row.total = totals.number(2, r);
    row.deposit = totals.number(3, r);
    row.paid = totals.number(4, r);
    row.due = totals.number(5, r);
}

// A session whose user alias is "CON" may only look; any other alias may register and annul.
bool ViewCartera::mayRegister() const {
    return Session::instance().user().alias != QStringLiteral("CON");
}

void ViewCartera::fillList() {
    // m_today is fixed here and used by every later page read, so ages and totals stay on one day
    // until the list is rebuilt.
    m_today = QDate::currentDate();
    const C_Payments payments;
    // The list's shape: each owing client's invoices then its total, in the list's order; the
    // rows themselves are read a page at a time as they come in sight.
    const std::optional<RecordArray> clients = payments.OwingClients();
    m_blocks.clear();
    QHash<qint64, int> blockOf;
    // Row 0 holds the titles. For example, client A with 3 invoices gets firstRow 1, invoices on
    // rows 1 to 3 and its total on row 4. Client B with 2 invoices gets firstRow 5, rows 5 and 6,
    // and its total on 7. m_allRow is then 8.
    int row = 1;
    for (qint64 r = 0; clients && r < clients->rowCount(); ++r) {
        Block block;
        block.clientId = clients->number(0, r);
        block.firstRow = row;
        block.invoices = int(clients->number(1, r));
        row += block.invoices + 1;
        blockOf.insert(block.clientId, int(m_blocks.size()));
        m_blocks.append(block);
    }
    m_allRow = row;
    // An empty client list asks for the sums over every client, and its first row becomes the
    // TOTAL CARTERA row. When no row comes back, m_all and the age labels stay at zero.
    const std::optional<RecordArray> totals = payments.DueTotals({}, m_today);
    const bool summed = totals && !totals->isEmpty();
    m_all = Row{};
    m_all.kind = Row::AllTotal;
    if (summed)
        takeSums(m_all, *totals, 0);

    // The grid restarts with only the title row; all other rows are supplied through readRows.
    m_list->setRows(1);
    m_list->setCols(Columns);
    for (int col = 0; col < Columns; ++col)
        m_list->setTextMatrix(0, col, kHeaders.at(col));
    m_list->setRowSource(m_allRow, [this](const QVector<int>& rows) { readRows(rows); });
    // The widest texts: the largest amounts (the total of all), "TOTAL CLIENTE" (the first
    // client's total) and the longest client names (their first invoices).
    QVector<int> widest{m_allRow};
    if (!m_blocks.isEmpty())
        widest.append(m_blocks.first().firstRow + m_blocks.first().invoices);
    if (!m_blocks.isEmpty()) {
        for (qint64 clientId :
             ListPages::widestIds({payments.LongestOwingNames(ListPages::kMostPerField)})) {
            const int block = blockOf.value(clientId, -1);
            if (block >= 0)
                widest.append(m_blocks.at(block).firstRow);
        }
    }
    // Sorting keeps one block's rows together, so readRows adds each unread block only once.
    std::sort(widest.begin(), widest.end());
    // These rows are read before fitColumns so the widths follow the widest texts rather than
    // whichever page happens to be read first.
    m_list->readRows(widest);
    fitColumns(*m_list);
    GridPaint::pvSetColors(*m_list, GridPaint::kBandEven, GridPaint::kBandOdd);
    m_list->paintEachRow([this](int row) { paintRow(row); });
    const QVector<qint64> byAge =
        summed ? DueAge::split(*totals, 0) : QVector<qint64>(DueAge::kBuckets, 0);
    for (int bucket = 0; bucket < DueAge::kBuckets; ++bucket)
        m_ageTotals[bucket]->setText(Amounts::display(byAge.at(bucket)));
    m_total->setText(Amounts::display(m_all.due));
}

int ViewCartera::blockAt(int row) const {
    // The last block whose first row is at or before `row`.
    const auto after =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
                         [](int r, const Block& block) { return r < block.firstRow; });
    // Rows before the first block belong to no block: the title row, or every row when there are
    // no blocks. Rows from m_allRow on belong to none either. With the example blocks (firstRow 1
    // and 5, m_allRow 8), row 6 gives 1, row 4 gives 0, and rows 0 and 8 give -1.
    if (after == m_blocks.begin() || row >= m_allRow)
        return -1;
    return int(after - m_blocks.begin()) - 1;
}

// Returns null for rows of blocks not read yet, so callers must read first or skip the row.
const ViewCartera::Row* ViewCartera::rowAt(int row) const {
    if (row == m_allRow)
        return &m_all;
    const int block = blockAt(row);
    if (block < 0 || !m_blocks.at(block).read)
        return nullptr;
    const Block& b = m_blocks.at(block);
    const int at = row - b.firstRow;
    // An index outside the block's rows also returns null.
    return at >= 0 && at < b.rows.size() ? &b.rows.at(at) : nullptr;
}

// Reads the given blocks in groups of at most IdList::kMostPerStatement clients. Each group takes
// two queries: one for the invoices and one for the client totals.
void ViewCartera::readBlocks(const QVector<int>& blocks) {
    const C_Payments payments;
    for (int from = 0; from < blocks.size(); from += IdList::kMostPerStatement) {
        const QVector<int> part = blocks.mid(from, IdList::kMostPerStatement);
        QVector<qint64> clients;
        QHash<qint64, int> blockOf;
        for (int block : part) {
            clients.append(m_blocks.at(block).clientId);
            blockOf.insert(m_blocks.at(block).clientId, block);
            Block& b = m_blocks[block];
            b.read = true;
            // An invoice paid meanwhile by another counter leaves its row empty until the list
            // is read again.
            b.rows = QVector<Row>(b.invoices + 1);
            // The last row of each block is its client total; its sums come from the second query.
            b.rows.last().kind = Row::ClientTotal;
            b.rows.last().clientId = b.clientId;
        }
        const std::optional<RecordArray> invoices = payments.OwingInvoices(clients, m_today);
        // Counts the invoices placed per block so far; rows are filled in the order the query
        // returns them.
        QHash<int, int> filled;
        for (qint64 r = 0; invoices && r < invoices->rowCount(); ++r) {
            const int block = blockOf.value(invoices->number(0, r), -1);
            if (block < 0)
                continue;
            Block& b = m_blocks[block];
            const int at = filled.value(block);
            // Every invoice row of the client sets the total row's name, even one beyond the
            // expected count, which is then dropped.
            b.rows.last().client = invoices->text(1, r);
            if (at >= b.invoices)
                continue;
            filled.insert(block, at + 1);
            Row& row = b.rows[at];
            row.clientId = b.clientId;
            row.client = invoices->text(1, r);
            row.projectId = invoices->number(2, r);
            row.number = invoices->number(3, r);
            row.date = invoices->text(4, r);
            row.total = invoices->number(5, r);
            row.deposit = invoices->number(6, r);
            row.paid = invoices->number(7, r);
            row.due = invoices->number(8, r);
            row.age = int(invoices->number(9, r));
        }
        const std::optional<RecordArray> totals = payments.DueTotals(clients, m_today);
        for (qint64 r = 0; totals && r < totals->rowCount(); ++r) {
            const int block = blockOf.value(totals->number(0, r), -1);
            if (block < 0)
                continue;
            takeSums(m_blocks[block].rows.last(), *totals, r);
        }
    }
}

// Collects the unread blocks behind the requested rows, reads them, then writes the text of every
// row it can find. A block is only compared with the last one appended, so sorted rows add each
// block once.
void ViewCartera::readRows(const QVector<int>& rows) {
    QVector<int> unread;
    for (int row : rows) {
        const int block = blockAt(row);
        if (block >= 0 && !m_blocks.at(block).read && (unread.isEmpty() || unread.last() != block))
            unread.append(block);
    }
    readBlocks(unread);
    for (int row : rows) {
        const Row* found = rowAt(row);
        if (!found)
            continue;
        const Row& r = *found;
        const bool invoice = r.kind == Row::Invoice;
        // An invoice row the query did not fill keeps projectId 0 and stays blank.
        if (invoice && r.projectId == 0)
            continue;
        m_list->setTextMatrix(row, Client, r.kind == Row::AllTotal ? kAllTotal : r.client);
        m_list->setTextMatrix(row, Number,
                              invoice                      ? QString::number(r.number)
                              : r.kind == Row::ClientTotal ? kClientTotal
                                                           : QString());
        m_list->setTextMatrix(row, Date, invoice ? FollowupParts::shownDate(r.date) : QString());
        m_list->setTextMatrix(row, Total, Amounts::display(r.total));
        m_list->setTextMatrix(row, Deposit, Amounts::display(r.deposit));
        m_list->setTextMatrix(row, Paid, Amounts::display(r.paid));
        m_list->setTextMatrix(row, Due, Amounts::display(r.due));
        // Age and the PAGOS action show only on invoices; total rows leave those cells empty.
        m_list->setTextMatrix(row, Age, invoice ? DueAge::text(r.age) : QString());
        m_list->setTextMatrix(row, Action, invoice ? kPayments : QString());
    }
}

// Called for each row; rows whose block is not read yet stay unpainted.
void ViewCartera::paintRow(int row) {
    const Row* found = rowAt(row);
    if (!found)
        return;
    const Row& r = *found;
    m_list->setRow(row);
    // The amount columns, from Total to Due in the column enum's order, are right-aligned on every
    // kind of row.
    for (int col = Total; col <= Due; ++col) {
        m_list->setCol(col);
        m_list->setCellAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Total rows get the kTotalRow background on every column and none of the invoice styling.
    if (r.kind != Row::Invoice) {
        for (int col = 0; col < Columns; ++col) {
            m_list->setCol(col);
            m_list->setCellBackColor(kTotalRow);
        }
        return;
    }
    m_list->setCol(Age);
    m_list->setCellAlignment(Qt::AlignCenter);
    // Only an age above 0 days is painted dark red.
    if (r.age > 0)
        m_list->setCellForeColor(kOverdue);
    m_list->setCol(Action);
    m_list->setCellBackColor(GridPaint::kActionColumn);
    m_list->setCellForeColor(GridPaint::kActionText);
    m_list->setCellAlignment(Qt::AlignCenter);
}

void ViewCartera::GridCartera_Click(int row) {
    // Reads the clicked row first, since a row may be clicked before it was ever read.
    m_list->readRows({row});
    const Row* found = rowAt(row);
    if (!found || found->kind == Row::AllTotal)
        return;
    const Row r = *found;
    m_clientId = r.clientId;
    m_clientName = r.client;
    // A client total sets only the client that ESTADO DE CUENTA writes for, and the panel keeps
    // whatever invoice it showed. An unfilled invoice row does the same.
    if (r.kind != Row::Invoice || r.projectId == 0)
        return;
    m_projectId = r.projectId;
    m_number = r.number;
    m_help->clear();
    m_help->hide();
    showInvoice();
    m_date->setDate(QDate::currentDate());
    // showInvoice has just set m_chosenDue, so the amount starts as the full balance due.
    m_amount->setText(Amounts::typing(m_chosenDue));
    m_reference->clear();
}

// Leaves only the title row; used before filling payments and for the empty state.
void ViewCartera::emptyPayments() {
    m_payments->setRows(1);
    m_payments->setCols(int(kPaymentHeaders.size()));
    for (int col = 0; col < m_payments->Cols(); ++col)
        m_payments->setTextMatrix(0, col, kPaymentHeaders.at(col));
}

// Disables every entry whatever the profile; m_projectId is left as it is.
void ViewCartera::showNoInvoice() {
    m_invoice->setText(kNoInvoiceYet);
    m_due->clear();
    m_date->setDate(QDate::currentDate());
    emptyPayments();
    fitColumns(*m_payments);
    // The empty grid in the grids' own ground, as when an invoice without payments is chosen.
    GridPaint::pvSetColors(*m_payments, GridPaint::kBandEven, GridPaint::kBandOdd);
    for (QWidget* entry : entries())
        entry->setEnabled(false);
}

// Reloads the amount due and the payments from storage on every call, so it also refreshes the
// panel after a payment.
void ViewCartera::showInvoice() {
    m_panel->show();
    for (QWidget* entry : entries())
        entry->setEnabled(mayRegister());
    const C_Payments payments;
    // A missing amount due counts as 0.
    m_chosenDue = payments.AmountDue(m_projectId).value_or(0);
    m_invoice->setText(
        QStringLiteral("FACTURA N° %1 · CLIENTE: %2").arg(m_number).arg(m_clientName));
    m_due->setText(Amounts::display(m_chosenDue));
    // For registering profiles, the date cannot go past today, so a payment is never dated in the
    // future.
    if (mayRegister())
        m_date->setDateRange(QDate(2000, 1, 1), QDate::currentDate());

    emptyPayments();
    const std::optional<RecordArray> stored = payments.InvoicePayments(m_projectId);
    const qint64 rows = stored ? stored->rowCount() : 0;
    m_paymentIds.clear();
    m_annullable.clear();
    // The previous choice is dropped because the grid rows now belong to this invoice's payments.
    m_chosenPayment = 0;
    m_payments->setRows(int(rows) + 1);
    for (qint64 r = 0; r < rows; ++r) {
        const int row = int(r) + 1;
        m_payments->setTextMatrix(row, 0, stored->text(5, r));
        m_payments->setTextMatrix(row, 1, FollowupParts::shownDate(stored->text(1, r)));
        m_payments->setTextMatrix(row, 2, Amounts::display(stored->number(2, r)));
        m_payments->setTextMatrix(row, 3, stored->text(3, r));
        m_payments->setTextMatrix(row, 4, stored->text(4, r));
        // A receipt that annuls another (column 6 set) and a receipt annulled by another (column 7
        // names it) are both marked and cannot be annulled. An empty state means the payment may
        // be annulled.
        QString state;
        if (!stored->text(6, r).isEmpty())
            state = QStringLiteral("Anula otro recibo");
        else if (!stored->text(7, r).isEmpty())
            state = QStringLiteral("Anulado (recibo %1)").arg(stored->text(7, r));
        m_payments->setTextMatrix(row, 5, state);
        // m_paymentIds and m_annullable are indexed by grid row minus 1.
        m_paymentIds.append(stored->number(0, r));
        m_annullable.append(state.isEmpty());
    }
    fitColumns(*m_payments);
    GridPaint::pvSetColors(*m_payments, GridPaint::kBandEven, GridPaint::kBandOdd);
    // Negative numbers in the Valor column are painted in kNegative.
    GridPaint::NumbersNegative(*m_payments, 2, GridPaint::kNegative);
}

// Checks in order: the profile, a chosen invoice, then the amount. Each refusal appears in the
// help strip and stores nothing.
void ViewCartera::BtnPay_Click() {
    m_help->show();
    if (!mayRegister()) {
        HelpLabels::showRefusal(m_help, kLookOnly);
        return;
    }
    if (m_projectId == 0) {
        HelpLabels::showRefusal(m_help, kChooseInvoice);
        return;
    }
    const std::optional<qint64> amount = Amounts::typed(m_amount->text());
    // Refuses an amount that fails to parse, fails Amounts::isWhole, or is 0 or less, and marks
    // the field.
    if (!amount || !Amounts::isWhole(m_amount->text()) || *amount <= 0) {
        Fields::markEmpty(m_amount, Fields::kEmptyDark);
        HelpLabels::showRefusal(m_help, kBadAmount);
        return;
    }
    Fields::markFilled(m_amount);
    C_Payments::Payment payment;
    payment.Id_Project = m_projectId;
    payment.date = m_date->date();
    payment.amount = *amount;
    payment.method = m_method->currentText();
    payment.reference = m_reference->text();
    // The payment is recorded under the session's user, with the method as the combo shows it.
    payment.Id_User = Session::instance().user().id;
    const std::optional<C_Payments::Registered> registered = C_Payments().Register_Payment(payment);
    if (!registered) {
        HelpLabels::showRefusal(m_help, QStringLiteral("No se registró el pago."));
        return;
    }
    afterStored(*registered, QStringLiteral("Pago registrado"));
}

void ViewCartera::BtnAnnul_Click() {
    m_help->show();
    if (!mayRegister()) {
        HelpLabels::showRefusal(m_help, kLookOnly);
        return;
    }
    const int row = m_chosenPayment;
    // The chosen row must be a payment row, 1 up to the number of payments, with an empty state.
    // The reset value 0 means no payment was chosen.
    if (m_projectId == 0 || row < 1 || row > m_paymentIds.size() || !m_annullable.at(row - 1)) {
        HelpLabels::showRefusal(m_help, kChoosePayment);
        return;
    }
    // The reference serves as the reason for annulling and must not be blank.
    if (m_reference->text().trimmed().isEmpty()) {
        Fields::markEmpty(m_reference, Fields::kEmptyDark);
        HelpLabels::showRefusal(m_help, kReasonNeeded);
        return;
    }
    Fields::markFilled(m_reference);
    Messages::Box question;
    question.text = QStringLiteral("¿Anular el pago del recibo N° %1 por %2?")
                        .arg(m_payments->TextMatrix(row, 0), m_payments->TextMatrix(row, 2));
    question.icon = Messages::Icon::Question;
    question.buttons = Messages::Buttons::YesNo;
    question.title = QStringLiteral("Anular pago");
    question.defaultAnswer = Messages::Answer::No;
    if (Messages::show(question) != Messages::Answer::Yes)
        return;
    // The annulment takes the date field and the reference as its date and reason.
    const std::optional<C_Payments::Registered> registered =
        C_Payments().Annul_Payment(m_paymentIds.at(row - 1), m_date->date(), m_reference->text(),
                                   Session::instance().user().id);
    if (!registered) {
        HelpLabels::showRefusal(m_help, QStringLiteral("No se anuló el pago."));
        return;
    }
    afterStored(*registered, QStringLiteral("Pago anulado"));
}

// Runs once a payment or annulment is stored. It writes the receipt for the stored id, rebuilds
// the list and age totals, then reloads the invoice panel before reporting. A receipt that fails
// to write does not undo the stored payment; the message then gives the receipt number and the
// error.
void ViewCartera::afterStored(const C_Payments::Registered& registered, const QString& what) {
    const Documents::DocumentResult receipt = PaymentDocuments::writeReceipt(registered.id);
    fillList();
    showInvoice();
    // Presets the next amount to the new balance due.
    m_amount->setText(Amounts::typing(m_chosenDue));
    m_reference->clear();
    if (receipt.ok())
        HelpLabels::showSuccess(m_help, QStringLiteral("%1. Recibo de caja N° %2: %3")
                                            .arg(what)
                                            .arg(registered.receiptNumber)
                                            .arg(QDir::toNativeSeparators(receipt.path)));
    else
        HelpLabels::showRefusal(m_help, QStringLiteral("%1 (recibo N° %2), pero el recibo no se "
                                                       "pudo escribir: %3")
                                            .arg(what)
                                            .arg(registered.receiptNumber)
                                            .arg(receipt.error));
}

// Needs a client chosen from the list, through an invoice row or a client total. It writes the
// statement as of today and reports its path or error in the help strip.
void ViewCartera::BtnStatement_Click() {
    if (m_clientId == 0) {
        m_panel->show();
        m_help->show();
        HelpLabels::showRefusal(m_help, kChooseClient);
        return;
    }
    const Documents::DocumentResult written =
        PaymentDocuments::writeStatement(m_clientId, QDate::currentDate());
    m_panel->show();
    m_help->show();
    if (written.ok())
        HelpLabels::showSuccess(m_help,
                                QStringLiteral("Estado de cuenta de %1: %2")
                                    .arg(m_clientName, QDir::toNativeSeparators(written.path)));
    else
        HelpLabels::showRefusal(m_help, written.error);
}

// Writes the statement for a client given by the caller and reports the result in message boxes
// instead of the help strip. A clientId of 0 is refused with kChooseClient.
void ViewCartera::writeStatementOf(qint64 clientId) {
    if (clientId == 0) {
        Messages::show(kChooseClient, Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Estado de cuenta"));
        return;
    }
    const Documents::DocumentResult written =
        PaymentDocuments::writeStatement(clientId, QDate::currentDate());
    Messages::show(written.ok() ? QStringLiteral("Estado de cuenta guardado en %1")
                                      .arg(QDir::toNativeSeparators(written.path))
                                : written.error,
                   written.ok() ? Messages::Icon::Information : Messages::Icon::Warning,
                   Messages::Buttons::Ok, QStringLiteral("Estado de cuenta"));
}
