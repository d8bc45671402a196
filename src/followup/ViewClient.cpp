/*
 * Shows the client list in a grid and, when a row is chosen, that client's history in three grids
 * side by side: minimum sales, quotations, and projects with their amount due. Client rows are
 * read lazily by Id: the grid asks readClients for the rows it needs, and Form_Load reads up front
 * only the rows that may hold the widest texts. Each click sets m_shownClient and rebuilds every
 * history grid from nothing. The statement button and the refresh after a requote both read
 * m_shownClient. The quotation and project grids carry buttons that act on their selected row and
 * are enabled only while one is selected.
 */
#include "ViewClient.h"
#include "ViewCartera.h"

#include "C_CRUD_client.h"
#include "C_Payments.h"
#include "C_Project.h"
#include "FlexGrid.h"
#include "FollowupParts.h"
#include "FormParts.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "ListPages.h"
#include "MasterScreenParts.h"
#include "Pictures.h"
#include "ProjectActions.h"
#include "QuotationActions.h"
#include "Screens.h"
#include "Twips.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

// Shown in the help strip when the client count is zero; Form_Load then stops with only the
// headers in the grid.
const QString ViewClient::kEmptyDatabase =
    QStringLiteral("La Base de Datos Actualmente esta vacia");

namespace {

// Places, in twips. The clients run across the top under the title, "SALIR" on the right of
// the title; the panel below holds the heading and the three histories side by side.
constexpr int kWidth = 17625;
constexpr int kHeight = 7725;
constexpr int kMargin = 120;
constexpr int kRow = 390;
constexpr int kExitWidth = 1800;
constexpr int kClientsTop = 540;
constexpr int kClientsHeight = 2520;
// 540 + 2520 + 90 = 3150. The help strip and the history panel both start here and share the
// space; Form_Load hides both.
constexpr int kPanelTop = kClientsTop + kClientsHeight + 90;
constexpr int kPanelPad = 90;
constexpr int kThirdGap = 120;
// Measured inside the history panel. Each third's caption sits one row plus 60 above it, at 870 -
// 390 - 60 = 420.
constexpr int kHistoryTop = 870;

// Nine headers, which set the client grid's column count; the last one heads the action column
// kColHistorico.
const QStringList kClientHeaders{
    QStringLiteral("Cliente"),       QStringLiteral("Tipo de Documento"),
    QStringLiteral("N° Documento"),  QStringLiteral("Telefono"),
    QStringLiteral("Dirección"),     QStringLiteral("Correo"),
    QStringLiteral("Observaciones"), QStringLiteral("Fecha de Creación"),
    QStringLiteral("Revisar")};
const QStringList kHistoryHeaders{QStringLiteral("N°"), QStringLiteral("Descripción"),
                                  QStringLiteral("Fecha"), QStringLiteral("Valor"),
                                  QStringLiteral("Estado")};
// The history grids' columns, and the fields of C_Project::SearchProjectClient.
constexpr int kColDescription = 1;
// Grid column 4 exists only in histories with a state (quotations and projects).
constexpr int kColState = 4;
constexpr int kFieldNumber = 4;
constexpr int kFieldProjectId = 5;
// Read only for quotations, where a non-null value marks the quotation as invoiced.
constexpr int kFieldInvoiceNumber = 6;
// This field exists only in the HistoryInvoices result, so it is read only when the history is the
// projects one.
constexpr int kFieldDue = 7; // of C_Payments::HistoryInvoices
// The row of buttons under the quotations' grid.
constexpr int kQuotationButtonHeight = 450;
constexpr int kQuotationButtonGap = 60;
// The document buttons over a history grid, right to left.
constexpr int kDocumentButtonTop = 450;
// 870 - 30 - 450 = 390, so the document buttons end 30 twips above the grid.
constexpr int kDocumentButtonHeight = kHistoryTop - 30 - kDocumentButtonTop;
constexpr int kDocumentButtonGap = 60;

// The clients grid's columns in the list's fields: the phone comes after the document number
// in the grid, after the address in the list.
constexpr int kClientField[] = {0, 1, 2, 4, 3, 5, 6};
// Field 7 is the creation date, shown through shownDate in grid column 7. Field 8 is the Id, which
// readByIds uses to match each record to its row.
constexpr int kFieldCreateDate = 7;
constexpr int kFieldId = 8;
// The texts of the list, Name to CreateDate.
constexpr int kListedTexts = 8;
// The ninth column, headed "Revisar". It holds the word HISTORICO on every row and is painted as
// an action.
constexpr int kColHistorico = 8;

// A state text and the colour PaintText gives to the state column's cells that hold that text.
struct StateColour {
    const char* state;
    QColor colour;
};

} // namespace

// build must come first, because Form_Load hides and fills the widgets that build creates.
ViewClient::ViewClient(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ViewClient"));
    setFixedSize(twips(kWidth), twips(kHeight));
    build();
    Pictures::applyBackground(this);
    Form_Load();
}

void ViewClient::build() {
    // 17625 - 2 × 120 = 17385 twips across.
    const int inner = kWidth - 2 * kMargin;
    place(FollowupParts::underlinedCaption(QStringLiteral("lblTitleGL"),
                                           QStringLiteral("Nuestros Clientes"), this),
          kMargin, 90, 6000, kRow);
    QPushButton* exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(exit, kWidth - kMargin - kExitWidth, 60, kExitWidth, 450);
    m_clients = new FlexGrid(this);
    m_clients->setObjectName(QStringLiteral("GridList"));
    // Name, document type, address, e-mail and observations.
    m_clients->setTextColumns({0, 1, 4, 5, 6});
    FollowupParts::startNarrow(m_clients);
    place(m_clients, kMargin, kClientsTop, inner, kClientsHeight);

    m_help = HelpLabels::makeMessageStrip(this);
    place(m_help, kMargin, kPanelTop, inner, 600);

    // 7725 - 3150 - 90 = 4485 twips tall.
    const int panelHeight = kHeight - kPanelTop - 90;
    m_description = MasterScreenParts::panel(QStringLiteral("FrmDescription"), this);
    place(m_description, kMargin, kPanelTop, inner, panelHeight);
    const int panelInner = inner - 2 * kPanelPad;
    m_heading =
        FollowupParts::underlinedCaption(QStringLiteral("Lbltittledescrip"),
                                         QStringLiteral("Historial del Cliente:  "), m_description);
    place(m_heading, kPanelPad, 60, panelInner, kRow);

    // Each entry yields one caption, grid, strip and History, appended in this order. Its index in
    // m_histories (0 sales, 1 quotations, 2 projects) is the `which` that the buttons capture.
    struct Third {
        const char* label;
        const char* caption;
        const char* grid;
        const char* strip;
        const char* kind;
        const char* emptyText;
        bool withState;
        const char* buttons; // the document buttons' names end in it; none for minimum sales
    };
    const Third thirds[] = {
        {"LblMinimas", "Ventas Minimas", "GListVentas", "Lblhelpminimas", "Venta",
         "El cliente actualmente no tiene ventas minimas", false, nullptr},
        {"LblCotizaciones", "Cotizaciones", "GListCotizaciones", "LblHelpCotizaciones",
         "Cotización", "El cliente actualmente no tiene cotizaciones", true, "Quotes"},
        {"LblFact", "Proyectos", "GListProyecto", "LblHelpProyecto", "Factura",
         "El cliente actualmente no tiene proyectos", true, "Projects"},
    };
    // The panel's inner width is 17385 - 180 = 17205; minus two gaps of 120 this gives 16965, so
    // each third is 5655 twips wide.
    const int thirdWidth = (panelInner - 2 * kThirdGap) / 3;
    // 4485 - 870 - 90 = 3525 twips.
    const int historyHeight = panelHeight - kHistoryTop - kPanelPad;
    int left = kPanelPad;
    for (const Third& third : thirds) {
        place(FormParts::caption(QString::fromLatin1(third.label), QString::fromUtf8(third.caption),
                                 m_description),
              left, kHistoryTop - kRow - 60, thirdWidth, kRow);
        // Appending stores a copy in m_histories. The flags that the helpers below set land on
        // that stored element, not on this local History.
        History history;
        history.grid = new FlexGrid(m_description);
        history.grid->setObjectName(QString::fromLatin1(third.grid));
        history.grid->setTextColumn(kColDescription);
        FollowupParts::startNarrow(history.grid);
        place(history.grid, left, kHistoryTop, thirdWidth, historyHeight);
        history.strip = HelpLabels::makeMessageStrip(m_description);
        history.strip->setObjectName(QString::fromLatin1(third.strip));
        // The strip covers the same rectangle as the grid; showHistory shows one of the two and
        // hides the other.
        place(history.strip, left, kHistoryTop, thirdWidth, historyHeight);
        history.kind = QString::fromUtf8(third.kind);
        history.emptyText = QString::fromUtf8(third.emptyText);
        history.withState = third.withState;
        m_histories.append(history);
        // Minimum sales have no buttons, so withDocuments stays false and their listed projects
        // are never filled.
        if (third.buttons)
            addDocumentButtons(int(m_histories.size()) - 1, QString::fromLatin1(third.buttons),
                               left + thirdWidth);
        // Quotations also get their two action buttons below the grid. This shrinks the grid and
        // strip placed just above.
        if (history.kind == QStringLiteral("Cotización"))
            addQuotationButtons(int(m_histories.size()) - 1, left, thirdWidth, historyHeight);
        left += thirdWidth + kThirdGap;
    }

    // The chosen client's statement, beside the heading.
    QPushButton* statement = FormParts::button(QStringLiteral("BtnStatement"),
                                               QStringLiteral("ESTADO DE CUENTA"), m_description);
    // Right-aligned in the panel, in the heading's row.
    place(statement, kPanelPad + panelInner - 2700, 30, 2700, kRow + 60);
    connect(statement, &QPushButton::clicked, this,
            [this] { ViewCartera::writeStatementOf(m_shownClient); });

    // Both signals ignore the column, so a click or activation anywhere on the row, HISTORICO
    // included, shows the history.
    connect(m_clients, &FlexGrid::Click, this, [this](int row, int) { GridList_Click(row); });
    connect(m_clients, &FlexGrid::Activated, this, [this](int row, int) { GridList_Click(row); });
    connect(exit, &QPushButton::clicked, this, &ViewClient::BtnExit_Click);
}

// `right` is the grid's right edge, and the buttons are laid from it leftwards. For quotations,
// right = 5865 + 5655 = 11520: ABRIR starts at 10520, IMPRIMIR at 9110 and DOCUMENTOS at 7350.
void ViewClient::addDocumentButtons(int which, const QString& suffix, int right) {
    History& history = m_histories[which];
    history.withDocuments = true;
    // Every history with document buttons other than quotations is treated as invoices.
    history.document = history.kind == QStringLiteral("Cotización")
                           ? Documents::DocumentKind::Quotation
                           : Documents::DocumentKind::Invoice;
    struct Action {
        const char* name;
        const char* caption;
        int width;
        // All three actions share one signature. The lambdas adapt open and writeAgain, which take
        // only the project.
        void (*act)(const ProjectActions::Listed&, QWidget*);
    };
    const Action actions[] = {
        {"BtnOpen", "ABRIR", 1000,
         [](const ProjectActions::Listed& project, QWidget*) { ProjectActions::open(project); }},
        {"BtnPrint", "IMPRIMIR", 1350, ProjectActions::print},
        {"BtnDocuments", "DOCUMENTOS", 1700,
         [](const ProjectActions::Listed& project, QWidget*) {
             ProjectActions::writeAgain(project);
         }},
    };
    for (const Action& action : actions) {
        QPushButton* button = FormParts::button(QString::fromLatin1(action.name) + suffix,
                                                QString::fromLatin1(action.caption), m_description);
        right -= action.width;
        place(button, right, kDocumentButtonTop, action.width, kDocumentButtonHeight);
        right -= kDocumentButtonGap;
        button->setEnabled(false);
        QPalette greyed = button->palette(); // a button that cannot act shows it
        greyed.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
        button->setPalette(greyed);
        button->setToolTip(QStringLiteral("Elija primero un proyecto de la lista"));
        // The function pointer is copied into the handler because the actions array is local to
        // this call.
        const auto act = action.act;
        connect(button, &QPushButton::clicked, this, [this, which, act] {
            // The history is looked up by index when clicked. A reference taken now could move
            // when build appends further histories to m_histories.
            if (const std::optional<ProjectActions::Listed> project = chosen(m_histories[which]))
                act(*project, this);
        });
        // Prepending leaves the list reading left to right, DOCUMENTOS first, since the loop
        // places buttons from the right.
        history.buttons.prepend(button);
    }
    // One project at a time: the row the clerk clicks, or moves to with the arrow keys (the
    // keyboard entering the grid stands on its first row).
    FlexGrid* grid = history.grid;
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Moving the current row, for example with the arrow keys, also selects that row. This keeps
    // what chosen() returns in step with the row the clerk stands on.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
            [grid](const QModelIndex& current) {
                if (current.isValid())
                    grid->selectRow(current.row());
            });
    // Any change of selection re-checks whether a project is chosen and enables or disables every
    // button of that history.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, which] { enableDocumentButtons(m_histories[which]); });
    // The keyboard goes from the grid to its buttons, in the order they read.
    QWidget* previous = grid;
    for (QPushButton* button : history.buttons) {
        setTabOrder(previous, button);
        previous = button;
    }
}

// With a height of 3525, the grid becomes 3525 - 450 - 60 = 3015 tall. The buttons then start at
// 870 + 3015 + 60 = 3945 and end level with the other thirds.
void ViewClient::addQuotationButtons(int which, int left, int width, int height) {
    History& history = m_histories[which];
    const int gridHeight = height - kQuotationButtonHeight - kQuotationButtonGap;
    const int top = kHistoryTop + gridHeight + kQuotationButtonGap;
    place(history.grid, left, kHistoryTop, width, gridHeight);
    place(history.strip, left, kHistoryTop, width, gridHeight);
    struct Action {
        const char* name;
        const char* caption;
        bool (*act)(const ProjectActions::Listed&, QWidget*);
    };
    const Action actions[] = {
        {"BtnInvoiceQuote", "FACTURAR COTIZACIÓN", QuotationActions::invoice},
        {"BtnRequote", "RECOTIZAR", QuotationActions::requote},
    };
    // (5655 - 60) / 2 = 2797 twips per button.
    const int buttonWidth = (width - kQuotationButtonGap) / 2;
    QWidget* previous = history.grid;
    // The tab chain goes on from the last document button. These buttons are appended to the same
    // list, so enableDocumentButtons governs them too.
    if (!history.buttons.isEmpty())
        previous = history.buttons.last();
    for (const Action& action : actions) {
        QPushButton* button = FormParts::button(QString::fromLatin1(action.name),
                                                QString::fromUtf8(action.caption), m_description);
        place(button, left, top, buttonWidth, kQuotationButtonHeight);
        left += buttonWidth + kQuotationButtonGap;
        button->setEnabled(false);
        button->setToolTip(QStringLiteral("Elija primero una cotización de la lista"));
        const auto act = action.act;
        // Only requoting is recognised, by comparing the function pointer.
        const bool requote = act == QuotationActions::requote;
        connect(button, &QPushButton::clicked, this, [this, which, act, requote] {
            const std::optional<ProjectActions::Listed> quotation = chosen(m_histories[which]);
            // A new quotation joins the list at once.
            if (quotation && act(*quotation, this) && requote && m_shownClient != 0)
                showHistory(m_histories[which], m_shownClient);
        });
        history.buttons.append(button);
        setTabOrder(previous, button);
        previous = button;
    }
}

void ViewClient::enableDocumentButtons(const History& history) {
    const bool any = chosen(history).has_value();
    for (QPushButton* button : history.buttons)
        button->setEnabled(any);
}

// Returns nothing when no row is selected, or when the selected index lies beyond the listed
// projects, such as the list after showHistory clears it.
std::optional<ProjectActions::Listed> ViewClient::chosen(const History& history) const {
    const QModelIndexList rows = history.grid->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= history.listed.size())
        return std::nullopt;
    return history.listed.at(rows.first().row());
}

void ViewClient::Form_Load() {
    m_help->hide();
    m_description->hide();
    // The headers are written before counting, so an empty database still shows them.
    m_clients->setCols(int(kClientHeaders.size()));
    for (int col = 0; col < m_clients->Cols(); ++col)
        m_clients->setTextMatrix(0, col, kClientHeaders.at(col));

    const C_CRUD_client clients;
    const qint64 count = clients.Q_ChargeClient();
    if (count == 0) {
        m_help->show();
        m_help->setText(kEmptyDatabase);
        return;
    }
    // The list is read as Ids, and the rows in sight (and those that may hold the widest
    // texts) by their Ids: ten thousand clients cost what the rows shown cost.
    m_clientIds = ListPages::idsOf(clients.ChargeClientIds(), count);
    // From here on the grid calls readClients with the row numbers it needs, as they come into
    // sight.
    m_clients->setRowSource(int(m_clientIds.size()),
                            [this](const QVector<int>& read) { readClients(read); });
    // One optional result per listed text field, 0 to 7, each holding at most kMostPerField
    // records.
    QVector<std::optional<RecordArray>> longest;
    for (int field = 0; field < kListedTexts; ++field)
        longest.append(clients.LongestClientTexts(field, ListPages::kMostPerField));
    const QVector<int> widest = ListPages::widestRows(longest, m_clientIds);
    // These rows are read before fitColumns, so the column widths cover the longest texts and not
    // only the rows in sight.
    m_clients->readRows(widest);
    fitColumns(*m_clients);
    GridPaint::pvSetColors(*m_clients, GridPaint::kBandEven, GridPaint::kBandOdd);
    GridPaint::pvSetColorsColumns(*m_clients, kColHistorico, GridPaint::kActionColumn);
    GridPaint::PaintText(*m_clients, kColHistorico, GridPaint::kActionText,
                         QStringLiteral("HISTORICO"));
}

// readByIds looks up the Ids of the requested rows and fetches their records. The lambda then
// fills each row from record `r`, matching records by field kFieldId.
void ViewClient::readClients(const QVector<int>& rows) {
    const C_CRUD_client clients;
    ListPages::readByIds(
        rows, m_clientIds, kFieldId,
        [&clients](const QVector<qint64>& ids) { return clients.ChargeClientRows(ids); },
        [this](int row, const RecordArray& list, qint64 r) {
            for (int col = 0; col < int(std::size(kClientField)); ++col)
                m_clients->setTextMatrix(row, col, list.text(kClientField[col], r));
            m_clients->setTextMatrix(row, 7,
                                     FollowupParts::shownDate(list.text(kFieldCreateDate, r)));
            m_clients->setTextMatrix(row, kColHistorico, QStringLiteral("HISTORICO"));
        });
}

void ViewClient::GridList_Click(int row) {
    // Row 0 is the header, and grid row n is m_clientIds[n - 1]. With an empty database
    // m_clientIds is empty, so every click returns here.
    if (row < 1 || row > m_clientIds.size())
        return;
    // Every grid is shown first. showHistory then swaps in the strip for any history that comes
    // back empty.
    for (History& history : m_histories) {
        history.grid->show();
        history.strip->hide();
    }
    m_description->show();
    m_heading->setText(QStringLiteral("Historial del Cliente:   ") + m_clients->TextMatrix(row, 0));
    // The row's own client, even when another client shares its name or document number.
    const qint64 clientId = m_clientIds.at(row - 1);
    // The statement button and the refresh after a requote both use this client.
    m_shownClient = clientId;
    for (History& history : m_histories)
        showHistory(history, clientId);
}

void ViewClient::showHistory(History& history, qint64 clientId) {
    FlexGrid& grid = *history.grid;
    // Rebuilt from nothing, so that no row, colour or choice of the previous client remains.
    grid.setRows(1);
    grid.setCols(2);
    history.listed.clear();
    enableDocumentButtons(history);

    const C_Project projects;
    // A zero count shows the history's emptyText in the strip and leaves the grid hidden, without
    // reading any rows.
    const qint64 count = projects.Q_SearchProjectClient(clientId, history.kind);
    if (count == 0) {
        history.strip->show();
        history.grid->hide();
        history.strip->setText(history.emptyText);
        return;
    }
    // The invoices come with their amount due, shown in a column "Saldo" after the state.
    const bool withDue = history.kind == QStringLiteral("Factura");
    const std::optional<RecordArray> found =
        withDue ? C_Payments().HistoryInvoices(clientId)
                : projects.SearchProjectClient(clientId, history.kind);
    // 4 columns for minimum sales, 5 for quotations, and 6 for projects, whose sixth column is the
    // amount due.
    const int cols = (history.withState ? 5 : 4) + (withDue ? 1 : 0);
    grid.setCols(cols);
    // Only projects go past the five listed headers, so their column 5 is headed "Saldo".
    for (int col = 0; col < cols; ++col)
        grid.setTextMatrix(0, col,
                           col < kHistoryHeaders.size() ? kHistoryHeaders.at(col)
                                                        : QStringLiteral("Saldo"));
    // The rows shown are the smaller of the count and the rows actually read; a failed read leaves
    // only the headers.
    const qint64 rows = found ? std::min(count, found->rowCount()) : 0;
    // Repainting is off while the cells are filled and turned back on before the columns are
    // fitted.
    grid.setRedraw(false);
    grid.setRows(int(rows) + 1);
    for (qint64 r = 0; r < rows; ++r) {
        const int row = int(r) + 1;
        // Field 4 (the number) goes to column 0, field 0 to the description, and field 1 to the
        // date.
        grid.setTextMatrix(row, 0, found->text(kFieldNumber, r));
        grid.setTextMatrix(row, 1, found->text(0, r));
        grid.setTextMatrix(row, 2, FollowupParts::shownDate(found->text(1, r)));
        // With a state this copies fields 2 and 3 into columns 3 and 4; without one, only field 2
        // into column 3.
        for (int col = 3; col <= (history.withState ? kColState : 3); ++col)
            grid.setTextMatrix(row, col, found->text(col - 1, r));
        // Digits as the history's values are shown; a paid invoice shows 0.
        if (withDue)
            grid.setTextMatrix(row, cols - 1, QString::number(found->number(kFieldDue, r)));
        // One Listed entry per grid row, in the grid's order, so chosen() can pick it by the
        // selected row.
        if (history.withDocuments)
            history.listed.append({found->number(kFieldProjectId, r), history.document,
                                   found->number(kFieldNumber, r)});
    }
    grid.setRedraw(true);
    fitColumns(grid);
    GridPaint::pvSetColors(grid, GridPaint::kBandEven, GridPaint::kBandOdd);
    // Minimum sales have no state column to colour.
    if (!history.withState)
        return;
    const bool quotations = history.kind == QStringLiteral("Cotización");
    // Quotations paint "valida" as good and "Expiro" as bad; projects paint "Cancelado" as good
    // and "inicial" as bad.
    const StateColour states[] = {
        {quotations ? "valida" : "Cancelado", GridPaint::kStateGood},
        {quotations ? "Expiro" : "inicial", GridPaint::kStateBad},
    };
    for (const StateColour& state : states)
        GridPaint::PaintText(grid, kColState, state.colour, QString::fromLatin1(state.state));
    // A quotation invoiced says by which invoice.
    for (qint64 r = 0; quotations && r < rows; ++r) {
        // A quotation whose invoice number is null keeps its painted state.
        if (found->value(kFieldInvoiceNumber, r).isNull())
            continue;
        // This overwrites the state painted just above, then colours and centres this one cell.
        grid.setTextMatrix(
            int(r) + 1, kColState,
            QStringLiteral("Facturada N° %1").arg(found->number(kFieldInvoiceNumber, r)));
        grid.setRow(int(r) + 1);
        grid.setCol(kColState);
        grid.setCellForeColor(GridPaint::kStateGood);
        grid.setCellAlignment(Qt::AlignCenter);
    }
    // The new "Facturada N°" texts can be wider than the states they replaced.
    if (quotations)
        fitColumns(grid);
}

void ViewClient::BtnExit_Click() {
    closeScreen(this);
}
