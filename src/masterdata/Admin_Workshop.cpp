/*
 * Builds the workshop details screen, fills it from the stored row and writes the edited values
 * back. The constructor lays out nine captioned fields from one table, then the logo preview and
 * the buttons, and ends by calling Form_Load, which copies the stored details into the fields and
 * m_stored and has UnsavedWork remember that state. BtnLogo_Click asks the replaceable chooser for
 * a file, checks it with WorkshopLogo and previews it. BtnCreate_Click trims every field and
 * checks the e-mail; only a logo that differs from m_stored is checked and copied before the row
 * is updated, and after a stored update m_stored and the logo field take the kept path.
 */
#include "Admin_Workshop.h"

#include "C_Workshop.h"
#include "Database.h"
#include "FieldChecks.h"
#include "FormParts.h"
#include "HelpLabels.h"
#include "Pictures.h"
#include "Screens.h"
#include "TextLimits.h"
#include "Twips.h"
#include "UnsavedWork.h"
#include "WorkshopLogo.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

const QString Admin_Workshop::kSaved = QStringLiteral("Datos del taller actualizados con exito!");
const QString Admin_Workshop::kNotSaved = QStringLiteral("No actualizo revisar insercion a la BD!");
const QString Admin_Workshop::kBadEmail =
    QStringLiteral("El correo electrónico debe tener la forma nombre@dominio.");

namespace {

// Holds the current chooser in a function-local static, built on first use as a file dialog that
// opens in the home folder and shows only PNG and JPEG files; the reference is returned so
// setLogoChooser can replace it in place.
Admin_Workshop::LogoChooser& chooser() {
    static Admin_Workshop::LogoChooser current = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Logo del taller"),
                                            QDir::homePath(),
                                            QStringLiteral("Imágenes (*.png *.jpg *.jpeg)"));
    };
    return current;
}

// Places, in twips: caption and field rows on the left, the logo's preview and the buttons on
// the right, the message strip along the bottom.
constexpr int kWidth = 10800;
constexpr int kHeight = 6600;
constexpr int kLeft = 240;
constexpr int kCaptionWidth = 2300;
constexpr int kFieldLeft = kLeft + kCaptionWidth;
constexpr int kFieldWidth = 5200;
constexpr int kRowHeight = 390;
constexpr int kRowStep = 480;
constexpr int kTop = 200;
// With these numbers the side column starts at 240 + 2300 + 5200 + 300 = 8040 twips and kSideWidth
// is 10800 - 8040 - 240 = 2520 twips.
constexpr int kSideLeft = kFieldLeft + kFieldWidth + 300;
constexpr int kSideWidth = kWidth - kSideLeft - 240;
constexpr int kButtonHeight = 495;

} // namespace

// Swaps the given chooser in and hands back the previous one, so a caller can later restore it by
// passing the returned value back; an empty function makes "EXAMINAR" do nothing, because
// BtnLogo_Click tests the chooser before calling it.
Admin_Workshop::LogoChooser Admin_Workshop::setLogoChooser(LogoChooser next) {
    std::swap(chooser(), next);
    return next;
}

Admin_Workshop::Admin_Workshop(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Admin_Workshop"));
    setFixedSize(twips(kWidth), twips(kHeight));

    // One entry per field: the field's object name, its caption, its text limit and the member
    // that receives the created edit.
    struct Row {
        const char* field;
        const char* caption;
        int limit;
        QLineEdit** edit;
    };
    const Row rows[] = {
        {"TxtName", "Nombre del taller", TextLimits::kLine, &m_name},
        {"TxtNit", "NIT", TextLimits::kCode, &m_nit},
        {"TxtAddress", "Dirección", TextLimits::kLine, &m_address},
        {"TxtCity", "Ciudad", TextLimits::kLine, &m_city},
        {"TxtPhone", "Teléfono", TextLimits::kCode, &m_phone},
        {"TxtEmail", "Correo electrónico", TextLimits::kLine, &m_email},
        {"TxtTaxRegime", "Régimen tributario", TextLimits::kLine, &m_taxRegime},
        {"TxtPaymentTerms", "Condiciones de pago", TextLimits::kLine, &m_paymentTerms},
        {"TxtLogo", "Logo (PNG o JPEG)", TextLimits::kNote, &m_logo},
    };
    int top = kTop;
    QWidget* previous = nullptr;
    // Each row sits kRowStep below the last and is chained into the tab order; after the nine rows
    // top is 200 + 9 * 480 = 4520, which places the message strip.
    for (const Row& row : rows) {
        const QString name = QString::fromLatin1(row.field);
        // The caption's name swaps the field's three-letter prefix for "Lbl", so "TxtNit" gives
        // "LblNit".
        QLabel* caption = FormParts::caption(QStringLiteral("Lbl") + name.mid(3),
                                             QString::fromUtf8(row.caption), this);
        place(caption, kLeft, top, kCaptionWidth, kRowHeight);
        *row.edit = FormParts::field(name, this);
        place(*row.edit, kFieldLeft, top, kFieldWidth, kRowHeight);
        Fields::limitText(*row.edit, row.limit);
        if (previous)
            setTabOrder(previous, *row.edit);
        previous = *row.edit;
        top += kRowStep;
    }
    m_taxRegime->setPlaceholderText(QStringLiteral("Responsable de IVA"));
    m_logo->setPlaceholderText(QStringLiteral("Sin logo"));

    QPushButton* logo =
        FormParts::button(QStringLiteral("BtnLogo"), QStringLiteral("EXAMINAR"), this);
    // Sits beside the ninth row (index 8, top 200 + 8 * 480 = 4040), raised by (495 - 390) / 2 =
    // 52 twips so the taller button is centred on the field.
    place(logo, kSideLeft, kTop + kRowStep * 8 - (kButtonHeight - kRowHeight) / 2, kSideWidth,
          kButtonHeight);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("ImgLogo"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(
        QStringLiteral("background: white; border: 1px solid rgb(160, 160, 160);"));
    // Covers rows five to eight: top 200 + 4 * 480 = 2120 twips, height 4 * 480 - 120 = 1800
    // twips.
    place(m_preview, kSideLeft, kTop + kRowStep * 4, kSideWidth, kRowStep * 4 - 120);

    QPushButton* save = FormParts::button(QStringLiteral("BtnCreate"), QString(), this, true);
    place(save, kSideLeft, kTop, kSideWidth, kButtonHeight);
    QPushButton* exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(exit, kSideLeft, kTop + kRowStep + 120, kSideWidth, kButtonHeight);
    connect(logo, &QPushButton::clicked, this, &Admin_Workshop::BtnLogo_Click);
    connect(save, &QPushButton::clicked, this, &Admin_Workshop::BtnCreate_Click);
    connect(exit, &QPushButton::clicked, this, [this] { closeScreen(this); });
    // A logo path typed by hand no longer matches the shown picture, so the preview is emptied on
    // any edit by the user.
    connect(m_logo, &QLineEdit::textEdited, this, [this] { m_preview->clear(); });
    // Tab order runs on from the last field to EXAMINAR, then the save and exit buttons.
    setTabOrder(previous, logo);
    setTabOrder(logo, save);
    setTabOrder(save, exit);

    m_help = HelpLabels::makeMessageStrip(this);
    // Fills the space under the last row: top 4520 + 60 = 4580, height 6600 - 4520 - 180 = 1900
    // twips.
    place(m_help, 120, top + 60, kWidth - 240, kHeight - top - 180);

    // Must exist before Form_Load, which calls remember on it.
    m_unsaved = new UnsavedWork(this);
    Pictures::applyBackground(this);
    Form_Load();
}

void Admin_Workshop::Form_Load() {
    const std::optional<WorkshopDetails> details = C_Workshop().SearchWorkshop();
    // Without a stored row the fields stay empty, m_stored keeps its defaults and remember is not
    // called.
    if (!details)
        return;
    m_stored = *details;
    m_name->setText(details->name);
    m_nit->setText(details->nit);
    m_address->setText(details->address);
    m_city->setText(details->city);
    m_phone->setText(details->phone);
    m_email->setText(details->email);
    m_taxRegime->setText(details->taxRegime);
    m_paymentTerms->setText(details->paymentTerms);
    m_logo->setText(details->logo);
    // A logo that yields no picture leaves the preview empty; otherwise it is scaled to the
    // preview less 8 pixels each way, keeping its proportions.
    const QImage picture = WorkshopLogo::picture(details->logo);
    if (!picture.isNull())
        m_preview->setPixmap(QPixmap::fromImage(picture).scaled(
            m_preview->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_unsaved->remember();
}

void Admin_Workshop::BtnLogo_Click() {
    // An empty chooser or a cancelled dialog gives an empty name, which leaves the field and the
    // preview as they were.
    const QString file = chooser() ? chooser()(this) : QString();
    if (file.isEmpty())
        return;
    m_logo->setText(QDir::toNativeSeparators(file));
    m_preview->clear();
    const QString refusal = WorkshopLogo::refusal(file);
    // A refused file stays in the field, marked and with the reason shown, and gets no preview;
    // BtnCreate_Click checks it again before saving.
    if (!refusal.isEmpty()) {
        Fields::markEmpty(m_logo, Fields::kEmptyDark);
        HelpLabels::showRefusal(m_help, refusal);
        return;
    }
    Fields::markFilled(m_logo);
    // The preview is read from the chosen file itself, not from a kept copy.
    QImage picture(file);
    if (!picture.isNull())
        m_preview->setPixmap(QPixmap::fromImage(picture).scaled(
            m_preview->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Admin_Workshop::BtnCreate_Click() {
    // Clears any mark left by an earlier refusal, so a save that passes shows these fields as
    // normal.
    for (QLineEdit* field : {m_email, m_logo})
        Fields::markFilled(field);
    WorkshopDetails details;
    details.name = m_name->text().trimmed();
    details.nit = m_nit->text().trimmed();
    details.address = m_address->text().trimmed();
    details.city = m_city->text().trimmed();
    details.phone = m_phone->text().trimmed();
    details.email = m_email->text().trimmed();
    details.taxRegime = m_taxRegime->text().trimmed();
    details.paymentTerms = m_paymentTerms->text().trimmed();
    const QString logo = m_logo->text().trimmed();

    // An empty e-mail is accepted; otherwise it needs exactly one '@', not first or last, and no
    // space: "a@b" passes, "a@@b" and "@b" are refused.
    if (!details.email.isEmpty() &&
        (details.email.count(QLatin1Char('@')) != 1 || details.email.startsWith('@') ||
         details.email.endsWith('@') || details.email.contains(QLatin1Char(' ')))) {
        Fields::markEmpty(m_email, Fields::kEmptyDark);
        HelpLabels::showRefusal(m_help, kBadEmail);
        return;
    }

    // A logo already kept stays as it is; a new file is checked and copied into the program
    // folder before the row names it.
    if (logo.isEmpty() || logo == m_stored.logo) {
        // Compared after trimming, so a logo equal to the stored path is written back unchanged
        // and not copied again.
        details.logo = logo;
    } else {
        const QString refusal = WorkshopLogo::refusal(logo);
        if (!refusal.isEmpty()) {
            Fields::markEmpty(m_logo, Fields::kEmptyDark);
            HelpLabels::showRefusal(m_help, refusal);
            return;
        }
        QString error;
        // keep returns the path of the copy, or empty with the reason in error.
        details.logo = WorkshopLogo::keep(logo, &error);
        if (details.logo.isEmpty()) {
            Fields::markEmpty(m_logo, Fields::kEmptyDark);
            HelpLabels::showRefusal(m_help, error);
            return;
        }
    }

    // On failure m_stored and the remembered state stay as they were, so the screen still counts
    // its edits as unsaved.
    if (C_Workshop().Update_Workshop(details) != Db::kOk) {
        HelpLabels::showRefusal(m_help, kNotSaved);
        return;
    }
    m_stored = details;
    // Showing the kept path makes a second save see the logo as equal to m_stored.logo, so the
    // file is not copied twice.
    m_logo->setText(details.logo);
    m_unsaved->remember();
    HelpLabels::showSuccess(m_help, kSaved);
}
