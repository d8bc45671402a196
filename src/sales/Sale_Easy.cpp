/*
 * A quick sale screen: a client found through the search bar, a free description and one amount,
 * stored as a project of type GType_operation with a single placeholder line. On load the
 * description and amount bands and the status strip are hidden and the date is fixed. "BUSCAR"
 * shows the bands, checks that a client is chosen, loads it and shows the next number. The create
 * button checks the client, description and amount, saves, shows the stored number and starts a
 * one-second timer that announces and closes the screen. m_unsaved->remember() is called on load
 * and after a save.
 */
#include "Sale_Easy.h"

#include "Amounts.h"
#include "C_Project.h"
#include "ClientSearchBar.h"
#include "Dates.h"
#include "FieldChecks.h"
#include "FormParts.h"
#include "HelpLabels.h"
#include "LoggedUser.h"
#include "Messages.h"
#include "Pictures.h"
#include "Screens.h"
#include "Twips.h"
#include "UnsavedWork.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kNoClientChosen = QStringLiteral("no se ha seleccionado Cliente!!!");
const QString kSearchFirst =
    QStringLiteral("Para poder generar la Venta Debe almenos seleccionar un cliente por favor!");
const QString kNotSaved = QStringLiteral("No guardo revisar insercion a la BD!");
const QString kClosing = QStringLiteral("Por su seguridad cerramos la ventana actual");

// The form and its bands, in twips, from top to bottom: the search bar, the headings with
// "CREAR CLIENTE" at their right, the description with the number, the amount line, and the
// status, date and buttons at the bottom.
constexpr int kWidth = 11535;
constexpr int kHeight = 4395;
constexpr int kBarHeight = 750;
constexpr int kHeadingTop = 760;
constexpr int kHeadingHeight = 480;
constexpr int kDescriptionTop = 1260;
constexpr int kDescriptionHeight = 1250;
constexpr int kValueTop = 2560;
constexpr int kValueHeight = 600;
constexpr int kFooterTop = 3250;
constexpr int kFooterHeight = 1020;

// The search bar across the top of the form.
const ClientSearchBar::Layout kSearchBar{kWidth, kBarHeight, 180, 150, 450, 1400, 3300};

const QColor kGrey{192, 192, 192};

// A white caption in bold Verdana, 9.75 unless a size is given.
QLabel* caption(const QString& objectName, const QString& text, QWidget* parent,
                double pointSize = 9.75, bool underlined = false) {
    return FormParts::caption(
        objectName, text, parent,
        FormParts::verdana(pointSize, FormParts::Bold | (underlined ? FormParts::Underline : 0)));
}

// A value shown by the screen: bordered, centred, on grey.
QLabel* valueLabel(const QString& objectName, QWidget* parent, double pointSize) {
    return FormParts::valueBox(objectName, parent, FormParts::verdana(pointSize, FormParts::Bold),
                               kGrey, Qt::black);
}

} // namespace

Sale_Easy::Sale_Easy(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Sale_Easy"));
    setFixedSize(twips(kWidth), twips(kHeight));
    build();
    // Form_Load runs after build because it hides and fills widgets that build creates.
    Form_Load();
}

void Sale_Easy::build() {
    m_clientSearch = new ClientSearchBar(this, kSearchBar);
    m_clientSearch->move(0, 0);
    m_createClient =
        FormParts::button(QStringLiteral("BtnCreateClient"), QStringLiteral("CREAR CLIENTE"), this);
    connect(m_clientSearch, &ClientSearchBar::searchClicked, this, &Sale_Easy::BtnSearch_Click);
    // "CREAR CLIENTE" belongs to this form, but its click is handled by the search bar's
    // createClient.
    connect(m_createClient, &QPushButton::clicked, m_clientSearch, &ClientSearchBar::createClient);

    buildHeadings();
    buildDescription();
    buildValue();
    buildFooter();
    m_unsaved = new UnsavedWork(this);

    // The bar's own options and "BUSCAR" are found by objectName, so the tab order runs across the
    // bar first and then down the form.
    QWidget* order[] = {findChild<QWidget*>(QStringLiteral("Opdoc")),
                        findChild<QWidget*>(QStringLiteral("OpName")),
                        m_clientSearch->list(),
                        findChild<QWidget*>(QStringLiteral("BtnSearch")),
                        m_createClient,
                        m_description,
                        m_value,
                        m_create,
                        m_exit};
    // Starting at 1 chains each widget to the one before it, giving eight setTabOrder calls for
    // nine widgets.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Sale_Easy::buildHeadings() {
    place(caption(QStringLiteral("Lbltittledescrip"), QStringLiteral("DESCRIPCIÓN DE LA VENTA"),
                  this, 9.75, true),
          180, kHeadingTop, 3500, kHeadingHeight);
    // A long client name takes a second line rather than running under "CREAR CLIENTE".
    m_clientHeading = caption(QStringLiteral("LbltittleInfo"), QString(), this, 9.75, true);
    m_clientHeading->setWordWrap(true);
    place(m_clientHeading, 3800, kHeadingTop, 5250, kHeadingHeight);
    place(m_createClient, 9200, kHeadingTop + 15, 2150, 450);
}

void Sale_Easy::buildDescription() {
    m_descriptionFrame = FormParts::panel(QStringLiteral("FrmDescription"), this);
    place(m_descriptionFrame, 0, kDescriptionTop, kWidth, kDescriptionHeight);

    m_description = new QPlainTextEdit(m_descriptionFrame);
    m_description->setObjectName(QStringLiteral("TxtDescripProject"));
    // Tab moves on to the amount instead of typing a tab into the description.
    m_description->setTabChangesFocus(true);
    m_description->setFont(FormParts::verdana(12));
    Fields::markFilled(m_description);
    // The description is capped at kMaxDescription characters.
    Fields::limitText(m_description, kMaxDescription);
    place(m_description, 180, 0, 7750, kDescriptionHeight - 50);

    m_titleNumber = caption(QStringLiteral("Lbltitle_in"), QString(), m_descriptionFrame, 12);
    m_titleNumber->setAlignment(Qt::AlignCenter);
    place(m_titleNumber, 8100, 60, 3250, 420);
    m_number = valueLabel(QStringLiteral("LblNumber"), m_descriptionFrame, 14);
    place(m_number, 8700, 540, 2100, 560);
}

void Sale_Easy::buildValue() {
    m_valueFrame = FormParts::panel(QStringLiteral("FrmValue"), this);
    place(m_valueFrame, 0, kValueTop, kWidth, kValueHeight);

    place(caption(QStringLiteral("LblValue"), QStringLiteral("Diguite el valor"), m_valueFrame),
          180, 100, 1800, 400);
    m_value = FormParts::field(QStringLiteral("TxtValue"), m_valueFrame, true);
    place(m_value, 2000, 50, 3000, 500);
    place(caption(QStringLiteral("Lbltotal"), QStringLiteral("TOTAL  --->>>"), m_valueFrame), 5250,
          100, 1800, 400);
    m_valueView = valueLabel(QStringLiteral("LblValueView"), m_valueFrame, 14);
    place(m_valueView, 7100, 20, 4250, 560);

    // The timer is parented to the value frame, so it is destroyed along with it.
    m_timerEnd = new QTimer(m_valueFrame);
    m_timerEnd->setObjectName(QStringLiteral("TimerEnd"));
    connect(m_timerEnd, &QTimer::timeout, this, &Sale_Easy::TimerEnd_Timer);

    // TxtValue_Change: grouped and numeric first, then shown below.
    Fields::keepAmount(m_value);
    connect(m_value, &QLineEdit::textChanged, this, &Sale_Easy::TxtValue_Change);
}

void Sale_Easy::buildFooter() {
    m_status = HelpLabels::makeMessageStrip(this);
    place(m_status, 120, kFooterTop, 5600, kFooterHeight);

    place(caption(QStringLiteral("LbltitleDate"), QStringLiteral("FECHA"), this), 5900,
          kFooterTop + 20, 1800, 360);
    m_date = valueLabel(QStringLiteral("LblValue_Date"), this, 10);
    place(m_date, 5900, kFooterTop + 420, 1850, 450);

    m_create = FormParts::button(QStringLiteral("BtnCreate"), QString(), this, true);
    place(m_create, 7950, kFooterTop + 170, 1900, 700);
    m_exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(m_exit, 9950, kFooterTop + 170, 1400, 700);
    connect(m_create, &QPushButton::clicked, this, &Sale_Easy::BtnCreate_Click);
    connect(m_exit, &QPushButton::clicked, this, &Sale_Easy::BtnExit_Click);
}

void Sale_Easy::Form_Load() {
    // The bands stay hidden until "BUSCAR" is pressed.
    m_descriptionFrame->hide();
    m_valueFrame->hide();
    m_status->hide();
    // The date taken here is the one the sale is stored with, even when it is saved on a later
    // day.
    m_openDate = QDate::currentDate();
    m_date->setText(Dates::toShort(m_openDate));
    m_unsaved->remember();
}

void Sale_Easy::BtnSearch_Click() {
    // The bands appear even when the check below refuses, so they stay visible after a failed
    // search.
    m_descriptionFrame->show();
    m_valueFrame->show();
    // Mode 1 checks only that the list has moved off the choose entry.
    if (ValidateCampos(1) == 1) {
        refuse(kSearchFirst);
        return;
    }
    // A text no client holds: the lookup has said so; the client and number shown stay.
    const std::optional<SaleClient> found = m_clientSearch->load();
    if (!found)
        return;
    // The client is set only when one is found; a failed search keeps any client loaded earlier.
    m_clientId = found->id;
    m_clientHeading->setText(QStringLiteral("CLIENTE: ") + found->name);
    // The number shown here comes from Next_Number; after saving it is replaced by the number the
    // store returns.
    m_number->setText(QString::number(C_Project().Next_Number(GType_operation)));
}

void Sale_Easy::TxtValue_Change() {
    // Each change of the typed amount is shown again in the grey total box.
    m_valueView->setText(Amounts::display(Amounts::read(m_value->text())));
}

bool Sale_Easy::nothingChosen() const {
    return m_clientSearch->list()->currentText() == ClientSearchBar::kChoose;
}

// Returns 1 when the screen must refuse and 0 otherwise; mode 1 checks the list, mode 2 checks the
// client, description and amount, and any other mode returns 0.
int Sale_Easy::ValidateCampos(int verificar) {
    if (verificar == 1) {
        if (!nothingChosen())
            return 0;
        Messages::show(kNoClientChosen, Messages::Icon::Warning, Messages::Buttons::Ok,
                       QStringLiteral("Información!"));
        return 1;
    }
    if (verificar != 2)
        return 0;
    // A client counts only once "BUSCAR" has loaded one.
    const bool clientMissing = nothingChosen() || m_clientId == 0;
    const bool descriptionMissing = m_description->toPlainText().trimmed().isEmpty();
    // Zero never stays in the box (it is regrouped away); a pasted negative amount is no sale.
    const bool valueMissing = Amounts::read(m_value->text()) <= 0;
    if (!clientMissing && !descriptionMissing && !valueMissing)
        return 0;
    // Each field is recoloured on every try, so one fixed since the last try turns back to the
    // filled look.
    const auto colour = [](QWidget* field, bool missing) {
        if (missing)
            Fields::markEmpty(field, Fields::kEmptyRed);
        else
            Fields::markFilled(field);
    };
    colour(m_clientSearch->list(), clientMissing);
    colour(m_description, descriptionMissing);
    colour(m_value, valueMissing);
    return 1;
}

void Sale_Easy::BtnCreate_Click() {
    if (ValidateCampos(2) == 1) {
        refuse(QStringLiteral("Para poder generar la ") + GType_operation +
               QStringLiteral(" Debe llenar los campos en Rojo!!!"));
        return;
    }
    G_Venta();
}

void Sale_Easy::G_Venta() {
    C_Project::Header sale;
    sale.CampoType_Operator = GType_operation;
    sale.Id_Client = m_clientId;
    sale.Description = m_description->toPlainText();
    sale.CreateDate = m_openDate;
    // The amount is read again from the box at save time rather than taken from the total shown.
    sale.VR_Total = Amounts::read(m_value->text());
    sale.Id_User = loggedUserId(this);
    // The sale's one placeholder line: no material, no measure, nothing counted.
    const C_Project::Line placeholder{QStringLiteral("N/A"), QStringLiteral("N/A"), 0, 0, 0};

    // Without a known user the sale could not say who made it (the lookup has reported it).
    const std::optional<C_Project::Saved> saved =
        sale.Id_User == 0 ? std::nullopt : C_Project().Save_Project(sale, {placeholder});
    // The status strip is shown whether the save works or not, so it can carry either message.
    m_status->show();
    if (!saved) {
        refuse(kNotSaved);
        return;
    }
    // The shown number is replaced by the number the store returns for this operation type.
    m_number->setText(QString::number(saved->Id_Operator));
    HelpLabels::showSuccess(m_status, GType_operation + QStringLiteral(" realizada con exito!"));
    // Hiding the create button keeps the same sale from being stored twice.
    m_create->hide();
    m_unsaved->remember();
    // With tiempo at 1 the first tick, one second later, shows the closing message and closes the
    // screen.
    tiempo = 1;
    m_timerEnd->start(1000);
}

void Sale_Easy::TimerEnd_Timer() {
    // The count moves before the message, so ticks while the message is open do nothing.
    const int before = tiempo++;
    if (before != 1)
        return;
    Messages::show(kClosing);
    m_timerEnd->stop();
    // The timer is stopped before the screen closes, so no further tick reaches it.
    closeScreen(this);
}

void Sale_Easy::BtnExit_Click() {
    closeScreen(this);
}

void Sale_Easy::refuse(const QString& text) {
    HelpLabels::showRefusal(m_status, text);
    m_status->show();
}

void Sale_Easy::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The background picture is laid again on every resize.
    Pictures::applyBackground(this);
}
