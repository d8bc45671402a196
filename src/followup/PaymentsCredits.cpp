/*
 * A screen that reconciles one open invoice at a time against the providers' invoices. The
 * constructor builds the widgets and Form_Load lists the open invoices. Choosing a row sets
 * G_IdProject, fills the header and the lines, and resets m_lineEntries so that each line has no
 * entry. Choosing a line sets G_PosDetail and loads the entry boxes. "INGRESAR" stores that line's
 * Entry, writes grid columns 6 to 8 and recomputes the totals. "FINALIZAR PROYECTO" needs an entry
 * on every line, pairs the entries with the detail ids by row position, and calls
 * Finish_Reconciliation. The UnsavedWork predicate reads G_IdProject and m_lineEntries.
 */
#include "PaymentsCredits.h"

#include "Amounts.h"
#include "C_Project.h"
#include "Database.h"
#include "ElidedText.h"
#include "FieldChecks.h"
#include "FlexGrid.h"
#include "FollowupParts.h"
#include "FormParts.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "MasterScreenParts.h"
#include "Pictures.h"
#include "Screens.h"
#include "TextLimits.h"
#include "Twips.h"
#include "UnsavedWork.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

// Refusal and result texts for the message strip: kFillRed when a box is empty, kChooseLine when
// "INGRESAR" has no line, kMissingLines when lines lack entries, and kFinished or kNotFinished
// after Finish_Reconciliation.
const QString PaymentsCredits::kFillRed =
    QStringLiteral("Para ingresar la conciliación debe llenar los campos en Rojo!!!");
const QString PaymentsCredits::kChooseLine = QStringLiteral(
    "Para ingresar la conciliación debe escoger un material del detalle del proyecto!!!");
const QString PaymentsCredits::kMissingLines =
    QStringLiteral("debe diligenciar todos materiales!!!");
const QString PaymentsCredits::kFinished =
    QStringLiteral(" conciliación del proyecto realizada con exito!");
const QString PaymentsCredits::kNotFinished =
    QStringLiteral("No guardo revisar insercion a la BD!");

namespace {

// Places, in twips. The open invoices run along the top with "SALIR" on the right; the chosen
// invoice fills the panel below: its heading on one line, the description, the lines, the
// entry of one line's reconciliation, the totals with "FINALIZAR PROYECTO" and the message
// strip.
constexpr int kWidth = 16305;
constexpr int kHeight = 7860;
constexpr int kMargin = 120;
constexpr int kRow = 390;
constexpr int kProjectsTop = 480;
constexpr int kProjectsWidth = 9600;
constexpr int kProjectsHeight = 1860;
constexpr int kExitWidth = 1800;
// Below the open invoices: 480 + 1860 + 90 = 2430 twips. The panel therefore gets 7860 - 2430 - 90
// = 5340 twips of height.
constexpr int kPanelTop = kProjectsTop + kProjectsHeight + 90;
constexpr int kPanelPad = 90;
// From here down, the tops are measured inside the panel, not the window. Entry row: 1620 + 1980 +
// 90 = 3690. Totals: 3690 + 390 + 90 = 4170. Strip: 4170 + 390 + 90 = 4650.
constexpr int kLinesTop = 1620;
constexpr int kLinesHeight = 1980;
constexpr int kEntryTop = kLinesTop + kLinesHeight + 90;
constexpr int kTotalsTop = kEntryTop + kRow + 90;
constexpr int kStripTop = kTotalsTop + kRow + 90;

// The first three columns come from the query's fields 0 to 2. The fourth shows "BUSCAR", while
// field 3, the id, goes to m_projectIds instead.
const QStringList kProjectHeaders{QStringLiteral("N° de Factura"), QStringLiteral("Cliente"),
                                  QStringLiteral("Valor Total"), QStringLiteral("Acción")};
// Columns 0 to 4 come from the detail query and column 5 shows "CONCILIAR". Columns 6 to 8 stay
// empty until "INGRESAR" writes the provider's invoice number, the real value and the difference.
const QStringList kLineHeaders{
    QStringLiteral("Material"),          QStringLiteral("Medida"),
    QStringLiteral("Cantidad"),          QStringLiteral("Valor Unitario"),
    QStringLiteral("Valor Total"),       QStringLiteral("Acción"),
    QStringLiteral("N° Fac. Proveedor"), QStringLiteral("Valor Factura"),
    QStringLiteral("valor Conciliado")};

// The open invoices' field that holds the row's own Project.Id.
constexpr int kFieldProjectId = 3;

// Column 4 serves both as a grid column and as the record field read for a line's invoiced value.
constexpr int kColInvoiced = 4;
constexpr int kColAction = 5;
constexpr int kColProviderFact = 6;
constexpr int kColReal = 7;
constexpr int kColDifference = 8;

// A caption and its value box side by side; the widths in twips.
QLabel* captionedValue(QWidget* parent, const char* captionName, const QString& captionText,
                       const char* valueName, int left, int top, int captionWidth, int valueWidth) {
    place(FormParts::caption(QString::fromLatin1(captionName), captionText, parent), left, top,
          captionWidth, kRow);
    QLabel* value = FollowupParts::valueBox(QString::fromLatin1(valueName), parent);
    place(value, left + captionWidth, top, valueWidth, kRow);
    return value;
}

QPushButton* whiteButton(const char* name, const char* text, QWidget* parent) {
    QPushButton* push =
        FormParts::button(QString::fromLatin1(name), QString::fromLatin1(text), parent);
    QPalette palette = push->palette();
    palette.setColor(QPalette::Button, Qt::white);
    push->setPalette(palette);
    return push;
}

} // namespace

PaymentsCredits::PaymentsCredits(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PaymentsCredits"));
    // Twips are converted once here, so the window's size is fixed and the constants above map
    // directly to widget places.
    setFixedSize(twips(kWidth), twips(kHeight));
    // The widgets must exist before Form_Load, which hides the panel and strip and calls remember
    // on m_unsaved.
    build();
    Pictures::applyBackground(this);
    Form_Load();
}

void PaymentsCredits::build() {
    QLabel* title = FollowupParts::underlinedCaption(QStringLiteral("GridList_"),
                                                     QStringLiteral("Proyectos  en proceso"), this);
    place(title, kMargin, 90, kProjectsWidth, kRow);
    m_projects = new FlexGrid(this);
    m_projects->setObjectName(QStringLiteral("GridList_Project"));
    m_projects->setTextColumn(1); // the client
    FollowupParts::startNarrow(m_projects);
    place(m_projects, kMargin, kProjectsTop, kProjectsWidth, kProjectsHeight);
    QPushButton* exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    // Right-aligned: 16305 - 120 - 1800 = 14385 twips from the left, on the same row as the grid.
    place(exit, kWidth - kMargin - kExitWidth, kProjectsTop, kExitWidth, 540);

    // 16305 - 240 = 16065 twips, of which 16065 - 180 = 15885 are usable inside the panel's
    // padding.
    const int panelWidth = kWidth - 2 * kMargin;
    m_description = MasterScreenParts::panel(QStringLiteral("FrmDescription"), this);
    place(m_description, kMargin, kPanelTop, panelWidth, kHeight - kPanelTop - 90);
    const int inner = panelWidth - 2 * kPanelPad;
    buildHeader(m_description, inner);

    place(FollowupParts::underlinedCaption(QStringLiteral("LlbDetailProject"),
                                           QStringLiteral("Detalle del proyecto"), m_description),
          kPanelPad, kLinesTop - kRow, 4000, kRow);
    m_lines = new FlexGrid(m_description);
    m_lines->setObjectName(QStringLiteral("GridList_Detail"));
    m_lines->setTextColumns({0, 1}); // material, measure
    FollowupParts::startNarrow(m_lines);
    place(m_lines, kPanelPad, kLinesTop, inner, kLinesHeight);

    buildEntry(m_description, inner);

    m_help = HelpLabels::makeMessageStrip(m_description);
    // Takes whatever the panel has left: 5340 - 90 - 4650 - 90 = 510 twips.
    place(m_help, kPanelPad, kStripTop, inner, kHeight - kPanelTop - 90 - kStripTop - kPanelPad);

    // Click and Activated lead to the same handler on both grids, so either signal chooses the
    // row.
    connect(m_projects, &FlexGrid::Click, this,
            [this](int row, int) { GridList_Project_Click(row); });
    connect(m_projects, &FlexGrid::Activated, this,
            [this](int row, int) { GridList_Project_Click(row); });
    connect(m_lines, &FlexGrid::Click, this, [this](int row, int) { GridList_Detail_Click(row); });
    connect(m_lines, &FlexGrid::Activated, this,
            [this](int row, int) { GridList_Detail_Click(row); });
    connect(m_in, &QPushButton::clicked, this, &PaymentsCredits::BtnIn_Click);
    connect(m_create, &QPushButton::clicked, this, &PaymentsCredits::BtnCreate_Click);
    connect(exit, &QPushButton::clicked, this, &PaymentsCredits::BtnExit_Click);

    // Entries made for the chosen invoice are lost unless "FINALIZAR PROYECTO" stores them.
    m_unsaved = new UnsavedWork(this, [this] {
        return G_IdProject != 0 && std::any_of(m_lineEntries.cbegin(), m_lineEntries.cend(),
                                               [](const Line& line) { return bool(line.entry); });
    });

    // The invoice, its line, the line's two boxes and "INGRESAR", then the closing.
    QWidget* order[] = {m_projects, m_lines, m_real, m_factPro, m_in, m_create, exit};
    // Seven widgets give six pairs; each one tabs to the next in the array's order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void PaymentsCredits::buildHeader(QWidget* frame, int width) {
    const int left = kPanelPad;
    const int top = kPanelPad;
    m_client = FormParts::caption(QStringLiteral("LblClient"), QStringLiteral("CLIENTE:"), frame);
    place(m_client, left, top, 5200, kRow);
    ElidedText::keep(m_client);
    m_number = captionedValue(frame, "Lblfature", QStringLiteral("FACTURA:"), "LblNumberFact",
                              left + 5300, top, 1250, 1150);
    m_total = captionedValue(frame, "Lbltitle_in", QStringLiteral("VALOR TOTAL"), "LblVallueTotal",
                             left + 7850, top, 1750, 2100);
    m_balance = captionedValue(frame, "Lblsale", QStringLiteral("SALDO PENDIENTE"), "LblValueSale",
                               left + 11850, top, 2350, width - 11850 - 2350);

    m_descripProject = new QPlainTextEdit(frame);
    m_descripProject->setObjectName(QStringLiteral("TxtDescripProject"));
    // Disabled so it cannot be edited. The palette below sets the disabled colours so the text
    // still reads black on light grey.
    m_descripProject->setEnabled(false);
    // Shown for reading, not greyed out.
    QPalette palette = m_descripProject->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(245, 245, 245));
    m_descripProject->setPalette(palette);
    place(m_descripProject, left, top + kRow + 90, width, 630);
}

void PaymentsCredits::buildEntry(QWidget* frame, int width) {
    const int left = kPanelPad;
    m_material = captionedValue(frame, "Lblmaterials", QStringLiteral("Material"),
                                "LblMaterialsVal", left, kEntryTop, 1100, 3700);
    m_invoiced = captionedValue(frame, "LblFact", QStringLiteral("Vr Facturado"), "LblFactVal",
                                left + 4900, kEntryTop, 1550, 1700);

    place(FormParts::caption(QStringLiteral("LblReal"), QStringLiteral("Vr Real"), frame),
          left + 8250, kEntryTop, 950, kRow);
    m_real = FormParts::field(QStringLiteral("TxtReal"), frame, true);
    Fields::limitText(m_real, TextLimits::kCode);
    place(m_real, left + 9200, kEntryTop, 1800, kRow);
    place(FormParts::caption(QStringLiteral("LblFactPro"), QStringLiteral("N° Fact Proveedor"),
                             frame),
          left + 11100, kEntryTop, 2150, kRow);
    m_factPro = FormParts::field(QStringLiteral("TxtFactPro"), frame, true);
    Fields::limitText(m_factPro, TextLimits::kCode);
    place(m_factPro, left + 13250, kEntryTop, 1300, kRow);
    m_in = whiteButton("BtnIn", "INGRESAR", frame);
    // The button fills the row to the panel's edge: 15885 - 14650 = 1235 twips.
    place(m_in, left + 14650, kEntryTop, width - 14650, kRow);

    // Both boxes, the provider's invoice number included, go through Fields::keepNumeric.
    for (QLineEdit* box : {m_real, m_factPro}) {
        // Typing into a box marked empty gives it back its white before the check runs.
        connect(box, &QLineEdit::textChanged, box, [box] { Fields::markFilled(box); });
        Fields::keepNumeric(box);
    }

    m_totalInvoiced = captionedValue(frame, "LblTVM", QStringLiteral("Total Facturado"),
                                     "LblValTVM", left, kTotalsTop, 1900, 2000);
    m_totalBought = captionedValue(frame, "LblTC", QStringLiteral("Total Comprado "), "LblTVC",
                                   left + 4100, kTotalsTop, 2000, 2000);
    m_totalDifference = captionedValue(frame, "LblDif", QStringLiteral("Diferencia "), "LblVDif",
                                       left + 8300, kTotalsTop, 1450, 2000);
    m_create = whiteButton("BtnCreate", "FINALIZAR PROYECTO", frame);
    // 15885 - 11950 = 3935 twips, up to the panel's edge.
    place(m_create, left + 11950, kTotalsTop, width - 11950, kRow);
}

void PaymentsCredits::Form_Load() {
    // Panel and strip stay hidden until an invoice is chosen; GridList_Project_Click shows the
    // panel.
    m_description->hide();
    m_help->hide();
    // true: on the first load, Charge_GProject itself says when there are no open invoices.
    fillProjects(true);
    m_unsaved->remember();
}

void PaymentsCredits::fillProjects(bool warnWhenNone) {
    // Back to the header row alone, so a refill never keeps rows of invoices that were closed.
    m_projects->setRows(1);
    m_projects->setCols(int(kProjectHeaders.size()));
    for (int col = 0; col < m_projects->Cols(); ++col)
        m_projects->setTextMatrix(0, col, kProjectHeaders.at(col));

    const C_Project projects;
    std::optional<RecordArray> open;
    qint64 count = 0;
    // With the warning, the list is read first and counted only if it came back. Without it, the
    // count comes first and the list is not read when the count is zero.
    if (warnWhenNone) {
        // The list's own warning says when there is no open invoice.
        open = projects.Charge_GProject();
        count = open ? projects.Q_Charge_GProject() : 0;
    } else {
        count = projects.Q_Charge_GProject();
        if (count > 0)
            open = projects.Charge_GProject();
    }
    // Uses the smaller of the count and the rows read, so no row past the records is read. For
    // example, a count of 5 with 4 rows read gives 4 grid rows plus the header.
    const qint64 rows = open ? std::min(count, open->rowCount()) : 0;
    m_projectIds.clear();
    m_projectIds.reserve(int(rows));
    m_projects->setRedraw(false);
    m_projects->setRows(int(rows) + 1);
    for (qint64 r = 0; r < rows; ++r) {
        for (int field = 0; field < 3; ++field)
            m_projects->setTextMatrix(int(r) + 1, field, open->text(field, r));
        m_projects->setTextMatrix(int(r) + 1, 3, QStringLiteral("BUSCAR"));
        // Index r holds grid row r + 1, since row 0 is the header. GridList_Project_Click reads it
        // back with row - 1.
        m_projectIds.append(open->number(kFieldProjectId, r));
    }
    m_projects->setRedraw(true);
    fitColumns(*m_projects);
    GridPaint::pvSetColors(*m_projects, GridPaint::kBandEven, GridPaint::kBandOdd);
    GridPaint::pvSetColorsColumns(*m_projects, 3, GridPaint::kActionColumn);
    GridPaint::PaintText(*m_projects, 3, GridPaint::kActionText, QStringLiteral("BUSCAR"));
}

void PaymentsCredits::GridList_Project_Click(int row) {
    // Ignores the header row and any row without a stored id.
    if (row < 1 || row > m_projectIds.size())
        return;
    m_description->show();
    m_client->setText(QStringLiteral("CLIENTE: ") + m_projects->TextMatrix(row, 1));
    m_number->setText(m_projects->TextMatrix(row, 0));
    // The row's own invoice, even when an older file gave another invoice the same number.
    G_IdProject = m_projectIds.at(row - 1);

    const std::optional<RecordArray> invoice = C_Project().DateProjectDetail(G_IdProject);
    // A missing or empty detail leaves the description and both amounts blank instead of reading
    // row 0.
    const bool found = invoice && !invoice->isEmpty();
    m_descripProject->setPlainText(found ? invoice->text(0, 0) : QString());
    m_total->setText(found ? Amounts::display(invoice->number(1, 0)) : QString());
    m_balance->setText(found ? Amounts::display(invoice->number(2, 0)) : QString());
    // Each invoice is reconciled afresh: nothing entered for another one stays.
    fillLines();
    G_PosDetail = 0;
    clearEntryBoxes();
    m_help->clear();
    m_help->hide();
    // Re-enables both buttons, which BtnCreate_Click disables after closing an invoice.
    m_in->setEnabled(true);
    m_create->setEnabled(true);
    showTotals();
}

void PaymentsCredits::fillLines() {
    m_lines->setRows(1);
    m_lines->setCols(int(kLineHeaders.size()));
    for (int col = 0; col < m_lines->Cols(); ++col)
        m_lines->setTextMatrix(0, col, kLineHeaders.at(col));

    const C_Project projects;
    // With no invoice chosen (G_IdProject 0), the count is 0 and no query runs, which leaves only
    // the header.
    const qint64 count = G_IdProject ? projects.Q_SearchDetailsProject(G_IdProject) : 0;
    const std::optional<RecordArray> lines =
        count > 0 ? projects.SearchDetailsProject(G_IdProject) : std::nullopt;
    const qint64 rows = lines ? std::min(count, lines->rowCount()) : 0;
    // One Line per grid row, all without an entry. For example, three detail rows give grid rows 0
    // to 3 and m_lineEntries indices 0 to 2.
    m_lineEntries = QVector<Line>(int(rows));
    m_lines->setRows(int(rows) + 1);
    for (qint64 r = 0; r < rows; ++r) {
        for (int field = 0; field < 5; ++field)
            m_lines->setTextMatrix(int(r) + 1, field, lines->text(field, r));
        m_lines->setTextMatrix(int(r) + 1, kColAction, QStringLiteral("CONCILIAR"));
        // Only the invoiced value is kept as a number; the other columns stay as grid text.
        m_lineEntries[int(r)].invoiced = lines->number(kColInvoiced, r);
    }
    fitColumns(*m_lines);
    GridPaint::ColorsColumns(*m_lines, GridPaint::kBandEven, GridPaint::kBandOdd);
    GridPaint::pvSetColorsColumns(*m_lines, kColInvoiced, GridPaint::kAmountColumn);
    GridPaint::pvSetColorsColumns(*m_lines, kColReal, GridPaint::kAmountColumn);
    GridPaint::pvSetColorsColumns(*m_lines, kColDifference, GridPaint::kDifferenceColumn);
    GridPaint::pvSetColorsColumns(*m_lines, kColAction, GridPaint::kActionColumn);
    GridPaint::PaintText(*m_lines, kColAction, GridPaint::kActionText, QStringLiteral("CONCILIAR"));
}

void PaymentsCredits::GridList_Detail_Click(int row) {
    // Ignores the header and rows beyond the lines, so G_PosDetail is only ever 0 or a valid grid
    // row.
    if (row < 1 || row > m_lineEntries.size())
        return;
    G_PosDetail = row;
    const Line& line = m_lineEntries.at(row - 1);
    m_material->setText(m_lines->TextMatrix(row, 0));
    m_invoiced->setText(Amounts::display(line.invoiced));
    // A line entered before comes back for correction.
    m_factPro->setText(line.entry ? line.entry->NumberProviderFact : QString());
    // Written with QString::number rather than Amounts::display, so the box holds plain digits
    // that realValue reads back.
    m_real->setText(line.entry ? QString::number(line.entry->real) : QString());
    m_unsaved->remember();
}

std::optional<qint64> PaymentsCredits::realValue() {
    const std::optional<qint64> real = Amounts::typed(m_real->text());
    // Refuses text that Amounts::typed cannot read, text that is not whole, and negative values.
    // Zero is accepted.
    if (!real || !Amounts::isWhole(m_real->text()) || *real < 0)
        return std::nullopt;
    return real;
}

QString PaymentsCredits::realLimitText() {
    return QStringLiteral("El Vr Real debe ser un valor entero, sin decimales, de 0 a ") +
           Amounts::display(Amounts::kLimit) + QStringLiteral("!!!");
}

void PaymentsCredits::BtnIn_Click() {
    m_help->show();
    // A line must be chosen since the last "INGRESAR" or invoice change, because both reset
    // G_PosDetail to 0.
    if (G_PosDetail < 1 || G_PosDetail > m_lineEntries.size()) {
        HelpLabels::showRefusal(m_help, kChooseLine);
        return;
    }
    bool missing = false;
    // Both boxes are checked before refusing, so every empty one turns red at once.
    for (QLineEdit* box : {m_real, m_factPro}) {
        if (box->text().isEmpty()) {
            Fields::markEmpty(box, Fields::kEmptyDark);
            missing = true;
        } else {
            Fields::markFilled(box);
        }
    }
    if (missing) {
        HelpLabels::showRefusal(m_help, kFillRed);
        return;
    }
    const std::optional<qint64> real = realValue();
    if (!real) {
        Fields::markEmpty(m_real, Fields::kEmptyDark);
        HelpLabels::showRefusal(m_help, realLimitText());
        return;
    }

    Line& line = m_lineEntries[G_PosDetail - 1];
    // A line without an invoiced value costs all its real value.
    line.entry = Entry{m_factPro->text(), *real, line.invoiced - *real};
    m_lines->setTextMatrix(G_PosDetail, kColProviderFact, line.entry->NumberProviderFact);
    m_lines->setTextMatrix(G_PosDetail, kColReal, QString::number(line.entry->real));
    m_lines->setTextMatrix(G_PosDetail, kColDifference, QString::number(line.entry->difference));
    // A corrected line loses the colour of the negative difference it may have had.
    m_lines->setRow(G_PosDetail);
    m_lines->setCol(kColDifference);
    m_lines->setCellForeColor(m_lines->palette().color(QPalette::Text));
    GridPaint::NumbersNegative(*m_lines, kColDifference, GridPaint::kNegative);
    fitColumns(*m_lines);

    showTotals();
    clearEntryBoxes();
    // The next "INGRESAR" needs a line chosen again; the same line can be chosen to correct its
    // entry.
    G_PosDetail = 0;
    m_help->clear();
    m_help->hide();
}

void PaymentsCredits::showTotals() {
    // The invoiced total counts every line, but bought and difference count only lines with an
    // entry. For example, lines at 100 and 50 with only the first entered at 80 give 150, 80 and
    // 20.
    qint64 invoiced = 0;
    qint64 bought = 0;
    qint64 difference = 0;
    for (const Line& line : m_lineEntries) {
        invoiced += line.invoiced;
        if (line.entry) {
            bought += line.entry->real;
            difference += line.entry->difference;
        }
    }
    m_totalInvoiced->setText(Amounts::display(invoiced));
    m_totalBought->setText(Amounts::display(bought));
    m_totalDifference->setText(Amounts::display(difference));
}

void PaymentsCredits::clearEntryBoxes() {
    m_material->clear();
    m_invoiced->clear();
    m_real->clear();
    m_factPro->clear();
    // Removes the red mark BtnIn_Click may have left on an empty box.
    Fields::markFilled(m_real);
    Fields::markFilled(m_factPro);
    m_unsaved->remember();
}

void PaymentsCredits::BtnCreate_Click() {
    m_help->show();
    const C_Project projects;
    // Every line of the invoice must have its reconciliation, however often lines were entered.
    const qint64 stored = G_IdProject ? projects.Q_SearchDetailsProject(G_IdProject) : 0;
    const qint64 entered = std::count_if(m_lineEntries.cbegin(), m_lineEntries.cend(),
                                         [](const Line& line) { return bool(line.entry); });
    // Refuses when no invoice is chosen, when the database holds more lines than were entered, or
    // when any grid line lacks an entry.
    if (G_IdProject == 0 || stored > entered || entered < m_lineEntries.size()) {
        HelpLabels::showRefusal(m_help, kMissingLines);
        return;
    }
    m_help->clear();

    QVector<C_Project::Reconciliation> reconciliations;
    const std::optional<RecordArray> ids =
        stored > 0 ? projects.SearchDetailsProject_ID(G_IdProject) : std::nullopt;
    // Pairs the r-th detail id with the r-th line by position, and stops at the shorter of the two
    // lists.
    for (int r = 0; ids && r < m_lineEntries.size() && r < ids->rowCount(); ++r) {
        // The check above makes sure every line has its entry before it is read.
        const Entry& entry = *m_lineEntries.at(r).entry;
        reconciliations.append(
            {ids->number(0, r), entry.NumberProviderFact, entry.real, entry.difference});
    }
    bool notOpen = false;
    const bool finished =
        projects.Finish_Reconciliation(G_IdProject, reconciliations, &notOpen) == Db::kOk;
    if (finished)
        HelpLabels::showSuccess(m_help, kFinished);
    else
        HelpLabels::showRefusal(m_help, kNotFinished);
    // If the call fails and does not report the invoice as no longer open, the entries stay. If it
    // does report that, the screen resets as after a success.
    if (!finished && !notOpen)
        return; // what was entered stays for another try
    // The closed invoice leaves the list at once and cannot be finished again.
    G_IdProject = 0;
    m_in->setEnabled(false);
    m_create->setEnabled(false);
    // false: an empty list after the last close shows no warning.
    fillProjects(false);
}

void PaymentsCredits::BtnExit_Click() {
    closeScreen(this);
}
