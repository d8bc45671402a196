/*
 * Builds the user screen in twips: a search strip that lists users by alias or by name, a body of
 * seven fields each with a mark shown while the field is missing, and a message strip beside the
 * action and exit buttons. The mode decides what the action button does: Create checks the fields,
 * refuses a document already taken and inserts, while Change updates the user the last BUSCAR
 * loaded, kept in m_foundUser, which a new search list or a creation clears. G_IdRolls holds the
 * role a change stores and is set by the search and by activating or leaving the role list. The
 * UnsavedWork is told to remember after the load, each search and each successful save.
 */
#include "Admin_Users.h"

#include "C_Users.h"
#include "Database.h"
#include "FieldChecks.h"
#include "FormParts.h"
#include "HelpLabels.h"
#include "Lookups.h"
#include "MasterScreenParts.h"
#include "Messages.h"
#include "Pictures.h"
#include "Screens.h"
#include "Session.h"
#include "TextLimits.h"
#include "Twips.h"
#include "UnsavedWork.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace MasterScreenParts;

const QString Admin_Users::kCreateCaption = QStringLiteral("CREAR USUARIO");
const QString Admin_Users::kChangeCaption = QStringLiteral("MODIFICAR USUARIO");

namespace {

// Shown when BUSCAR runs while the search list still shows kChoose.
const QString kSearchMissing =
    QStringLiteral("Para poder generar el usuario debe registrar los campos obligatorios "
                   "señalados en la parte superior!");
// Shown when the action button finds a required body field empty.
const QString kSaveMissing =
    QStringLiteral("Para poder generar el Usuario debe registrar los campos obligatorios "
                   "señalados en la parte superior!");
// Shown both on leaving the second password box and on a save with the two boxes different.
const QString kPasswordsDiffer = QStringLiteral("La contraseña no coinside!!");
const QString kCreated = QStringLiteral("Usuario creado con exito!");
const QString kChanged = QStringLiteral("Usuario modificado con exito!");
const QString kNotSaved = QStringLiteral("No guardo revisar insercion a la BD!");
// Shown when a change is asked for while no user from a BUSCAR of the current list is loaded.
const QString kNoUser = QStringLiteral("No se encontro id seleccionado!!!");

// Places, in twips: the search strip across the top, the seven fields one under the other
// below it, the message strip with the two buttons beside it along the bottom.
constexpr int kWidth = 12705;
constexpr int kHeight = 5925;
constexpr int kFieldWidth = 5000;
// Each mark starts 100 twips to the right of its field's right edge.
constexpr int kMarkLeft = kFieldLeft + kFieldWidth + 100;
constexpr int kMarkWidth = 2400;
constexpr int kSearchLeft = 2560;
// The search list is resized to one of these two widths by the option clicked; names need the
// wider list.
constexpr int kNameListWidth = 5865;
constexpr int kNickListWidth = 2500;

// Returns the option as a QAbstractButton: callers only connect clicked and read isChecked.
QAbstractButton* option(const QString& objectName, const QString& text, const QColor& back,
                        const QColor& fore, QWidget* parent) {
    QPushButton* button = FormParts::option(objectName, text, parent);
    // These options carry colours of their own: the shared pressed look would paint over them.
    button->setStyleSheet(QString());
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::ButtonText, fore);
    button->setPalette(palette);
    return button;
}

// Password boxes hide what is typed; both are made here so they look the same.
QLineEdit* passwordField(const QString& objectName, QWidget* parent) {
    QLineEdit* field = FormParts::field(objectName, parent);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return field;
}

} // namespace

// Builds both strips and the body, wires signals and event filters, sets the tab order and ends
// with Form_Load, which needs m_roll and m_unsaved already made.
Admin_Users::Admin_Users(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Admin_Users"));
    setFixedSize(twips(kWidth), twips(kHeight));
    const int inner = kWidth - 2 * kMargin;

    m_searchStrip = panel(QStringLiteral("FrmUser"), this);
    // One row between a gap above and a gap below.
    const int stripHeight = 2 * kGap + kRowHeight;
    place(m_searchStrip, kMargin, kMargin, inner, stripHeight);
    m_byNick = option(QStringLiteral("OpNick"), QStringLiteral("Alias"), Qt::white, Qt::black,
                      m_searchStrip);
    place(m_byNick, kCaptionLeft, kGap, 1100, kRowHeight);
    m_byName = option(QStringLiteral("OpName"), QStringLiteral("Nombre"), QColor(0, 0, 64),
                      Qt::white, m_searchStrip);
    place(m_byName, kCaptionLeft + 1160, kGap, 1100, kRowHeight);
    m_search = list(QStringLiteral("CbnSearch"), m_searchStrip);
    place(m_search, kSearchLeft, kGap, kNameListWidth, kRowHeight);
    QPushButton* search =
        FormParts::button(QStringLiteral("BtnSearch"), QStringLiteral("BUSCAR"), m_searchStrip);
    // BUSCAR starts 100 twips to the right of the wider name list, so the narrower nick list
    // leaves a gap before it instead of overlapping it.
    const int searchLeft = kSearchLeft + kNameListWidth + 100;
    place(search, searchLeft, kGap, 1200, kRowHeight);
    m_markSearch = HelpLabels::makeMark(QStringLiteral("LblEditCrud"), m_searchStrip,
                                        HelpLabels::kChooseOption);
    m_markSearch->setWordWrap(true);
    // Raised by 45 and taller by 90, the mark stays centred on the row while its wrapped text gets
    // room.
    place(m_markSearch, searchLeft + 1260, kGap - 45, inner - searchLeft - 1260 - kGap,
          kRowHeight + 90);

    m_body = panel(QStringLiteral("FrmBody"), this);
    // markOut receives the mark made for the row, so the member pointers are filled inside the
    // loop.
    struct Row {
        const char* caption;
        const char* captionText;
        QWidget* field;
        const char* mark;
        QLabel** markOut;
    };
    m_name = FormParts::field(QStringLiteral("TxtName"), m_body);
    m_nick = FormParts::field(QStringLiteral("TxtNick"), m_body);
    m_roll = list(QStringLiteral("CbnRoll"), m_body);
    m_document = FormParts::field(QStringLiteral("TxtDocument"), m_body);
    m_phone = FormParts::field(QStringLiteral("TxtPhone"), m_body);
    m_password = passwordField(QStringLiteral("TxtPassword"), m_body);
    m_password2 = passwordField(QStringLiteral("TxtPassword2"), m_body);
    // The rows appear from the top in this order; both password rows carry the same caption.
    const Row rows[] = {
        {"LblName", "Nombre", m_name, "LblhelpName", &m_markName},
        {"LblNick", "Alias", m_nick, "LblHelpNick", &m_markNick},
        {"LblRoll", "Perfil", m_roll, "LblHelpRoll", &m_markRoll},
        {"LblDocument", "N° Documento", m_document, "LblhelpDoc", &m_markDocument},
        {"LblPhone", "Telefono", m_phone, "LlbhelpPhone", &m_markPhone},
        {"LblPassword", "Contraseña", m_password, "LblHelpPassword", &m_markPassword},
        {"LblPassword2", "Contraseña", m_password2, "LblHelpPassword2", &m_markPassword2},
    };
    // Each row is kRowStep lower, so the seventh row ends at kGap + 6 * kRowStep + kRowHeight; one
    // more kGap gives the body height arrange uses.
    int top = kGap;
    for (const Row& row : rows) {
        place(FormParts::caption(QString::fromLatin1(row.caption),
                                 QString::fromUtf8(row.captionText), m_body),
              kCaptionLeft, top, kCaptionWidth, kRowHeight);
        place(row.field, kFieldLeft, top, kFieldWidth, kRowHeight);
        *row.markOut = HelpLabels::makeMark(QString::fromLatin1(row.mark), m_body);
        place(*row.markOut, kMarkLeft, top, kMarkWidth, kRowHeight);
        top += kRowStep;
    }
    Fields::limitText(m_name, TextLimits::kLine);
    Fields::limitText(m_nick, TextLimits::kCode);
    Fields::limitText(m_document, TextLimits::kCode);
    Fields::limitText(m_phone, TextLimits::kCode);
    Fields::limitText(m_password, TextLimits::kLine);
    Fields::limitText(m_password2, TextLimits::kLine);

    m_help = HelpLabels::makeMessageStrip(this);
    m_create = FormParts::button(QStringLiteral("BtnCreate"), QString(), this, true);
    m_exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    QPushButton* exit = m_exit;
    // arrange places m_help, m_create and m_exit, so it runs only after all three exist.
    arrange();
    // Filtering the strip's own hide and show lets arrange move the body up or down whenever the
    // strip changes.
    m_searchStrip->installEventFilter(this);

    connect(m_byName, &QAbstractButton::clicked, this, &Admin_Users::OpName_Click);
    connect(m_byNick, &QAbstractButton::clicked, this, &Admin_Users::OpNick_Click);
    connect(search, &QPushButton::clicked, this, &Admin_Users::BtnSearch_Click);
    // A role chosen with the keyboard or the mouse counts at once, as leaving the list does.
    connect(m_roll, &QComboBox::activated, this, &Admin_Users::CbnRoll_LostFocus);
    // These two filters route the user leaving the role list or the second password box to their
    // leave handlers.
    m_roll->installEventFilter(this);
    m_password2->installEventFilter(this);
    Fields::keepNumeric(m_document);
    connect(m_create, &QPushButton::clicked, this, &Admin_Users::BtnCreate_Click);
    connect(exit, &QPushButton::clicked, this, &Admin_Users::BtnExit_Click);

    // The tab order follows the screen from the options down to SALIR; each pair links an entry to
    // the one before, so i starts at 1.
    QWidget* order[] = {m_byNick,   m_byName, m_search,   search,      m_name,   m_nick, m_roll,
                        m_document, m_phone,  m_password, m_password2, m_create, exit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Made before Form_Load, which calls remember on it.
    m_unsaved = new UnsavedWork(this);
    Pictures::applyBackground(this);
    Form_Load();
}

void Admin_Users::arrange() {
    // The fields start below the search strip, or at the top while it is hidden (creating);
    // the message strip takes the height left below them, the buttons beside it.
    const int inner = kWidth - 2 * kMargin;
    // isHidden is read instead of isVisible, so the layout is right even before the screen is
    // first shown.
    const int bodyTop =
        m_searchStrip->isHidden() ? kMargin : kMargin + 2 * kGap + kRowHeight + kGap;
    const int bodyHeight = 2 * kGap + 6 * kRowStep + kRowHeight;
    place(m_body, kMargin, bodyTop, inner, bodyHeight);
    const int bottomTop = bodyTop + bodyHeight + kGap;
    const int bottom = kHeight - kGap;
    place(m_help, kMargin, bottomTop, inner - kButtonWidth - kGap, bottom - bottomTop);
    const int buttonLeft = kMargin + inner - kButtonWidth;
    // Each button gets kButtonHeight, or less when the room below the body, without the bottom gap
    // and one gap between the buttons, halved, is smaller.
    const int buttonHeight = std::min(kButtonHeight, (kHeight - kGap - bottomTop - kGap) / 2);
    place(m_create, buttonLeft, bottomTop, kButtonWidth, buttonHeight);
    place(m_exit, buttonLeft, bottomTop + buttonHeight + kGap, kButtonWidth, buttonHeight);
}

void Admin_Users::Form_Load() {
    // Every mark and the message strip start hidden; ValidateCampos, refuse and succeed show them
    // when needed.
    for (QLabel* mark : {m_markName, m_markDocument, m_markPhone, m_help, m_markSearch, m_markRoll,
                         m_markPassword, m_markPassword2, m_markNick})
        mark->hide();
    m_search->show();

    fillFromTable(m_roll, QStringLiteral("TC_Rolls"), QStringLiteral("Charge"));
    // ValidateCampos treats the role list showing kChoose as no role chosen.
    choose(m_roll);
    m_unsaved->remember();
}

void Admin_Users::fillSearchList(const QString& mode, int widthTwips) {
    // A new list forgets the user loaded before: a change acts only on what a BUSCAR of this
    // list loaded.
    m_foundUser.reset();
    // Cleared first, so no entry from the other option stays in the list.
    m_search->clear();
    fillFromTable(m_search, QStringLiteral("Users"), mode);
    choose(m_search);
    // Only the width changes; the height stays as placed.
    m_search->resize(twips(widthTwips), m_search->height());
}

// The two options differ only in the column listed and the list width; BtnSearch_Click reads
// m_byName later to tell which one was used.
void Admin_Users::OpName_Click() {
    fillSearchList(QStringLiteral("Add_Name"), kNameListWidth);
}

void Admin_Users::OpNick_Click() {
    fillSearchList(QStringLiteral("User"), kNickListWidth);
}

bool Admin_Users::eventFilter(QObject* watched, QEvent* event) {
    // These events come when the strip itself is hidden or shown, not when the whole screen is, so
    // arrange runs only for the strip's own change.
    if (watched == m_searchStrip &&
        (event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent))
        arrange();
    // Only focus losses that FormParts::userMovedFocus accepts run the leave handlers.
    if (event->type() == QEvent::FocusOut && FormParts::userMovedFocus(watched, event)) {
        if (watched == m_roll)
            CbnRoll_LostFocus();
        else if (watched == m_password2)
            TxtPassword2_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

int Admin_Users::ValidateCampos(int validar) {
    // A validar of 2 checks only the search list for BUSCAR; any other value checks the body
    // fields for a save. Either way 1 means something is missing.
    if (validar == 2) {
        const bool missing = m_search->currentText() == kChoose;
        m_markSearch->setVisible(missing);
        return missing ? 1 : 0;
    }
    bool missing = false;
    // Each mark shows exactly while its field is empty and missing gathers whether any is; every
    // field is checked, so all empty ones are marked at once.
    auto mark = [&missing](QLabel* label, bool empty) {
        label->setVisible(empty);
        missing = missing || empty;
    };
    mark(m_markName, m_name->text().isEmpty());
    mark(m_markNick, m_nick->text().isEmpty());
    // A text that names no role is as good as no choice: it would store a role that is none.
    mark(m_markRoll, m_roll->currentText() == kChoose || position(m_roll) < 0);
    mark(m_markDocument, m_document->text().isEmpty());
    mark(m_markPhone, m_phone->text().isEmpty());
    // Changing a user, two empty password boxes keep the stored password.
    const bool passwordsRequired = m_mode != Action::Change;
    // With mode Create or None both boxes must be filled; with Change neither mark ever shows.
    mark(m_markPassword, passwordsRequired && m_password->text().isEmpty());
    mark(m_markPassword2, passwordsRequired && m_password2->text().isEmpty());
    return missing ? 1 : 0;
}

// The strip may have been hidden by Form_Load or by matching passwords, so it is shown before the
// text is set.
void Admin_Users::refuse(const QString& text) {
    m_help->show();
    HelpLabels::showRefusal(m_help, text);
}

// Shown first for the same reason as in refuse.
void Admin_Users::succeed(const QString& text) {
    m_help->show();
    HelpLabels::showSuccess(m_help, text);
}

void Admin_Users::BtnSearch_Click() {
    // Without Nombre checked the search goes by nick, also when neither option has been clicked.
    const QString mode = m_byName->isChecked() ? QStringLiteral("Name") : QStringLiteral("Nick");
    // The body appears before the check, so it shows even when the search is refused.
    m_body->show();
    if (ValidateCampos(2) == 1) {
        refuse(kSearchMissing);
        return;
    }
    const std::optional<RecordArray> user =
        C_Users().Charge_List_User(mode, m_search->currentText());
    // With no record nothing changes: the fields and m_foundUser keep what they held before this
    // search.
    if (!user)
        return;
    // Columns as read here: 0 name, 1 document, 2 nick, 3 phone, 5 role text, 6 role id, 7
    // Users.Id; column 4 is not read.
    m_name->setText(user->text(0, 0));
    m_document->setText(user->text(1, 0));
    m_nick->setText(user->text(2, 0));
    m_phone->setText(user->text(3, 0));
    // The boxes are emptied because a stored password is never shown; left empty, a change keeps
    // it.
    m_password->clear();
    m_password2->clear();
    // The stored role id is kept, so a change keeps the role unless the role list is activated or
    // left.
    G_IdRolls = user->number(6, 0);
    m_foundUser = user->number(7, 0);
    const QString role = user->text(5, 0);
    // The list moves to the entry whose text equals the stored role; with no match it keeps its
    // entry while G_IdRolls still holds the stored id.
    for (int entry = 0; entry < m_roll->count(); ++entry) {
        if (m_roll->itemText(entry) == role) {
            m_roll->setCurrentIndex(entry);
            break;
        }
    }
    m_unsaved->remember();
}

void Admin_Users::CbnRoll_LostFocus() {
    // The list position is what a change stores as the role; Insert stores the position too.
    G_IdRolls = position(m_roll);
}

void Admin_Users::TxtPassword2_LostFocus() {
    // Matching boxes hide any message, also one from earlier; a mismatch only warns here, and
    // BtnCreate_Click refuses the save.
    if (m_password2->text() == m_password->text())
        m_help->hide();
    else
        refuse(kPasswordsDiffer);
}

// Names read through the Mode property; None gives an empty string.
QString Admin_Users::modeName() const {
    switch (m_mode) {
    case Action::Create:
        return QStringLiteral("create");
    case Action::Change:
        return QStringLiteral("modify");
    case Action::None:
        break;
    }
    return {};
}

void Admin_Users::setMode(const QString& name) {
    // Any other name gives None; the comparison is case-sensitive.
    m_mode = name == QLatin1String("create")   ? Action::Create
             : name == QLatin1String("modify") ? Action::Change
                                               : Action::None;
}

void Admin_Users::BtnCreate_Click() {
    // Required fields come first, then matching passwords, then the taken document, so the first
    // rule that fails is the message shown.
    if (ValidateCampos(1) == 1) {
        refuse(kSaveMissing);
        return;
    }
    // Storing one of two different passwords would lock the user out: nothing is saved.
    if (m_password->text() != m_password2->text()) {
        refuse(kPasswordsDiffer);
        return;
    }
    if (m_mode == Action::Create) {
        // Only a creation checks whether the document is taken; the messages name the user by the
        // typed name.
        if (C_Users().Document_Taken(m_document->text())) {
            // The refusal shows both in a message box and on the strip, which keeps it after the
            // box closes.
            Messages::show(QStringLiteral("El usuario  ") + m_name->text() +
                               QStringLiteral(" ya existe en la base de datos!!!"),
                           Messages::Icon::Information, Messages::Buttons::Ok,
                           QStringLiteral("Información!"));
            refuse(QStringLiteral("El usuario  ") + m_name->text() +
                   QStringLiteral("   ya existe en la base de datos!!!"));
            return;
        }
        Insert();
    } else if (m_mode == Action::Change) {
        // With mode None neither branch runs, so the click does nothing.
        Update();
    }
}

void Admin_Users::Insert() {
    // Every text is stored in upper case except the password; the second box is stored, equal to
    // the first by the check in BtnCreate_Click.
    if (C_Users().Add_User(position(m_roll), m_name->text().toUpper(), m_document->text().toUpper(),
                           m_nick->text().toUpper(), m_phone->text().toUpper(),
                           m_password2->text()) == Db::kOk) {
        // The created user is not a loaded one, so a later change needs a new search.
        m_foundUser.reset();
        m_unsaved->remember();
        succeed(kCreated);
    } else {
        refuse(kNotSaved);
    }
}

void Admin_Users::Update() {
    if (!m_foundUser) {
        refuse(kNoUser);
        return;
    }
    // Kept so the session gets the same upper-case nick that was stored.
    const QString nick = m_nick->text().toUpper();
    // The role is G_IdRolls, set by the search or by activating or leaving the role list, not read
    // from the list here.
    if (C_Users().Update_User(*m_foundUser, G_IdRolls, m_name->text().toUpper(),
                              m_document->text().toUpper(), nick, m_phone->text().toUpper(),
                              m_password2->text()) == Db::kOk) {
        // The session hears of the new nick only after the store succeeded.
        Session::instance().userRenamed(*m_foundUser, nick);
        m_unsaved->remember();
        succeed(kChanged);
    } else {
        refuse(kNotSaved);
    }
}

void Admin_Users::BtnExit_Click() {
    closeScreen(this);
}
