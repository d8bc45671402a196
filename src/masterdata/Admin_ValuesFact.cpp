/*
 * Edits the three pricing values: the IVA percentage and the labour and profit factors that
 * multiply the materials. Form_Load fills the fields from the stored record; entering a field
 * shows its help on the message strip; saving checks that every field is filled, converts each
 * through C_OperativeVal::storedForm and writes all three only when all convert. After the load
 * and after a successful save the fields hold the stored texts and UnsavedWork remembers them.
 */
#include "Admin_ValuesFact.h"

#include "Amounts.h"
#include "C_OperativeVal.h"
#include "Database.h"
#include "FieldChecks.h"
#include "FormParts.h"
#include "HelpLabels.h"
#include "Pictures.h"
#include "Screens.h"
#include "TextLimits.h"
#include "Twips.h"
#include "UnsavedWork.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

const QString Admin_ValuesFact::kSaved =
    QStringLiteral("Valores de facturacion actualizados con exito!");
const QString Admin_ValuesFact::kNotSaved =
    QStringLiteral("No actualizo revisar insercion a la BD!");
// Built once, with Amounts::kDecimals filled in for the number of decimals.
const QString Admin_ValuesFact::kNotANumber =
    QStringLiteral("Los valores señalados deben ser números de hasta %1 decimales, por ejemplo 19 "
                   "o 0.85!")
        .arg(Amounts::kDecimals);

namespace {

const QString kHelpIva = QStringLiteral(
    " El valor registrado es el porcentaje para el iva en la facturación,(Si ingresa valores "
    "decimales registrarlos con (punto).)");
const QString kHelpLabor = QStringLiteral(
    " El valor registrado es para multiplicar por los materiales para obtener la mano de "
    "obra,(Si ingresa valores decimales registrarlos con (punto).)");
const QString kHelpWinner = QStringLiteral(
    " El valor registrado es para multiplicar por los materiales para obtener la ganacia,(Si "
    "ingresa valores decimales registrarlos con (punto).)");

// Places, in twips: three caption-field rows on the left, the buttons on the right, the
// message strip along the bottom.
constexpr int kLeft = 240;
constexpr int kCaptionWidth = 3000;
// Fields start right after the caption column: 240 + 3000 = 3240 twips.
constexpr int kFieldLeft = kLeft + kCaptionWidth;
constexpr int kFieldWidth = 1500;
constexpr int kRowHeight = 450;
constexpr int kRowStep = 540;
constexpr int kTop = 200;
// The buttons clear the fields and their % units, which end at 3240 + 1500 + 90 + 300 = 5130.
constexpr int kButtonLeft = 5280;
constexpr int kButtonWidth = 1500;
constexpr int kButtonHeight = 495;

} // namespace

Admin_ValuesFact::Admin_ValuesFact(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Admin_ValuesFact"));
    setFixedSize(twips(6975), twips(3180));

    struct Row {
        const char* caption;
        const char* captionText;
        const char* field;
        const char* unit;
        QLineEdit** edit;
    };
    const Row rows[] = {
        {"LblValIVA", "Valor del IVA", "TxtValIVA", "Label1", &m_iva},
        {"LblValLabor", "Valor de la Mano de Obra", "TxtValLabor", "Label2", &m_labor},
        {"LblValWinner", "Valor de la Ganancia", "TxtValWinner", "Label3", &m_winner},
    };
    int top = kTop;
    for (const Row& row : rows) {
        QLabel* caption = FormParts::caption(QString::fromLatin1(row.caption),
                                             QString::fromUtf8(row.captionText), this);
        place(caption, kLeft, top, kCaptionWidth, kRowHeight);
        *row.edit = FormParts::field(QString::fromLatin1(row.field), this, true);
        // The screen filters each field so that entering it shows that field's help.
        place(*row.edit, kFieldLeft, top, kFieldWidth, kRowHeight);
        (*row.edit)->installEventFilter(this);
        Fields::limitText(*row.edit, TextLimits::kCode);
        QLabel* unit = FormParts::caption(QString::fromLatin1(row.unit), QStringLiteral("%"), this);
        place(unit, kFieldLeft + kFieldWidth + 90, top, 300, kRowHeight);
        top += kRowStep;
    }

    QPushButton* exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(exit, kButtonLeft, kTop, kButtonWidth, kButtonHeight);
    QPushButton* save = FormParts::button(QStringLiteral("BtnCreate"), QString(), this, true);
    // The save button's bottom lines up with the third row's: 200 + 2 * 540 - (495 - 450) = 1235,
    // and 1235 + 495 = 1730 = 1280 + 450.
    place(save, kButtonLeft, kTop + kRowStep * 2 - (kButtonHeight - kRowHeight), kButtonWidth,
          kButtonHeight);
    connect(exit, &QPushButton::clicked, this, &Admin_ValuesFact::BtnExit_Click);
    connect(save, &QPushButton::clicked, this, &Admin_ValuesFact::BtnCreate_Click);

    m_help = HelpLabels::makeMessageStrip(this);
    // After the loop top is 200 + 3 * 540 = 1820, so the strip runs from 1880 down to 3060 and
    // sits 120 in from each side.
    place(m_help, 120, top + 60, 6975 - 240, 3180 - top - 180);

    setTabOrder(m_iva, m_labor);
    setTabOrder(m_labor, m_winner);
    setTabOrder(m_winner, save);
    setTabOrder(save, exit);

    m_unsaved = new UnsavedWork(this);
    Pictures::applyBackground(this);
    Form_Load();
}

void Admin_ValuesFact::Form_Load() {
    // With no record the fields stay empty and remember is not called.
    const std::optional<RecordArray> values = C_OperativeVal().SearchValuesOperatives();
    if (!values)
        return;
    // Columns as read: 1 IVA, 2 profit, 3 labour, an order that differs from the screen's.
    m_iva->setText(values->text(1, 0));
    m_labor->setText(values->text(3, 0));
    m_winner->setText(values->text(2, 0));
    m_unsaved->remember();
}

bool Admin_ValuesFact::eventFilter(QObject* watched, QEvent* event) {
    // Entering a field clears its empty marking and shows that field's help.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_iva)
            TxtValIVA_GotFocus();
        else if (watched == m_labor)
            TxtValLabor_GotFocus();
        else if (watched == m_winner)
            TxtValWinner_GotFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void Admin_ValuesFact::TxtValIVA_GotFocus() {
    Fields::markFilled(m_iva);
    HelpLabels::showHelp(m_help, kHelpIva);
}

void Admin_ValuesFact::TxtValLabor_GotFocus() {
    Fields::markFilled(m_labor);
    HelpLabels::showHelp(m_help, kHelpLabor);
}

void Admin_ValuesFact::TxtValWinner_GotFocus() {
    Fields::markFilled(m_winner);
    HelpLabels::showHelp(m_help, kHelpWinner);
}

void Admin_ValuesFact::BtnCreate_Click() {
    bool missing = false;
    // Every field is checked before returning, so all empty ones are marked at once.
    for (QLineEdit* field : {m_iva, m_labor, m_winner}) {
        if (field->text().isEmpty()) {
            Fields::markEmpty(field, Fields::kEmptyDark);
            missing = true;
        } else {
            Fields::markFilled(field);
        }
    }
    if (missing)
        return;

    // The pricing reads the stored texts as numbers with a point: a comma typed for the
    // decimals is stored as a point, and a text that is no number is not stored at all.
    QStringList values;
    bool refused = false;
    // All three are converted before anything is stored; a failure marks its field and the loop
    // goes on, so every bad field is marked and none is stored.
    for (QLineEdit* field : {m_iva, m_labor, m_winner}) {
        const std::optional<QString> value = C_OperativeVal::storedForm(field->text());
        if (!value) {
            Fields::markEmpty(field, Fields::kEmptyDark);
            refused = true;
            continue;
        }
        values << *value;
    }
    if (refused) {
        HelpLabels::showRefusal(m_help, kNotANumber);
        return;
    }

    // values holds IVA, labour and profit in that order, as collected above.
    if (C_OperativeVal().Update_AmdValues(values.at(0), values.at(1), values.at(2)) == Db::kOk) {
        // The fields take the stored texts, so a typed comma shows as the point that was stored.
        m_iva->setText(values.at(0));
        m_labor->setText(values.at(1));
        m_winner->setText(values.at(2));
        m_unsaved->remember();
        HelpLabels::showSuccess(m_help, kSaved);
    } else {
        HelpLabels::showRefusal(m_help, kNotSaved);
    }
}

void Admin_ValuesFact::BtnExit_Click() {
    closeScreen(this);
}
