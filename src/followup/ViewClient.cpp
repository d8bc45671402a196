#include "ViewClient.h"

#include "C_CRUD_client.h"
#include "C_Project.h"
#include "FlexGrid.h"
#include "FollowupParts.h"
#include "FormParts.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "ListPages.h"
#include "MasterScreenParts.h"
#include "Pictures.h"
#include "Screens.h"
#include "Twips.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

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
constexpr int kPanelTop = kClientsTop + kClientsHeight + 90;
constexpr int kPanelPad = 90;
constexpr int kThirdGap = 120;
constexpr int kHistoryTop = 870;

const QStringList kClientHeaders{
    QStringLiteral("Cliente"),       QStringLiteral("Tipo de Documento"),
    QStringLiteral("N° Documento"),  QStringLiteral("Telefono"),
    QStringLiteral("Dirección"),     QStringLiteral("Correo"),
    QStringLiteral("Observaciones"), QStringLiteral("Fecha de Creación"),
    QStringLiteral("Revisar")};
const QStringList kHistoryHeaders{QStringLiteral("Descripción"), QStringLiteral("Fecha"),
                                  QStringLiteral("Valor"), QStringLiteral("Estado")};

// The clients grid's columns in the list's fields: the phone comes after the document number
// in the grid, after the address in the list.
constexpr int kClientField[] = {0, 1, 2, 4, 3, 5, 6};
constexpr int kFieldCreateDate = 7;
constexpr int kFieldId = 8;
// The texts of the list, Name to CreateDate.
constexpr int kListedTexts = 8;
constexpr int kColHistorico = 8;

struct StateColour {
    const char* state;
    QColor colour;
};

} // namespace

ViewClient::ViewClient(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ViewClient"));
    setFixedSize(twips(kWidth), twips(kHeight));
    build();
    Pictures::applyBackground(this);
    Form_Load();
}

void ViewClient::build() {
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

    const int panelHeight = kHeight - kPanelTop - 90;
    m_description = MasterScreenParts::panel(QStringLiteral("FrmDescription"), this);
    place(m_description, kMargin, kPanelTop, inner, panelHeight);
    const int panelInner = inner - 2 * kPanelPad;
    m_heading =
        FollowupParts::underlinedCaption(QStringLiteral("Lbltittledescrip"),
                                         QStringLiteral("Historial del Cliente:  "), m_description);
    place(m_heading, kPanelPad, 60, panelInner, kRow);

    struct Third {
        const char* label;
        const char* caption;
        const char* grid;
        const char* strip;
        const char* kind;
        const char* emptyText;
        bool withState;
    };
    const Third thirds[] = {
        {"LblMinimas", "Ventas Minimas", "GListVentas", "Lblhelpminimas", "Venta",
         "El cliente actualmente no tiene ventas minimas", false},
        {"LblCotizaciones", "Cotizaciones", "GListCotizaciones", "LblHelpCotizaciones",
         "Cotización", "El cliente actualmente no tiene cotizaciones", true},
        {"LblFact", "Proyectos", "GListProyecto", "LblHelpProyecto", "Factura",
         "El cliente actualmente no tiene proyectos", true},
    };
    const int thirdWidth = (panelInner - 2 * kThirdGap) / 3;
    const int historyHeight = panelHeight - kHistoryTop - kPanelPad;
    int left = kPanelPad;
    for (const Third& third : thirds) {
        place(FormParts::caption(QString::fromLatin1(third.label), QString::fromUtf8(third.caption),
                                 m_description),
              left, kHistoryTop - kRow - 60, thirdWidth, kRow);
        History history;
        history.grid = new FlexGrid(m_description);
        history.grid->setObjectName(QString::fromLatin1(third.grid));
        history.grid->setTextColumn(0); // the description
        FollowupParts::startNarrow(history.grid);
        place(history.grid, left, kHistoryTop, thirdWidth, historyHeight);
        history.strip = HelpLabels::makeMessageStrip(m_description);
        history.strip->setObjectName(QString::fromLatin1(third.strip));
        place(history.strip, left, kHistoryTop, thirdWidth, historyHeight);
        history.kind = QString::fromUtf8(third.kind);
        history.emptyText = QString::fromUtf8(third.emptyText);
        history.withState = third.withState;
        m_histories.append(history);
        left += thirdWidth + kThirdGap;
    }

    connect(m_clients, &FlexGrid::Click, this, [this](int row, int) { GridList_Click(row); });
    connect(m_clients, &FlexGrid::Activated, this, [this](int row, int) { GridList_Click(row); });
    connect(exit, &QPushButton::clicked, this, &ViewClient::BtnExit_Click);
}

void ViewClient::Form_Load() {
    m_help->hide();
    m_description->hide();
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
    const std::optional<RecordArray> ids = clients.ChargeClientIds();
    const qint64 rows = ids ? std::min(count, ids->rowCount()) : 0;
    m_clientIds.clear();
    m_clientIds.reserve(int(rows));
    QHash<qint64, int> rowOf;
    rowOf.reserve(int(rows));
    for (qint64 r = 0; r < rows; ++r) {
        m_clientIds.append(ids->number(0, r));
        rowOf.insert(m_clientIds.last(), int(r) + 1);
    }
    m_clients->setRowSource(int(rows), [this](const QVector<int>& read) { readClients(read); });
    QVector<std::optional<RecordArray>> longest;
    for (int field = 0; field < kListedTexts; ++field)
        longest.append(clients.LongestClientTexts(field, ListPages::kMostPerField));
    QVector<int> widest;
    for (qint64 id : ListPages::widestIds(longest)) {
        if (const int row = rowOf.value(id); row > 0)
            widest.append(row);
    }
    m_clients->readRows(widest);
    fitColumns(*m_clients);
    GridPaint::pvSetColors(*m_clients, GridPaint::kBandEven, GridPaint::kBandOdd);
    GridPaint::pvSetColorsColumns(*m_clients, kColHistorico, GridPaint::kActionColumn);
    GridPaint::PaintText(*m_clients, kColHistorico, GridPaint::kActionText,
                         QStringLiteral("HISTORICO"));
}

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
    if (row < 1 || row > m_clientIds.size())
        return;
    for (History& history : m_histories) {
        history.grid->show();
        history.strip->hide();
    }
    m_description->show();
    m_heading->setText(QStringLiteral("Historial del Cliente:   ") + m_clients->TextMatrix(row, 0));
    // The row's own client, even when another client shares its name or document number.
    const qint64 clientId = m_clientIds.at(row - 1);
    for (History& history : m_histories)
        showHistory(history, clientId);
}

void ViewClient::showHistory(History& history, qint64 clientId) {
    FlexGrid& grid = *history.grid;
    // Rebuilt from nothing, so that no row or colour of the previous client remains.
    grid.setRows(1);
    grid.setCols(2);

    const C_Project projects;
    const qint64 count = projects.Q_SearchProjectClient(clientId, history.kind);
    if (count == 0) {
        history.strip->show();
        history.grid->hide();
        history.strip->setText(history.emptyText);
        return;
    }
    const std::optional<RecordArray> found = projects.SearchProjectClient(clientId, history.kind);
    const int cols = history.withState ? 4 : 3;
    grid.setCols(cols);
    for (int col = 0; col < cols; ++col)
        grid.setTextMatrix(0, col, kHistoryHeaders.at(col));
    const qint64 rows = found ? std::min(count, found->rowCount()) : 0;
    grid.setRedraw(false);
    grid.setRows(int(rows) + 1);
    for (qint64 r = 0; r < rows; ++r) {
        const int row = int(r) + 1;
        grid.setTextMatrix(row, 0, found->text(0, r));
        grid.setTextMatrix(row, 1, FollowupParts::shownDate(found->text(1, r)));
        for (int col = 2; col < cols; ++col)
            grid.setTextMatrix(row, col, found->text(col, r));
    }
    grid.setRedraw(true);
    fitColumns(grid);
    GridPaint::pvSetColors(grid, GridPaint::kBandEven, GridPaint::kBandOdd);
    if (!history.withState)
        return;
    const bool quotations = history.kind == QStringLiteral("Cotización");
    const StateColour states[] = {
        {quotations ? "valida" : "Cancelado", GridPaint::kStateGood},
        {quotations ? "Expiro" : "inicial", GridPaint::kStateBad},
    };
    for (const StateColour& state : states)
        GridPaint::PaintText(grid, 3, state.colour, QString::fromLatin1(state.state));
}

void ViewClient::BtnExit_Click() {
    closeScreen(this);
}
