/*
 * Runs the price list screen, which either creates price entries or edits stored ones, as its
 * Kind's edits flag says. The provider and material lists are filled on load; entering the
 * material list and choosing in it fills the measures for that material, and in edit mode doing
 * the same with the measures shows the matching entries in the grid and the descriptions list. In
 * create mode the action button checks every field, refuses an entry that already exists and
 * stores a new one, adding it to the grid. In edit mode BUSCAR fetches one entry's description,
 * value and Id into the boxes and G_Id_Provider, and the action button writes them back;
 * m_measuresFor and m_entriesFor keep a repeated choice from fetching again.
 */
#include "PriceListForm.h"

#include "Amounts.h"
#include "C_General_Procedures.h"
#include "C_List_Price.h"
#include "Database.h"
#include "FieldChecks.h"
#include "FlexGrid.h"
#include "FormParts.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "ListFocus.h"
#include "LoggedUser.h"
#include "Lookups.h"
#include "MasterScreenParts.h"
#include "Messages.h"
#include "Pictures.h"
#include "Screens.h"
#include "TextLimits.h"
#include "Twips.h"
#include "UnsavedWork.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace MasterScreenParts;

namespace {

// Messages shown in the strip after a create or an update succeeds or fails.
const QString kCreated = QStringLiteral("Insumo creado con exito!");
const QString kNotCreated = QStringLiteral("No guardo revisar insercion a la BD!");
const QString kChanged = QStringLiteral("Cliente ha sido modificado con exito!");
const QString kNotChanged = QStringLiteral("No actualizo revisar insercion a la BD!");
// BtnCreate_Click creates only while the action button shows exactly this caption.
const QString kCreateCaption = QStringLiteral("CREAR INSUMO");

// Places, in twips. The lists and the two boxes stand one under the other in two panels,
// captions on the left and the required-field marks on the right; below them the message
// strip with the two buttons beside it; the grid below everything, shown when it has rows.
constexpr int kFieldWidth = 3960;
// The value box is narrower than the description box.
constexpr int kValueWidth = 1800;
// The lists' marks share one fixed column; each box's mark instead follows its box.
constexpr int kMarkLeft = 6400;
constexpr int kMarkWidth = 2250;
constexpr int kSearchWidth = 1155;

// Height of a panel with this many rows: a gap above and below, one row step between rows and a
// row height for the last. For 3 rows: 2 × kGap + 2 × kRowStep + kRowHeight.
int panelHeight(int rows) {
    return 2 * kGap + (rows - 1) * kRowStep + kRowHeight;
}

// The placeholder text and an empty text both count as nothing chosen.
bool unchosen(const QComboBox* list) {
    return list->currentText() == kChoose || list->currentText().isEmpty();
}

// A price as it is stored: the whole number the field shows (the field takes no other).
qint64 storedPrice(const QString& shown) {
    return Amounts::read(shown);
}

// Adds the given column of each row, at most count rows and never past the rows returned: count 5
// with 3 rows adds 3. choose runs whether or not rows came back.
void fillList(QComboBox* list, const std::optional<RecordArray>& rows, qint64 count, int field) {
    if (rows) {
        for (qint64 row = 0; row < std::min(count, rows->rowCount()); ++row)
            list->addItem(rows->text(field, row));
    }
    choose(list);
}

} // namespace

// Sized to the open height; the grid height is asked for only when the grid shows.
PriceListForm::PriceListForm(const Kind& kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {
    setObjectName(QString::fromLatin1(kind.formName));
    setFixedSize(twips(kind.width), twips(kind.openHeight));
    build();
    Pictures::applyBackground(this);
    Form_Load();
}

void PriceListForm::build() {
    // Width inside the side margins, shared by both panels, the grid and the strip with its
    // buttons.
    const int inner = m_kind.width - 2 * kMargin;

    struct ListRow {
        const char* caption;
        const char* captionText;
        const char* list;
        const char* mark;
        QComboBox** combo;
        QLabel** markOut;
    };
    QVector<ListRow> lists{
        {"LblProvider", "Proveedor", "CbnProvider", "LblhelpProvider", &m_provider,
         &m_markProvider},
        {"LblMaterials", "Insumo", "CbnImputs", "LblhelpInput", &m_inputs, &m_markInput},
        {"LblMeasure", "Medida", "CbnMeasure", "LblhelpMeasure", &m_measure, &m_markMeasure},
    };
    // The descriptions list exists only in edit mode; otherwise m_description stays null, and
    // every use either checks it or runs only when edits is set.
    if (m_kind.edits)
        lists.append({"LblDescriptionC", "insumos a modificar", "CbnDescription",
                      "LblHelpNewdescription", &m_description, &m_markNewDescription});

    const int bodyHeight = panelHeight(int(lists.size()));
    QWidget* body = panel(QStringLiteral("FrmBody"), this);
    place(body, kMargin, kMargin, inner, bodyHeight);
    int top = kGap;
    for (const ListRow& row : lists) {
        place(FormParts::caption(QString::fromLatin1(row.caption),
                                 QString::fromUtf8(row.captionText), body),
              kCaptionLeft, top, kCaptionWidth, kRowHeight);
        *row.combo = list(QString::fromLatin1(row.list), body);
        place(*row.combo, kFieldLeft, top, kFieldWidth, kRowHeight);
        *row.markOut = HelpLabels::makeMark(QString::fromLatin1(row.mark), body);
        place(*row.markOut, kMarkLeft, top, kMarkWidth, kRowHeight);
        top += kRowStep;
    }
    m_search = FormParts::button(QStringLiteral("BtnSearch"), QStringLiteral("BUSCAR"), body);
    // BUSCAR shares the last list's row, right-aligned in the panel, and shows only in edit mode.
    place(m_search, inner - kSearchWidth - kGap, top - kRowStep, kSearchWidth, kRowHeight);
    m_search->setVisible(m_kind.edits);

    // The capture panel sits one gap below the lists panel.
    const int captureTop = kMargin + bodyHeight + kGap;
    QWidget* capture = panel(QStringLiteral("FrmCapture"), this);
    place(capture, kMargin, captureTop, inner, panelHeight(2));
    struct BoxRow {
        const char* caption;
        const char* captionText;
        const char* box;
        const char* mark;
        int width;
        QLineEdit** edit;
        QLabel** markOut;
    };
    const BoxRow boxes[] = {
        {"LblDescription", "Descripción", "TxtDescription", "LblhelpDescription", kFieldWidth,
         &m_txtDescription, &m_markDescription},
        {"LblValues", "Valor", "TxtValues", "LblhelpValue", kValueWidth, &m_txtValues,
         &m_markValue},
    };
    top = kGap;
    for (const BoxRow& row : boxes) {
        place(FormParts::caption(QString::fromLatin1(row.caption),
                                 QString::fromUtf8(row.captionText), capture),
              kCaptionLeft, top, kCaptionWidth, kRowHeight);
        *row.edit =
            FormParts::field(QString::fromLatin1(row.box), capture, row.width < kFieldWidth);
        place(*row.edit, kFieldLeft, top, row.width, kRowHeight);
        *row.markOut = HelpLabels::makeMark(QString::fromLatin1(row.mark), capture);
        // Each box's mark starts 100 twips after the box's right end.
        place(*row.markOut, kFieldLeft + row.width + 100, top, kMarkWidth, kRowHeight);
        top += kRowStep;
    }
    Fields::limitText(m_txtDescription, TextLimits::kLine);

    const int stripTop = captureTop + panelHeight(2) + kGap;
    // The strip fills from below the capture panel to one gap above the open height, leaving the
    // button column on its right.
    const int stripBottom = m_kind.openHeight - kGap;
    m_help = HelpLabels::makeMessageStrip(this);
    place(m_help, kMargin, stripTop, inner - kButtonWidth - kGap, stripBottom - stripTop);
    const int buttonLeft = kMargin + inner - kButtonWidth;
    // Buttons are kButtonHeight tall unless the strip is too short for two with a gap between,
    // then half of what remains; create at the top, exit at the bottom.
    const int buttonHeight = std::min(kButtonHeight, (stripBottom - stripTop - kGap) / 2);
    m_create = FormParts::button(QStringLiteral("BtnCreate"), QString::fromLatin1(m_kind.caption),
                                 this, true);
    place(m_create, buttonLeft, stripTop, kButtonWidth, buttonHeight);
    QPushButton* exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(exit, buttonLeft, stripBottom - buttonHeight, kButtonWidth, buttonHeight);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("GridList"));
    m_grid->setTextColumns({0, 1, 2, 3}); // provider, material, measure, description
    // The grid starts at the open height, out of sight until setScreenHeight raises the screen to
    // gridHeight.
    place(m_grid, kMargin, m_kind.openHeight, inner,
          m_kind.gridHeight - m_kind.openHeight - kMargin);

    // Entering the material list offers the measures; a choice in it fills them at once.
    auto* inputs = new ListFocus(m_inputs);
    connect(inputs, &ListFocus::entered, this, &PriceListForm::CbnImputs_GotFocus);
    connect(inputs, &ListFocus::chosen, this, &PriceListForm::CbnImputs_LostFocus);
    // The measure list's focus handlers and BUSCAR are wired only in edit mode, where the
    // descriptions list they fill exists.
    if (m_kind.edits) {
        auto* measures = new ListFocus(m_measure);
        connect(measures, &ListFocus::entered, this, &PriceListForm::CbnMeasure_GotFocus);
        connect(measures, &ListFocus::chosen, this, &PriceListForm::CbnMeasure_LostFocus);
        connect(m_search, &QPushButton::clicked, this, &PriceListForm::BtnSearch_Click);
    }
    // The value box is kept to an amount, which storedPrice later reads.
    Fields::keepAmount(m_txtValues);
    connect(m_create, &QPushButton::clicked, this, &PriceListForm::BtnCreate_Click);
    connect(exit, &QPushButton::clicked, this, &PriceListForm::BtnExit_Click);
    m_unsaved = new UnsavedWork(this);

    QWidget* order[] = {m_provider,       m_inputs,    m_measure, m_description, m_search,
                        m_txtDescription, m_txtValues, m_create,  exit};
    QWidget* previous = nullptr;
    for (QWidget* next : order) {
        // A null list (m_description outside edit mode) and the hidden BUSCAR are skipped, so each
        // remaining widget chains to the next one present.
        if (!next || (next == m_search && !m_kind.edits))
            continue;
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
}

void PriceListForm::Form_Load() {
    setScreenHeight(this, m_kind.openHeight);
    m_help->hide();
    m_grid->hide();
    // In edit mode the boxes stay disabled until BUSCAR fetches an entry.
    if (m_kind.edits) {
        m_txtDescription->setEnabled(false);
        m_txtValues->setEnabled(false);
    }

    // Providers come from the Provider table by name, materials from TC_Inputs.
    fillFromTable(m_provider, QStringLiteral("Provider"), QStringLiteral("Add_Name"));
    choose(m_provider);
    fillFromTable(m_inputs, QStringLiteral("TC_Inputs"), QStringLiteral("Charge"));
    choose(m_inputs);

    // Measures and descriptions stay disabled until the list before them is entered.
    m_measure->setEnabled(false);
    if (m_description)
        m_description->setEnabled(false);

    // One header row and five columns; rows are added as entries are loaded or created.
    m_grid->setCols(5);
    m_grid->setRows(1);
    const char* headers[] = {"Proveedor", "Insumo", "Medida", "Descripción", "Valor"};
    for (int col = 0; col < 5; ++col)
        m_grid->setTextMatrix(0, col, QString::fromUtf8(headers[col]));
    fitColumns(*m_grid);
    m_unsaved->remember();
}

qint64 PriceListForm::materialPosition() const {
    // The material is identified by its position in the material list; Insert treats a negative
    // position as none chosen.
    return position(m_inputs);
}

qint64 PriceListForm::providerId() const {
    // Providers may share a name: the one chosen in the list is the one meant.
    if (const std::optional<qint64> chosen = chosenId(m_provider))
        return *chosen;
    // When the list holds no Id for the choice, the first provider with that name is taken.
    return C_General_Procedures().Recover_Id(QStringLiteral("Name"), QStringLiteral("Provider"),
                                             m_provider->currentText());
}

qint64 PriceListForm::measureId() const {
    // The measure is looked up by its name within the chosen material's position.
    return C_General_Procedures().Recover_Id_Detail(QStringLiteral("TC_Measure"),
                                                    m_measure->currentText(),
                                                    QString::number(materialPosition()));
}

void PriceListForm::CbnImputs_GotFocus() {
    // Entering the list clears the cache, so the next choice refills the measures even for the
    // same material.
    m_measure->setEnabled(true);
    m_measuresFor.reset();
}

void PriceListForm::CbnImputs_LostFocus() {
    const qint64 material = materialPosition();
    // Choosing the same material again leaves the measure list as it is.
    if (m_measuresFor == material)
        return;
    m_measuresFor = material;

    m_measure->clear();
    const C_List_Price prices;
    const std::optional<RecordArray> measures = prices.Measure(material);
    // The count query bounds how many returned rows fillList adds; no rows gives count 0.
    const qint64 count = measures ? prices.Q_Measure(material) : 0;
    // Column 1 of each row holds the measure's text.
    fillList(m_measure, measures, count, 1);
}

void PriceListForm::CbnMeasure_GotFocus() {
    // Entering the measure list clears the entries cache, so the next choice fetches again.
    m_description->setEnabled(true);
    m_entriesFor.reset();
}

void PriceListForm::CbnMeasure_LostFocus() {
    // Provider name, material position and measure name joined with line breaks: provider "P",
    // position 2 and measure "M" give "P\n2\nM". A change in any of the three fetches again.
    const QString key = m_provider->currentText() + QLatin1Char('\n') +
                        QString::number(materialPosition()) + QLatin1Char('\n') +
                        m_measure->currentText();
    if (m_entriesFor == key)
        return;
    m_entriesFor = key;

    // Choosing a measure in edit mode shows the grid and starts the descriptions list afresh.
    setScreenHeight(this, m_kind.gridHeight);
    m_grid->show();
    m_description->clear();
    choose(m_description);

    const qint64 provider = providerId();
    const qint64 measure = measureId();
    const qint64 material = materialPosition();
    const C_List_Price prices;
    // The general view of the entries for this provider, material and measure, with no description
    // filter.
    const C_List_Price::ListView view =
        prices.Charge_List_View(provider, material, measure, QString(), QStringLiteral("General"));
    if (!view.rows)
        return; // already reported; the grid keeps what it showed
    // Bounded by both the count query and the rows returned, as in fillList.
    const qint64 count =
        std::min(prices.Q_Charge_List_View(provider, material, measure), view.rows->rowCount());
    // Column 3 holds each entry's description.
    fillList(m_description, view.rows, count, 3);

    // One header row plus one per entry, each copied column by column.
    m_grid->setRows(int(count) + 1);
    for (int row = 0; row < count; ++row) {
        // Every field as it is stored, the price too ("1500"): this grid shows the records.
        for (int col = 0; col < 5; ++col)
            m_grid->setTextMatrix(row + 1, col, view.rows->text(col, row));
    }
    m_grid->setColAlignment(4, Qt::AlignCenter);
    fitColumns(*m_grid);
    GridPaint::pvSetColors(*m_grid, GridPaint::kBandEven, GridPaint::kBandOdd);
}

int PriceListForm::ValidateCampos(int verificar) {
    bool missing = false;
    // Shows or hides a mark and collects whether anything is missing.
    auto mark = [&missing](QLabel* label, bool empty) {
        label->setVisible(empty);
        missing = missing || empty;
    };
    mark(m_markProvider, unchosen(m_provider));
    mark(m_markInput, unchosen(m_inputs));
    mark(m_markMeasure, unchosen(m_measure));
    // The descriptions list is required only in edit mode, where it exists.
    if (m_description)
        mark(m_markNewDescription, unchosen(m_description));
    // In create mode the boxes are always required; in edit mode only for the action button
    // (verificar 1), since BUSCAR fills them.
    if (!m_kind.edits || verificar == 1) {
        mark(m_markDescription, m_txtDescription->text().isEmpty());
        mark(m_markValue, m_txtValues->text().isEmpty());
    }
    return missing ? 1 : 0;
}

// Refusals always show the strip first, then its refusal style and text.
void PriceListForm::refuse(const QString& text) {
    m_help->show();
    HelpLabels::showRefusal(m_help, text);
}

void PriceListForm::BtnCreate_Click() {
    if (ValidateCampos(1) == 1) {
        refuse(QString::fromUtf8(m_kind.validationText));
        return;
    }
    // In edit mode the action button always updates.
    if (m_kind.edits) {
        Update();
        return;
    }
    if (m_create->text() != kCreateCaption)
        return;

    // The same four texts, upper-cased as they are stored, identify an entry; if one exists the
    // user is told in a message box and in the strip, and nothing is stored.
    if (C_List_Price().Entry_Exists(
            m_inputs->currentText().toUpper(), m_measure->currentText().toUpper(),
            m_provider->currentText().toUpper(), m_txtDescription->text().toUpper())) {
        const QString text = QStringLiteral("el Insumo ") + m_txtDescription->text() +
                             QStringLiteral(" del proveedor ") + m_provider->currentText() +
                             QStringLiteral(" ya existe en la base de datos!!!");
        Messages::show(text, Messages::Icon::Information, Messages::Buttons::Ok,
                       QStringLiteral("Información!"));
        refuse(text);
        return;
    }
    Insert();
}

void PriceListForm::Insert() {
    // Each Id lookup is made before anything is written; a zero Id, a zero user or a negative
    // material stops the create.
    const qint64 measure = measureId();
    const qint64 provider = providerId();
    const qint64 user = loggedUserId(this);
    const qint64 material = materialPosition();
    // A lookup that found nothing has said so; an entry pointing nowhere is never stored.
    if (material < 0 || measure == 0 || provider == 0 || user == 0) {
        refuse(kNotCreated);
        return;
    }
    // The description goes in upper-cased and the price as its whole number.
    if (C_List_Price().Add_ListInt(provider, material, measure, m_txtDescription->text().toUpper(),
                                   storedPrice(m_txtValues->text()), user) != Db::kOk) {
        refuse(kNotCreated);
        return;
    }
    m_help->show();
    HelpLabels::showSuccess(m_help, kCreated);
    // Only a stored entry reaches the grid.
    InsertGrid();
}

void PriceListForm::InsertGrid() {
    setScreenHeight(this, m_kind.gridHeight);
    m_grid->show();

    // Row 0 holds the headers, so the row count is the new row's index.
    const int row = m_grid->Rows();
    m_grid->setRows(row + 1);
    // The value is shown as typed; the other texts upper-cased as they were stored.
    const QString texts[] = {m_provider->currentText().toUpper(), m_inputs->currentText().toUpper(),
                             m_measure->currentText().toUpper(), m_txtDescription->text().toUpper(),
                             m_txtValues->text()};
    for (int col = 0; col < 5; ++col)
        m_grid->setTextMatrix(row, col, texts[col]);
    fitColumns(*m_grid);
    m_grid->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setColAlignment(4, Qt::AlignCenter);
    GridPaint::pvSetColors(*m_grid, GridPaint::kBandEven, GridPaint::kBandOdd);
    m_grid->scrollToBottom();
    // Clearing comes last, once the cells have been copied.
    clear();
}

void PriceListForm::BtnSearch_Click() {
    // ValidateCampos(0) here checks only the four lists.
    if (ValidateCampos(0) == 1) {
        refuse(QString::fromUtf8(m_kind.validationText));
        return;
    }
    m_help->setText(QString());
    // The boxes are enabled before the fetch and disabled again if nothing comes back.
    m_txtDescription->setEnabled(true);
    m_txtValues->setEnabled(true);

    const qint64 provider = providerId();
    const qint64 measure = measureId();
    const C_List_Price::ListView view =
        C_List_Price().Charge_List_View(provider, materialPosition(), measure,
                                        m_description->currentText(), QStringLiteral("Detallado"));
    if (!view.rows) {
        // Nothing was fetched: the boxes must not offer to change an entry fetched before.
        G_Id_Provider.clear();
        m_txtDescription->clear();
        m_txtValues->clear();
        m_txtDescription->setEnabled(false);
        m_txtValues->setEnabled(false);
        return;
    }
    // Row 0 of the detailed view: column 3 the description, 4 the value and 8 the entry's Id,
    // which Update writes to.
    m_txtDescription->setText(view.rows->text(3, 0));
    m_txtValues->setText(view.rows->text(4, 0));
    G_Id_Provider = view.rows->text(8, 0);
    // The fetched values become what UnsavedWork counts as saved.
    m_unsaved->remember();
}

void PriceListForm::Update() {
    m_help->setText(QString());
    const qint64 user = loggedUserId(this);
    // Without a fetched entry or a logged user nothing is written.
    if (G_Id_Provider.isEmpty() || user == 0) {
        refuse(kNotChanged);
        return;
    }
    if (C_List_Price().Update_List(G_Id_Provider.toLongLong(), m_txtDescription->text().toUpper(),
                                   storedPrice(m_txtValues->text()), user) != Db::kOk) {
        refuse(kNotChanged);
        return;
    }
    m_help->show();
    HelpLabels::showSuccess(m_help, kChanged);
    // A successful update clears the screen, which also forgets the fetched entry.
    clear();
}

void PriceListForm::clear() {
    // m_description is null outside edit mode.
    for (QComboBox* list : {m_provider, m_inputs, m_measure, m_description}) {
        if (list)
            choose(list);
    }
    m_txtDescription->clear();
    m_txtValues->clear();
    // In edit mode clearing also forgets the fetched entry, so another BUSCAR must come before the
    // next update.
    if (m_kind.edits) {
        m_txtDescription->setEnabled(false);
        m_txtValues->setEnabled(false);
        G_Id_Provider.clear();
    }
    m_unsaved->remember();
}

void PriceListForm::BtnExit_Click() {
    closeScreen(this);
}
