/*
 * Runs the quotation and invoice screen. The user searches a client, picks a material and a
 * measure to list price-list entries, adds lines with a quantity, types the manufacturing days
 * and, for an invoice, a deposit, and then saves. m_draft holds the kind, the client and the
 * lines. Every change of the lines goes through Sum_Values, which prices a copy and adopts it only
 * when its totals can be computed, then refreshes the amounts and the balance. In invoice mode a
 * stored quotation can be loaded by its number and priced again at today's prices. A save stores
 * the draft, writes its documents, shows "IMPRIMIR" and starts a timer that closes the screen.
 */
#include "InvoiceAndQuotation.h"

#include "Amounts.h"
#include "C_List_Price.h"
#include "ClientSearchBar.h"
#include "Dates.h"
#include "DocumentPages.h"
#include "DocumentPrinting.h"
#include "ElidedText.h"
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
#include "QuotationInvoicing.h"
#include "Screens.h"
#include "TextLimits.h"
#include "Twips.h"
#include "UnsavedWork.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using MasterScreenParts::choose;

namespace {

// BtnCreate_Click compares the draft's kind with these two names to choose how to save; any other
// kind saves nothing.
const QString kInvoice = QStringLiteral("Factura");
const QString kQuotation = QStringLiteral("Cotización");
// Shown when the store fails or no user is logged in.
const QString kNotSaved = QStringLiteral("No guardo revisar insercion a la BD!");
const QString kInformation = QStringLiteral("Información!");
const QString kAdd = QStringLiteral("INGRESAR");
const QString kDelete = QStringLiteral("ELIMINAR");
// The "Cantidad" column of the line grid. A click there with a quantity typed changes that line's
// quantity instead of offering to delete the line.
constexpr int kColQuantity = 3;
// Matches the days field's four-character limit; validDays refuses anything above it.
constexpr qint64 kMaxDays = 9999;

// The form and its blocks, in twips, from top to bottom: the search bar with the two buttons
// beside it; the client's data with the job's description beside it; the capture; the lines
// with their amounts, dates and deposit; the status line with the save button.
constexpr int kWidth = 15210;
constexpr int kHeight = 10050;
constexpr int kMargin = 120;
constexpr int kLeftWidth = 9150;
constexpr int kRightLeft = 9420;
// 15210 - 9420 - 120 = 5670 twips for the description block.
constexpr int kRightWidth = kWidth - kRightLeft - kMargin;
constexpr int kFullWidth = kWidth - 2 * kMargin;
constexpr int kHeadingHeight = 330;
constexpr int kClientTop = 1050;
constexpr int kClientHeight = 1650;
constexpr int kCaptureTop = 3120;
constexpr int kCaptureHeight = 2280;
constexpr int kOperativeTop = 5460;
constexpr int kOperativeHeight = 3720;
constexpr int kFooterTop = 9300;
constexpr int kFooterHeight = 660;
// The save button and "IMPRIMIR" share this place: the save hides after a store and printing is
// shown by finish().
constexpr int kSaveWidth = 2970;
// The quotation an invoice is made from, left of the status line in invoice mode: caption,
// number, "CARGAR" and "PRECIOS DE HOY".
constexpr int kQuotationCaptionWidth = 1750;
constexpr int kQuotationFieldWidth = 1100;
constexpr int kLoadWidth = 1100;
constexpr int kTodayPricesWidth = 1950;
constexpr int kFooterGap = 90;
// 1750 + 1100 + 1100 + 1950 + 4 * 90 = 6260 twips; in invoice mode the status line starts after
// it.
constexpr int kQuotationWidth =
    kQuotationCaptionWidth + kQuotationFieldWidth + kLoadWidth + kTodayPricesWidth + 4 * kFooterGap;
constexpr int kFieldHeight = 405;
constexpr int kListHeight = 450;

QLabel* heading(const QString& objectName, const QString& text, QWidget* parent) {
    return FormParts::caption(objectName, text, parent,
                              FormParts::verdana(10, FormParts::Bold | FormParts::Underline));
}

// Word wrap lets long captions such as the manufacturing-days one break inside their box.
QLabel* fieldCaption(const QString& objectName, const QString& text, QWidget* parent) {
    QLabel* label = FormParts::fieldCaption(objectName, text, parent);
    label->setWordWrap(true);
    return label;
}

// A bordered, centred value label on white: the amounts, the date and the number.
QLabel* valueLabel(const QString& objectName, QWidget* parent) {
    return FormParts::valueBox(objectName, parent, FormParts::verdana(10, FormParts::Bold),
                               Qt::white, Qt::black);
}

// Greyed when blocked, since block() disables these fields once a client is shown.
QLineEdit* clientField(const QString& objectName, QWidget* parent) {
    QLineEdit* field = FormParts::field(objectName, parent);
    field->setFont(FormParts::verdana(9));
    FormParts::greyWhenBlocked(field);
    return field;
}

// Tab leaves the area instead of typing a tab, so the screen's tab order holds through it.
QPlainTextEdit* textArea(const QString& objectName, QWidget* parent) {
    auto* area = new QPlainTextEdit(parent);
    area->setObjectName(objectName);
    area->setTabChangesFocus(true);
    area->setFont(FormParts::verdana(9));
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    area->setPalette(palette);
    FormParts::greyWhenBlocked(area);
    return area;
}

// Resets the grid to its header row alone, dropping any rows shown before.
void setHeaders(FlexGrid& grid, const QStringList& headers) {
    grid.setCols(int(headers.size()));
    grid.setRows(1);
    for (int col = 0; col < headers.size(); ++col)
        grid.setTextMatrix(0, col, headers[col]);
}

// The common look of both grids: widened to their texts, banded, and the action column dark
// with its word in white.
void paintGrid(FlexGrid& grid, const QString& action) {
    // Column 5 is the action column in both grids ("Seleccionar" or "Eliminar").
    fitColumns(grid);
    GridPaint::pvSetColors(grid, GridPaint::kBandEven, GridPaint::kBandOdd);
    GridPaint::pvSetColorsColumns(grid, 5, GridPaint::kActionColumn);
    GridPaint::PaintText(grid, 5, GridPaint::kActionText, action);
}

} // namespace

InvoiceAndQuotation::InvoiceAndQuotation(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("InvoiceAndQuotation"));
    setFixedSize(twips(kWidth), twips(kHeight));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // Form_Load runs after build because it hides and fills the controls that build creates.
    build();
    Pictures::applyBackground(this);
    Form_Load();
}

void InvoiceAndQuotation::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The background picture is laid again at each new size.
    Pictures::applyBackground(this);
}

void InvoiceAndQuotation::build() {
    // The timer closes the screen after a save; finish() starts it.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerEnd"));
    connect(m_timer, &QTimer::timeout, this, &InvoiceAndQuotation::TimerEnd_Timer);

    m_bar = new ClientSearchBar(this);
    m_bar->move(twips(kMargin), twips(60));
    m_createClient =
        FormParts::button(QStringLiteral("BtnCreateClient"), QStringLiteral("CREAR CLIENTE"), this);
    place(m_createClient, 10500, 120, 2350, 480);
    m_exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    // Fills the rest of the row: 15210 - 12970 - 120 = 2120 twips.
    place(m_exit, 12970, 120, kWidth - 12970 - kMargin, 480);

    m_info = heading(QStringLiteral("LbltittleInfo"), QString(), this);
    place(m_info, kMargin, 690, kLeftWidth, kHeadingHeight);
    ElidedText::keep(m_info);
    m_descripTitle = heading(QStringLiteral("Lbltittledescrip"),
                             QStringLiteral("DESCRIPCIÓN DEL PROYECTO"), this);
    place(m_descripTitle, kRightLeft, 690, kRightWidth, kHeadingHeight);
    m_captureTitle = heading(QStringLiteral("LblTittleCapture"), QString(), this);
    place(m_captureTitle, kMargin, kCaptureTop - 360, kLeftWidth, kHeadingHeight);

    buildClientBlock();
    buildDescription();
    buildCapture();
    buildOperative();

    m_quotationCaption =
        fieldCaption(QStringLiteral("LblQuotation"), QStringLiteral("COTIZACIÓN N°"), this);
    m_quotationCaption->setFont(FormParts::verdana(9, FormParts::Bold));
    place(m_quotationCaption, kMargin, kFooterTop, kQuotationCaptionWidth, kFooterHeight);
    m_quotation = FormParts::field(QStringLiteral("TxtQuotation"), this, true);
    m_quotation->setMaxLength(9);
    m_quotation->setToolTip(QStringLiteral("Número de la cotización que se va a facturar"));
    Fields::keepNumeric(m_quotation);
    int left = kMargin + kQuotationCaptionWidth + kFooterGap;
    // Centred in the status line: (660 - 405) / 2 = 127 twips below its top.
    place(m_quotation, left, kFooterTop + (kFooterHeight - kFieldHeight) / 2, kQuotationFieldWidth,
          kFieldHeight);
    left += kQuotationFieldWidth + kFooterGap;
    m_loadQuotation =
        FormParts::button(QStringLiteral("BtnLoadQuotation"), QStringLiteral("CARGAR"), this);
    place(m_loadQuotation, left, kFooterTop, kLoadWidth, kFooterHeight);
    left += kLoadWidth + kFooterGap;
    m_todayPrices =
        FormParts::button(QStringLiteral("BtnTodayPrices"), QStringLiteral("PRECIOS DE HOY"), this);
    m_todayPrices->setToolTip(QStringLiteral("Vuelve a tomar el precio de cada línea de la lista "
                                             "de precios de hoy"));
    place(m_todayPrices, left, kFooterTop, kTodayPricesWidth, kFooterHeight);
    connect(m_loadQuotation, &QPushButton::clicked, this,
            &InvoiceAndQuotation::BtnLoadQuotation_Click);
    connect(m_quotation, &QLineEdit::returnPressed, this,
            &InvoiceAndQuotation::BtnLoadQuotation_Click);
    connect(m_todayPrices, &QPushButton::clicked, this, &InvoiceAndQuotation::BtnTodayPrices_Click);

    m_help = HelpLabels::makeMessageStrip(this);
    // 14970 - 2970 - 150 = 11850 twips until setGType_operation places it for the kind.
    place(m_help, kMargin, kFooterTop, kFullWidth - kSaveWidth - 150, kFooterHeight);
    m_create = FormParts::button(QStringLiteral("BtnCreate"), QString(), this, true);
    place(m_create, kWidth - kMargin - kSaveWidth, kFooterTop, kSaveWidth, kFooterHeight);
    m_print = FormParts::button(QStringLiteral("BtnPrint"), QStringLiteral("IMPRIMIR"), this);
    // Hidden at the save button's place until a store succeeds.
    place(m_print, kWidth - kMargin - kSaveWidth, kFooterTop, kSaveWidth, kFooterHeight);
    m_print->hide();
    connect(m_print, &QPushButton::clicked, this, &InvoiceAndQuotation::BtnPrint_Click);

    connect(m_bar, &ClientSearchBar::searchClicked, this, &InvoiceAndQuotation::BtnSearch_Click);
    connect(m_createClient, &QPushButton::clicked, this,
            &InvoiceAndQuotation::BtnCreateClient_Click);
    connect(m_exit, &QPushButton::clicked, this, &InvoiceAndQuotation::BtnExit_Click);
    connect(m_create, &QPushButton::clicked, this, &InvoiceAndQuotation::BtnCreate_Click);
    // Counts as unsaved work only while nothing is stored and at least one line is not deleted.
    m_unsaved = new UnsavedWork(this, [this] { return !m_stored && m_draft.liveLines() > 0; });

    // The order of the work: the client, the job, the materials with their quantity and the
    // price grid (the arrow keys choose an entry, Enter adds it), the lines, the days and the
    // deposit, then the save.
    QWidget* order[] = {m_bar->searchButton(),
                        m_descripProject,
                        m_inputs,
                        m_measure,
                        m_quantity,
                        m_inputGrid,
                        m_ivaYes,
                        m_ivaNo,
                        m_lineGrid,
                        m_days,
                        m_deposit,
                        m_create,
                        m_quotation,
                        m_loadQuotation,
                        m_todayPrices,
                        m_createClient,
                        m_exit};
    // Chains each control to the next, pairwise, in the order listed.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void InvoiceAndQuotation::buildClientBlock() {
    m_body = MasterScreenParts::panel(QStringLiteral("FrmBody"), this);
    place(m_body, kMargin, kClientTop, kLeftWidth, kClientHeight);
    m_document = clientField(QStringLiteral("TxtDocument"), m_body);
    m_typeDocument = clientField(QStringLiteral("TxtTypeDocument"), m_body);
    m_phone = clientField(QStringLiteral("TxtPhone"), m_body);
    m_address = clientField(QStringLiteral("TxtAddress"), m_body);
    m_email = clientField(QStringLiteral("TxtEmail"), m_body);
    m_observations = textArea(QStringLiteral("TxtObservations"), m_body);
    // A long document type, address or e-mail shows cut short, whole in its tooltip.
    for (QLineEdit* field : {m_document, m_typeDocument, m_phone, m_address, m_email})
        ElidedText::keep(field);

    place(fieldCaption(QStringLiteral("LblDocument"), QStringLiteral(" Documento"), m_body), 90, 90,
          1300, kFieldHeight);
    place(m_document, 1420, 90, 1950, kFieldHeight);
    place(m_typeDocument, 3430, 90, 2140, kFieldHeight);
    place(fieldCaption(QStringLiteral("LblPhone"), QStringLiteral("Telefono"), m_body), 5600, 90,
          1000, kFieldHeight);
    place(m_phone, 6620, 90, 2440, kFieldHeight);
    place(fieldCaption(QStringLiteral("LblAddress"), QStringLiteral("Dirección"), m_body), 90, 615,
          1300, kFieldHeight);
    place(m_address, 1420, 615, 3650, kFieldHeight);
    place(fieldCaption(QStringLiteral("LblEmail"), QStringLiteral("Correo Electronico"), m_body),
          5160, 615, 1900, kFieldHeight);
    place(m_email, 7080, 615, 1980, kFieldHeight);
    place(fieldCaption(QStringLiteral("LblObservations"), QStringLiteral("Observacion"), m_body),
          90, 1140, 1300, kFieldHeight);
    place(m_observations, 1420, 1140, 7640, 450);
}

void InvoiceAndQuotation::buildDescription() {
    m_description = MasterScreenParts::panel(QStringLiteral("FrmDescription"), this);
    place(m_description, kRightLeft, kClientTop, kRightWidth, kClientHeight);
    m_descripProject = textArea(QStringLiteral("TxtDescripProject"), m_description);
    // The job's description is limited to the note length of TextLimits.
    Fields::limitText(m_descripProject, TextLimits::kNote);
    place(m_descripProject, 90, 90, kRightWidth - 180, 1000);
    QLabel* title = heading(QStringLiteral("Lbltitle_in"), QString(), m_description);
    title->setFont(FormParts::verdana(11, FormParts::Bold));
    place(title, 90, 1170, 2700, kFieldHeight);
    // Shows the number proposed for the kind, then the number the save actually gave.
    m_number = valueLabel(QStringLiteral("LblNumber"), m_description);
    place(m_number, 2880, 1170, 1500, kFieldHeight);
}

void InvoiceAndQuotation::buildCapture() {
    m_capture = MasterScreenParts::panel(QStringLiteral("FrmCapture"), this);
    place(m_capture, kMargin, kCaptureTop, kFullWidth, kCaptureHeight);

    m_inputs = MasterScreenParts::list(QStringLiteral("CbnImputs"), m_capture);
    m_measure = MasterScreenParts::list(QStringLiteral("CbnMeasure"), m_capture);
    m_quantity = FormParts::field(QStringLiteral("TxtQuanty"), m_capture, true);
    m_quantity->setMaxLength(9);
    const struct {
        const char* name;
        const char* text;
        QWidget* field;
        int width;
    } rows[] = {{"LblMaterial", "Material", m_inputs, 3300},
                {"LblMeasure", "Medida", m_measure, 3300},
                {"LblQuanty", "Unidades", m_quantity, 1500}};
    // Rows sit 540 twips apart: 90, 630, 1170; the IVA row follows at 1710.
    int top = 90;
    for (const auto& row : rows) {
        place(fieldCaption(QString::fromLatin1(row.name), QString::fromUtf8(row.text), m_capture),
              90, top, 1300, kListHeight);
        place(row.field, 1450, top, row.width, kListHeight);
        top += 540;
    }
    place(fieldCaption(QStringLiteral("LblIva"), QStringLiteral("¿Requiere IVA?"), m_capture), 90,
          top, 1800, kListHeight);
    m_ivaYes = FormParts::option(QStringLiteral("OpYes"), QStringLiteral("SI"), m_capture);
    place(m_ivaYes, 1950, top, 1300, kListHeight);
    m_ivaNo = FormParts::option(QStringLiteral("OpNot"), QStringLiteral("NO"), m_capture);
    place(m_ivaNo, 3350, top, 1300, kListHeight);

    m_inputGrid = new FlexGrid(m_capture);
    m_inputGrid->setObjectName(QStringLiteral("GridList_Input"));
    m_inputGrid->setTextColumns({0, 1, 2, 3}); // provider, material, measure, description
    // The entry grid fills the capture block to the right of the fields, from 4900 twips to 90
    // twips before its edge.
    place(m_inputGrid, 4900, 90, kFullWidth - 4900 - 90, kCaptureHeight - 180);

    auto* materials = new ListFocus(m_inputs);
    connect(materials, &ListFocus::entered, this, &InvoiceAndQuotation::CbnImputs_GotFocus);
    connect(materials, &ListFocus::chosen, this, &InvoiceAndQuotation::CbnImputs_LostFocus);
    auto* measures = new ListFocus(m_measure);
    // Entering the measure list forgets which entries are shown, so leaving it reloads them even
    // for the same material and measure.
    connect(measures, &ListFocus::entered, this, [this] { m_entriesFor.reset(); });
    connect(measures, &ListFocus::chosen, this, &InvoiceAndQuotation::CbnMeasure_LostFocus);
    Fields::keepNumeric(m_quantity); // TxtQuanty_Change
    // Click and Activated lead to the same handler, so a keyboard choice adds an entry as a mouse
    // click does.
    connect(m_inputGrid, &FlexGrid::Click, this,
            [this](int row, int) { GridList_Input_Click(row); });
    connect(m_inputGrid, &FlexGrid::Activated, this,
            [this](int row, int) { GridList_Input_Click(row); });
}

void InvoiceAndQuotation::buildOperative() {
    m_operative = MasterScreenParts::panel(QStringLiteral("FrmOperative"), this);
    place(m_operative, kMargin, kOperativeTop, kFullWidth, kOperativeHeight);
    m_lineGrid = new FlexGrid(m_operative);
    m_lineGrid->setObjectName(QStringLiteral("GridList_Operative"));
    m_lineGrid->setTextColumns({0, 1}); // description, measure
    place(m_lineGrid, 90, 90, 6600, kOperativeHeight - 180);

    const struct {
        const char* caption;
        const char* text;
        const char* value;
        QLabel** out;
    } amounts[] = {
        {"LblNeto", "V. materiales", "LblValue_Neto", &m_neto},
        {"LblDouble", "Mano de Obra", "LdValue_Double", &m_labor},
        {"LblWinner", "Ganancia", "LblValue_Winner", &m_winner},
        {"LblSubtotal", "SUBTOTAL", "LblValue_Subtotal", &m_subtotal},
        {"LblIvaValue", "IVA %", "LblValue_Iva", &m_iva},
        {"LblTotal", "TOTAL", "LblValue_Total", &m_total},
        {"LblDate", "FECHA", "LblValue_Date", &m_date},
    };
    // Seven rows 480 twips apart: the last, the date, starts at 90 + 6 * 480 = 2970.
    int top = 90;
    for (const auto& amount : amounts) {
        place(fieldCaption(QString::fromLatin1(amount.caption), QString::fromUtf8(amount.text),
                           m_operative),
              6780, top, 1350, kFieldHeight);
        *amount.out = valueLabel(QString::fromLatin1(amount.value), m_operative);
        place(*amount.out, 8150, top, 1400, kFieldHeight);
        top += 480;
    }

    QWidget* dates = MasterScreenParts::panel(QStringLiteral("FrmDate"), m_operative);
    place(dates, 9640, 90, kFullWidth - 9640 - 90, kOperativeHeight - 180);
    m_delivery = new QCalendarWidget(dates);
    m_delivery->setObjectName(QStringLiteral("DPSale"));
    m_delivery->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_delivery->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_delivery->setGridVisible(true);
    // The calendar shows the delivery date: today plus the days typed.
    place(m_delivery, 0, 0, 2900, kOperativeHeight - 180);
    constexpr int kColumn = 2980;
    constexpr int kColumnWidth = 2260;
    place(fieldCaption(QStringLiteral("LblDaysEnd"), QStringLiteral("Tiempo de Fabricacion (Dias)"),
                       dates),
          kColumn, 0, kColumnWidth, 450);
    m_days = FormParts::field(QStringLiteral("TxtDaysEnd"), dates, true);
    m_days->setMaxLength(4);
    place(m_days, kColumn, 480, 1400, kFieldHeight);

    m_payments = new QWidget(dates);
    m_payments->setObjectName(QStringLiteral("frmPagos"));
    place(m_payments, kColumn, 1000, kColumnWidth, 2400);
    place(fieldCaption(QStringLiteral("LblCastSugery"), QStringLiteral("Abono sugerido 50%"),
                       m_payments),
          0, 0, kColumnWidth, 300);
    m_suggested = valueLabel(QStringLiteral("LblValue_CastSugery"), m_payments);
    place(m_suggested, 0, 300, kColumnWidth, kFieldHeight);
    place(fieldCaption(QStringLiteral("LblCast"), QStringLiteral("Digite valor del abono"),
                       m_payments),
          0, 800, kColumnWidth, 300);
    m_deposit = FormParts::field(QStringLiteral("TxtCast"), m_payments, true);
    place(m_deposit, 0, 1100, kColumnWidth, kFieldHeight);
    place(fieldCaption(QStringLiteral("LblSald"), QStringLiteral("SALDO"), m_payments), 0, 1600,
          kColumnWidth, 300);
    m_balance = valueLabel(QStringLiteral("LblValue_Sald"), m_payments);
    place(m_balance, 0, 1900, kColumnWidth, kFieldHeight);

    // A click on a line's quantity with a new quantity typed changes it; any other click on a
    // line offers to delete it.
    const auto lineClicked = [this](int row, int col) {
        // changeQuantity returns false when the row names no live line; the click then falls
        // through to the delete offer.
        if (col == kColQuantity && !m_quantity->text().isEmpty() && changeQuantity(row))
            return;
        GridList_Operative_Click(row);
    };
    connect(m_lineGrid, &FlexGrid::Click, this, lineClicked);
    connect(m_lineGrid, &FlexGrid::Activated, this, lineClicked);
    // A deposit above the total is refused as it is typed; the balance is never negative.
    Fields::keepAmount(m_deposit, [this](qint64 deposit) {
        // When the totals cannot be computed the total counts as zero, so any deposit above zero
        // is refused.
        return deposit > m_draft.totals().value_or(InvoiceTotals{}).total ? depositAboveTotal()
                                                                          : QString();
    });
    connect(m_deposit, &QLineEdit::textChanged, this, &InvoiceAndQuotation::TxtCast_Change);
    Fields::keepNumeric(m_days);
    connect(m_days, &QLineEdit::textChanged, this, &InvoiceAndQuotation::TxtDaysEnd_Change);
}

void InvoiceAndQuotation::Form_Load() {
    // Only the search bar shows at first. showClient shows the client, description and capture
    // blocks; the first line added shows the lines and the save button.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{m_body, m_capture, m_description, m_operative, m_help,
                                         m_captureTitle, m_descripTitle, m_create})
        hidden->hide();

    // The draft's date, its label and the calendar all start at today.
    m_draft.date = QDate::currentDate();
    m_date->setText(Dates::toShort(m_draft.date));
    m_delivery->setSelectedDate(m_draft.date);
    // Enabled when the material list gets the focus.
    m_measure->setEnabled(false);

    fillFromTable(m_inputs, QStringLiteral("TC_Inputs"), QStringLiteral("Charge"));
    choose(m_inputs);

    setHeaders(*m_inputGrid, {QStringLiteral("Proveedor"), QStringLiteral("Material"),
                              QStringLiteral("Medida"), QStringLiteral("Descripción"),
                              QStringLiteral("Valor"), QStringLiteral("Seleccionar")});
    fitColumns(*m_inputGrid);
    // Shown once a material is chosen.
    m_inputGrid->hide();
    setHeaders(*m_lineGrid, {QStringLiteral("Descripción"), QStringLiteral("Medida"),
                             QStringLiteral("Valor Unidad"), QStringLiteral("Cantidad"),
                             QStringLiteral("Valor Total"), QStringLiteral("Eliminar")});
    fitColumns(*m_lineGrid);
    // IVA defaults to No; Sum_Values reads this choice each time it prices.
    m_ivaNo->setChecked(true);
    // The empty form is the state remember() records.
    m_unsaved->remember();
}

void InvoiceAndQuotation::setGType_operation(const QString& kind) {
    m_draft.kind = kind;
    // A quotation is invoiced on the invoice screen only; the status line then starts after it.
    const bool invoice = m_draft.isInvoice();
    for (QWidget* part : std::initializer_list<QWidget*>{m_quotationCaption, m_quotation,
                                                         m_loadQuotation, m_todayPrices})
        part->setVisible(invoice);
    // Invoice: the status line starts at 120 + 6260 = 6380 and is 15210 - 120 - 2970 - 150 - 6380
    // = 5590 wide. Quotation: it starts at 120 and is 11850 wide.
    const int helpLeft = invoice ? kMargin + kQuotationWidth : kMargin;
    place(m_help, helpLeft, kFooterTop, kWidth - kMargin - kSaveWidth - 150 - helpLeft,
          kFooterHeight);
    // The number proposed follows the kind when the screen switches with a client loaded.
    if (m_draft.client.id != 0)
        m_number->setText(QString::number(C_Project().Next_Number(kind)));
}

void InvoiceAndQuotation::BtnCreateClient_Click() {
    m_bar->createClient();
}

void InvoiceAndQuotation::BtnSearch_Click() {
    m_body->show();
    // Mode 1 checks only that the list names a client, with its own warning.
    if (ValidateCampos(1) == 1) {
        refuse(QStringLiteral("Para poder generar la ") + m_draft.kind +
               QStringLiteral(" Debe almenos seleccionar un cliente por favor!"));
        return;
    }
    const std::optional<SaleClient> client = m_bar->load();
    if (!client)
        return; // reported; the client loaded before stays the one shown and billed
    // Another client's invoice is no longer the invoice of the quotation loaded before.
    m_draft.quotationId = 0;
    m_draft.quotationNumber = 0;
    showClient(*client);
}

void InvoiceAndQuotation::showClient(const SaleClient& client) {
    // The draft's client is replaced by the one shown; loadQuotation also calls this.
    m_draft.client = client;
    m_document->setText(client.document);
    m_typeDocument->setText(client.typeName);
    m_address->setText(client.address);
    m_phone->setText(client.phone);
    m_email->setText(client.email);
    m_observations->setPlainText(client.observations);
    // Long texts show from their start.
    for (QLineEdit* field : {m_document, m_typeDocument, m_address, m_phone, m_email})
        field->setCursorPosition(0);
    m_info->setText(QStringLiteral("INFORMACIÓN PRINCIPAL DE ") + client.name);

    for (QWidget* shown : std::initializer_list<QWidget*>{m_body, m_capture, m_description,
                                                          m_captureTitle, m_descripTitle})
        shown->show();
    block();
    // Only a proposal: the save takes its number from the kind's counter.
    m_number->setText(QString::number(C_Project().Next_Number(m_draft.kind)));
}

void InvoiceAndQuotation::block() {
    for (QWidget* field : std::initializer_list<QWidget*>{m_document, m_typeDocument, m_address,
                                                          m_phone, m_email, m_observations})
        field->setEnabled(false);
}

void InvoiceAndQuotation::CbnImputs_GotFocus() {
    // Forgetting the material whose measures are listed makes leaving the list reload them even
    // for the same material.
    m_measure->setEnabled(true);
    m_measuresFor.reset();
}

void InvoiceAndQuotation::CbnImputs_LostFocus() {
    const std::optional<qint64> material = chosenId(m_inputs);
    // The same material as the measures already listed: nothing reloads.
    if (material && m_measuresFor == material)
        return;
    m_measuresFor = material;
    // A new material invalidates the entries shown for the old material and measure.
    m_entriesFor.reset();
    m_measure->clear();
    m_inputGrid->show();
    if (material) {
        const C_List_Price prices;
        const std::optional<RecordArray> measures = prices.Measure(*material);
        // The count is capped by the rows actually read: a count of 5 with 3 rows read adds 3.
        // Each measure's text is column 1 and its item data column 0.
        const qint64 count = measures ? prices.Q_Measure(*material) : 0;
        for (qint64 row = 0; measures && row < std::min(count, measures->rowCount()); ++row)
            m_measure->addItem(measures->text(1, row), measures->value(0, row));
    }
    choose(m_measure);
}

void InvoiceAndQuotation::CbnMeasure_LostFocus() {
    const std::optional<qint64> material = chosenId(m_inputs);
    const std::optional<qint64> measure = chosenId(m_measure);
    if (!material || !measure)
        return;
    const QPair<qint64, qint64> key{*material, *measure};
    // The grid already shows this material and measure.
    if (m_entriesFor == key)
        return;
    m_entriesFor = key;

    const C_List_Price prices;
    const std::optional<RecordArray> view = prices.Charge_List_View_sale(*material, *measure);
    if (!view)
        return; // reported; the grid keeps the entries it showed
    const qint64 count =
        std::min(prices.Q_Charge_List_View_sale(*material, *measure), view->rowCount());
    m_entries.clear();
    // One header row plus one per entry.
    m_inputGrid->setRows(int(count) + 1);
    for (int row = 0; row < count; ++row) {
        // Columns 0 to 4 give provider, material, measure, description and value, as the headers
        // name them.
        for (int col = 0; col < 5; ++col)
            m_inputGrid->setTextMatrix(row + 1, col, view->text(col, row));
        m_inputGrid->setTextMatrix(row + 1, 5, kAdd);
        // Each grid row keeps its entry: description from column 3, measure from column 2, the
        // price read from column 4 (possibly none) and the entry's id from column 8.
        m_entries.append({view->text(3, row), view->text(2, row),
                          Amounts::stored(view->text(4, row)), view->number(8, row)});
    }
    m_inputGrid->setColAlignment(4, Qt::AlignCenter);
    paintGrid(*m_inputGrid, kAdd);
}

void InvoiceAndQuotation::GridList_Input_Click(int row) {
    // Row 0 is the header; rows 1 to size map to m_entries[row - 1].
    if (row < 1 || row > m_entries.size())
        return;
    auto askQuantity = [this](const QString& text) {
        Messages::show(text, Messages::Icon::Warning, Messages::Buttons::Ok, kInformation);
        m_quantity->setFocus();
    };
    if (m_quantity->text().isEmpty()) {
        askQuantity(QStringLiteral("El campo cantidad debe estar diligenciado!"));
        return;
    }
    const std::optional<qint64> quantity = Amounts::typed(m_quantity->text());
    // An unreadable quantity and zero are refused alike.
    if (!quantity || *quantity < 1) {
        askQuantity(QStringLiteral("La cantidad debe ser un número entero mayor que cero!"));
        return;
    }
    const PriceEntry& entry = m_entries[row - 1];
    if (!entry.price) {
        // A price the upgrade of an older database could not read as a whole number.
        Messages::show(QStringLiteral("Esta entrada de la lista de precios no tiene un valor "
                                      "válido; corríjalo en la lista de precios."),
                       Messages::Icon::Warning, Messages::Buttons::Ok, kInformation);
        return;
    }
    // When lineTotal gives no value for this quantity and price, the too-large message is shown
    // and nothing is added.
    const std::optional<qint64> total = InvoiceMath::lineTotal(*quantity, *entry.price);
    if (!total) {
        tooLarge();
        return;
    }
    // The amounts first: a line whose totals cannot be computed is not added.
    QVector<InvoiceLine> lines = m_draft.lines;
    lines.append(
        {entry.description, entry.measure, *entry.price, *quantity, *total, false, entry.id});
    if (!Sum_Values(lines))
        return;

    // The grid's row count is the new line's row: with only the header, the first line goes to row
    // 1, matching lines[0].
    const int line = m_lineGrid->Rows(); // Count_GOperative
    m_lineGrid->setRows(line + 1);
    const QString cells[] = {
        entry.description,          entry.measure,           QString::number(*entry.price),
        QString::number(*quantity), QString::number(*total), kDelete};
    for (int col = 0; col < 6; ++col)
        m_lineGrid->setTextMatrix(line, col, cells[col]);
    paintGrid(*m_lineGrid, kDelete);
    m_lineGrid->scrollToBottom();
    // The first line added reveals the lines block and the save button.
    m_operative->show();
    m_create->show();
}

void InvoiceAndQuotation::GridList_Operative_Click(int row) {
    // The question comes before the row check, so a click on the header row asks and then does
    // nothing.
    if (Messages::show(QStringLiteral("Esta seguro de eliminar el insumo??"),
                       Messages::Icon::Question, Messages::Buttons::YesNo,
                       QStringLiteral("Confirmacion")) != Messages::Answer::Yes)
        return;
    if (row < 1 || row > m_draft.lines.size())
        return;
    // A deleted line stays in the list, marked deleted, so grid rows keep matching lines; a second
    // delete only warns.
    if (m_draft.lines.at(row - 1).deleted) {
        Messages::show(QStringLiteral("El insumo fue eliminado!"), Messages::Icon::Warning,
                       Messages::Buttons::Ok, kInformation);
        return;
    }
    QVector<InvoiceLine> lines = m_draft.lines;
    lines[row - 1].deleted = true;
    if (!Sum_Values(lines))
        return;
    // Columns 0 to 4 are blanked; "ELIMINAR" in column 5 stays.
    for (int col = 0; col < 5; ++col)
        m_lineGrid->setTextMatrix(row, col, QString());
}

// Prices a copy of the draft with the given lines, the billing values and the IVA choice. m_draft
// changes only when the totals can be computed; on false it stays as it was. On success the
// amounts and the balance are refreshed and the quantity cleared.
bool InvoiceAndQuotation::Sum_Values(const QVector<InvoiceLine>& lines) {
    const std::optional<BillingValues> values = InvoiceMath::readBillingValues();
    if (!values)
        return false;
    InvoiceDraft priced = m_draft;
    priced.lines = lines;
    priced.values = *values;
    priced.requiresIva = m_ivaYes->isChecked();
    if (!priced.totals()) {
        tooLarge();
        return false;
    }
    m_draft = priced;
    showTotals();
    // Each accepted change needs a new quantity typed for the next line.
    m_quantity->clear();
    // The balance follows the total once a deposit was typed.
    showBalance();
    return true;
}

void InvoiceAndQuotation::showTotals() {
    const InvoiceTotals t = m_draft.totals().value_or(InvoiceTotals{});
    m_neto->setText(Amounts::display(t.neto));
    m_labor->setText(Amounts::display(t.labor));
    m_winner->setText(Amounts::display(t.winner));
    m_subtotal->setText(Amounts::display(t.subtotal));
    // Without IVA applied the label shows "0".
    m_iva->setText(t.ivaApplied ? Amounts::display(t.iva) : QStringLiteral("0"));
    m_total->setText(Amounts::display(t.total));
    m_suggested->setText(Amounts::display(t.suggestedDeposit));
}

QString InvoiceAndQuotation::depositAboveTotal() const {
    return QStringLiteral("El abono no puede ser mayor que el total (%1)!")
        .arg(Amounts::display(m_draft.totals().value_or(InvoiceTotals{}).total));
}

void InvoiceAndQuotation::showBalance() {
    // The balance shows only for an invoice, and only after a deposit was typed.
    if (!m_depositTyped || !m_draft.isInvoice())
        return;
    const std::optional<qint64> balance = m_draft.balance();
    if (balance) {
        m_balance->setText(Amounts::display(*balance));
        // A deposit marked red for being above the total is cleared here once the balance can be
        // computed again.
        if (m_depositAboveTotal) {
            Fields::markFilled(m_deposit);
            m_help->clear();
            m_help->hide();
        }
    } else {
        // A line deleted after the deposit was typed left the total below it: the balance
        // shows nothing until the deposit is corrected, and the save refuses it.
        m_balance->clear();
        Fields::markEmpty(m_deposit, Fields::kEmptyRed);
        refuse(depositAboveTotal());
    }
    // Remembers the failure so the next good balance clears the red mark and the refusal.
    m_depositAboveTotal = !balance;
}

void InvoiceAndQuotation::TxtCast_Change() {
    m_draft.deposit = Amounts::read(m_deposit->text());
    m_depositTyped = true;
    showBalance();
}

std::optional<qint64> InvoiceAndQuotation::validDays() const {
    const QString text = m_days->text().trimmed();
    bool whole = !text.isEmpty();
    // Every character must be a digit: "12" gives 12, " 7 " gives 7 after the trim, while "1a",
    // "+5" and an empty text give none.
    for (const QChar c : text)
        whole = whole && c.isDigit();
    const qint64 days = whole ? text.toLongLong() : -1;
    if (days < 0 || days > kMaxDays)
        return std::nullopt;
    return days;
}

void InvoiceAndQuotation::TxtDaysEnd_Change() {
    m_draft.daysText = m_days->text();
    // Days that are not valid count as 0, so the calendar falls back to today.
    m_draft.days = validDays().value_or(0);
    // Ten days typed on the 1st of a month select the 11th.
    m_delivery->setSelectedDate(QDate::currentDate().addDays(m_draft.days));
}

int InvoiceAndQuotation::ValidateCampos(int verificar) {
    // Mode 1 is the search's check; any other value checks the fields the save needs and marks
    // them red or back to normal.
    if (verificar == 1) {
        if (m_bar->chosen())
            return 0;
        Messages::show(QStringLiteral("no se ha seleccionado Cliente!!!"), Messages::Icon::Warning,
                       Messages::Buttons::Ok, kInformation);
        return 1;
    }
    bool missing = false;
    auto mark = [&missing](QWidget* field, bool empty) {
        if (empty)
            Fields::markEmpty(field, Fields::kEmptyRed);
        else
            Fields::markFilled(field);
        missing = missing || empty;
    };
    // The client is the one the last search loaded, whatever the list shows now.
    mark(m_bar->list(), m_draft.client.id == 0);
    mark(m_descripProject, m_descripProject->toPlainText().trimmed().isEmpty());
    mark(m_days, !validDays());
    // Only an invoice needs a deposit; an empty box is missing, a typed zero is not.
    if (m_draft.isInvoice())
        mark(m_deposit, m_deposit->text().isEmpty());
    return missing ? 1 : 0;
}

void InvoiceAndQuotation::BtnCreate_Click() {
    // The checks run in order: fields in red, at least one live line, deposit not above the total,
    // and a loaded quotation not expired unless priced again.
    if (ValidateCampos(2) == 1) {
        refuse(QStringLiteral("Para poder generar la ") + m_draft.kind +
               QStringLiteral(" Debe llenar los campos en Rojo!!!"));
        return;
    }
    if (m_draft.liveLines() == 0) {
        refuse(QStringLiteral("Para poder generar la ") + m_draft.kind +
               QStringLiteral(" debe ingresar al menos un material!"));
        return;
    }
    if (m_draft.isInvoice() && !m_draft.balance()) {
        Fields::markEmpty(m_deposit, Fields::kEmptyRed);
        refuse(depositAboveTotal());
        return;
    }
    // The save would refuse this too; the screen refuses before storing anything.
    if (m_draft.isInvoice() && m_draft.quotationId != 0 && m_draft.quotationExpired &&
        !m_draft.repriced) {
        refuse(C_Project::expiredText(m_draft.quotationNumber));
        return;
    }
    if (m_draft.kind == kInvoice)
        G_Factura();
    else if (m_draft.kind == kQuotation)
        G_Cotizacion();
}

std::optional<C_Project::Saved> InvoiceAndQuotation::storeDraft() {
    // Texts not kept in the draft as they are typed are copied in before the store.
    m_draft.description = m_descripProject->toPlainText();
    m_draft.daysText = m_days->text();
    m_draft.days = validDays().value_or(0);
    m_draft.deliveryDate = m_delivery->selectedDate();
    const qint64 user = loggedUserId(this);
    const std::optional<C_Project::Saved> saved =
        user == 0 ? std::nullopt : InvoiceSave::store(m_draft, user);
    if (!saved) {
        refuse(kNotSaved);
        return std::nullopt;
    }
    // The stored number can differ from the one proposed when another counter saved first.
    m_number->setText(QString::number(saved->Id_Operator));
    // Kept for printing the stored document.
    m_storedNumber = saved->Id_Operator;
    // Stored: pressing the button again would store a second project.
    m_create->hide();
    m_stored = true;
    m_unsaved->remember();
    return saved;
}

void InvoiceAndQuotation::G_Factura() {
    const std::optional<C_Project::Saved> saved = storeDraft();
    if (!saved)
        return;
    // For an invoice the document writer reports its successes through the status line. An error
    // leaves the project stored and the screen open, without printing or closing.
    const QString error = InvoiceSave::writeDocuments(
        m_draft, saved->Id_Operator, [this](const QString& text) { succeed(text); });
    if (!error.isEmpty()) {
        refuse(error); // the project stays stored; the screen stays open to show why
        return;
    }
    succeed(m_draft.kind + QStringLiteral(" realizada con exito!"));
    finish();
}

void InvoiceAndQuotation::G_Cotizacion() {
    const std::optional<C_Project::Saved> saved = storeDraft();
    if (!saved)
        return;
    // For a quotation the success shows first; an error from the documents then replaces it.
    succeed(m_draft.kind + QStringLiteral(" realizada con exito!"));
    const QString error = InvoiceSave::writeDocuments(m_draft, saved->Id_Operator);
    if (!error.isEmpty()) {
        refuse(error);
        return;
    }
    finish();
}

void InvoiceAndQuotation::finish() {
    m_print->show();
    // Enter prints the stored document before the screen closes.
    m_print->setFocus(Qt::OtherFocusReason);
    // With tiempo at 1 and a one-second interval, the first tick raises it to 2 and closes the
    // screen.
    tiempo = 1;
    m_timer->setInterval(1000);
    m_timer->start();
}

void InvoiceAndQuotation::TimerEnd_Timer() {
    ++tiempo;
    if (tiempo != 2)
        return;
    // Stopped before the message so no further tick arrives while it is open.
    m_timer->stop();
    Messages::show(QStringLiteral("Por su seguridad cerramos la ventana actual"));
    closeScreen(this);
}

// Prints the stored project's document (the invoice, or the quotation). The closing timer waits
// while the print dialog is open and starts again once it is closed.
void InvoiceAndQuotation::BtnPrint_Click() {
    m_timer->stop();
    // The document is built from the draft and the number the store gave.
    const Documents::DocumentValues values = InvoiceSave::documentValues(m_draft, m_storedNumber);
    DocumentPrinting::print(Documents::DocumentPages::of(values.document(), values), this);
    finish();
}

void InvoiceAndQuotation::BtnExit_Click() {
    closeScreen(this);
}

void InvoiceAndQuotation::refuse(const QString& text) {
    m_help->show();
    // Both refusals and successes bring up the status line, which Form_Load hid.
    HelpLabels::showRefusal(m_help, text);
}

void InvoiceAndQuotation::succeed(const QString& text) {
    m_help->show();
    HelpLabels::showSuccess(m_help, text);
}

void InvoiceAndQuotation::tooLarge() {
    Messages::show(Amounts::tooLargeText(), Messages::Icon::Warning, Messages::Buttons::Ok,
                   kInformation);
}

// Returns false when the row names no live line, so the caller offers to delete. Returns true once
// handled, even when the new quantity is refused.
bool InvoiceAndQuotation::changeQuantity(int row) {
    if (row < 1 || row > m_draft.lines.size() || m_draft.lines.at(row - 1).deleted)
        return false;
    const std::optional<qint64> quantity = Amounts::typed(m_quantity->text());
    if (!quantity || *quantity < 1) {
        Messages::show(QStringLiteral("La cantidad debe ser un número entero mayor que cero!"),
                       Messages::Icon::Warning, Messages::Buttons::Ok, kInformation);
        m_quantity->setFocus();
        return true;
    }
    QVector<InvoiceLine> lines = m_draft.lines;
    InvoiceLine& line = lines[row - 1];
    // The unit price stays; only the quantity and the total change.
    const std::optional<qint64> total = InvoiceMath::lineTotal(*quantity, line.unitPrice);
    if (!total) {
        tooLarge();
        return true;
    }
    line.quantity = *quantity;
    line.total = *total;
    if (Sum_Values(lines))
        showLines();
    return true;
}

void InvoiceAndQuotation::showLines() {
    // Redrawing is held off while every row is rewritten.
    m_lineGrid->setRedraw(false);
    m_lineGrid->setRows(int(m_draft.lines.size()) + 1);
    for (int i = 0; i < m_draft.lines.size(); ++i) {
        const InvoiceLine& line = m_draft.lines.at(i);
        const int row = i + 1;
        const QString cells[] = {line.description,
                                 line.measure,
                                 QString::number(line.unitPrice),
                                 QString::number(line.quantity),
                                 QString::number(line.total),
                                 kDelete};
        for (int col = 0; col < 6; ++col)
            m_lineGrid->setTextMatrix(row, col, line.deleted && col < 5 ? QString() : cells[col]);
    }
    m_lineGrid->setRedraw(true);
    paintGrid(*m_lineGrid, kDelete);
    // A line that kept its quoted price because its entry left the price list.
    for (int i = 0; i < m_draft.lines.size(); ++i) {
        const InvoiceLine& line = m_draft.lines.at(i);
        if (!line.entryGone || line.deleted)
            continue;
        // Painted after paintGrid, so the red text is not overwritten by the banding.
        m_lineGrid->setRow(i + 1);
        for (int col = 0; col < 5; ++col) {
            m_lineGrid->setCol(col);
            m_lineGrid->setCellForeColor(GridPaint::kStateBad);
        }
    }
}

bool InvoiceAndQuotation::loadQuotation(qint64 quotationId) {
    // Quotations load only on the invoice screen.
    if (!m_draft.isInvoice())
        return false;
    // Lines of a project already stored are no work to lose: the quotation starts a new one.
    if (!m_stored && m_draft.liveLines() > 0 &&
        Messages::show(QStringLiteral("La factura en pantalla tiene materiales. ¿Reemplazarlos "
                                      "por los de la cotización?"),
                       Messages::Icon::Question, Messages::Buttons::YesNo,
                       QStringLiteral("Confirmacion")) != Messages::Answer::Yes)
        return false;
    QString refusal;
    const std::optional<QuotationInvoicing::Quotation> quotation =
        QuotationInvoicing::load(quotationId, &refusal);
    if (!quotation) {
        // An empty refusal shows nothing here.
        if (!refusal.isEmpty())
            Messages::show(refusal, Messages::Icon::Warning, Messages::Buttons::Ok, kInformation);
        return false;
    }
    // A quotation already tied to an invoice is refused, naming that invoice.
    if (quotation->invoiceNumber != 0) {
        Messages::show(C_Project::invoicedText(quotation->number, quotation->invoiceNumber),
                       Messages::Icon::Warning, Messages::Buttons::Ok, kInformation);
        return false;
    }
    const std::optional<BillingValues> values = InvoiceMath::readBillingValues();
    if (!values)
        return false;
    // The invoice draft is built from the quotation at the screen's date; it replaces the draft
    // only when its totals compute.
    InvoiceDraft draft = QuotationInvoicing::invoiceDraft(*quotation, *values, m_draft.date);
    if (!draft.totals()) {
        tooLarge();
        return false;
    }
    m_draft = draft;
    // After a stored invoice, loading a quotation starts a new one: the closing timer stops and
    // "IMPRIMIR" hides.
    if (m_stored) {
        m_timer->stop();
        m_print->hide();
        m_stored = false;
    }
    showClient(quotation->client);
    m_descripProject->setPlainText(quotation->description);
    // Setting the text fires TxtDaysEnd_Change, which recomputes the days and the calendar.
    m_days->setText(m_draft.daysText);
    (m_draft.requiresIva ? m_ivaYes : m_ivaNo)->setChecked(true);
    m_quotation->setText(QString::number(quotation->number));
    // Clearing a typed deposit fires TxtCast_Change, which marks the deposit typed; the two resets
    // below come after it to undo that.
    m_deposit->clear();
    m_balance->clear();
    m_depositTyped = false;
    m_draft.deposit = 0;
    showLines();
    showTotals();
    m_operative->show();
    m_create->show();
    // An expired quotation still loads, with a refusal, and the save refuses it until its lines
    // are priced again.
    if (m_draft.quotationExpired)
        refuse(C_Project::expiredText(quotation->number));
    else
        succeed(QStringLiteral("Cotización N° %1 cargada.").arg(quotation->number));
    m_unsaved->remember();
    return true;
}

void InvoiceAndQuotation::BtnLoadQuotation_Click() {
    const std::optional<qint64> number = Amounts::typed(m_quotation->text());
    // An unreadable number or one below 1 marks the field red.
    if (!number || *number < 1) {
        Fields::markEmpty(m_quotation, Fields::kEmptyRed);
        refuse(QStringLiteral("Escriba el número de la cotización que va a facturar."));
        return;
    }
    Fields::markFilled(m_quotation);
    QString refusal;
    // Turns the quotation's number into its own Project.Id; a refusal is shown only when there is
    // one.
    const std::optional<qint64> id = QuotationInvoicing::idOfNumber(*number, &refusal);
    if (!id) {
        if (!refusal.isEmpty())
            refuse(refusal);
        return;
    }
    loadQuotation(*id);
}

void InvoiceAndQuotation::BtnTodayPrices_Click() {
    if (m_draft.liveLines() == 0) {
        refuse(QStringLiteral("No hay materiales que volver a precio."));
        return;
    }
    QVector<InvoiceLine> lines = m_draft.lines;
    bool large = false;
    // Reprices the copied lines; the result counts the lines whose entry left the price list. No
    // result with large set means a total too large.
    const std::optional<int> gone = QuotationInvoicing::reprice(lines, &large);
    if (!gone) {
        if (large)
            tooLarge();
        return;
    }
    if (!Sum_Values(lines))
        return;
    // Set only once the new totals are adopted; it lets an expired quotation be invoiced.
    m_draft.repriced = true;
    showLines();
    if (*gone == 0) {
        succeed(QStringLiteral("Cada material tiene el precio de hoy."));
        return;
    }
    // One line or several lines kept their quoted price.
    const QString text =
        *gone == 1 ? QStringLiteral("Un material ya no está en la lista de precios y conserva su "
                                    "precio cotizado (en rojo).")
                   : QStringLiteral("%1 materiales ya no están en la lista de precios y conservan "
                                    "su precio cotizado (en rojo).")
                         .arg(*gone);
    // Shown both in a dialog and in the status line.
    Messages::show(text, Messages::Icon::Warning, Messages::Buttons::Ok, kInformation);
    refuse(text);
}
