#include "frmLogin.h"

#include "C_Users.h"
#include "C_ValidateQuote.h"
#include "FieldChecks.h"
#include "FormParts.h"
#include "Lookups.h"
#include "MenuCarpenter.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "Pictures.h"
#include "Session.h"
#include "TextLimits.h"
#include "Twips.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

QLabel* whiteLabel(const char* name, const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setBuddy(buddy);
    return label;
}

QPushButton* loginButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Century Gothic"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));

    m_userName = new QComboBox(this);
    m_userName->setObjectName(QStringLiteral("txtUserName"));
    m_userName->setEditable(true);
    m_userName->setInsertPolicy(QComboBox::NoInsert);
    m_userName->installEventFilter(this);
    m_userName->lineEdit()->installEventFilter(this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    Fields::limitText(m_password, TextLimits::kLine);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    auto* ok = loginButton("cmdOK", QStringLiteral("Aceptar"), this);
    ok->setDefault(true);
    auto* cancel = loginButton("cmdCancel", QStringLiteral("Cancelar"), this);
    connect(ok, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    auto* grid = new QGridLayout(this);
    grid->addWidget(
        whiteLabel("lblLabels(0)", QStringLiteral("&Nombre de usuario:"), m_userName, this), 0, 0);
    grid->addWidget(m_userName, 0, 1);
    grid->addWidget(whiteLabel("lblLabels(1)", QStringLiteral("&Contraseña:"), m_password, this), 1,
                    0);
    grid->addWidget(m_password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    setFixedSize(std::max(twips(4365), sizeHint().width()),
                 std::max(twips(1710), sizeHint().height()));
    Pictures::applyBackground(this);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    Form_Load();
}

frmLogin::~frmLogin() {
    delete m_main.data();
}

// Whatever the nick box shows ("Seleccione..." or a nick) is selected when the box gets the
// focus, so a typed nick replaces it instead of being appended to it. A click would put the
// caret where it landed, so after a click that brought the focus the text is selected again
// unless the click itself selected some of it.
bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* nick = m_userName->lineEdit();
    if (watched == m_userName && event->type() == QEvent::FocusIn) {
        nick->selectAll();
        m_selectAfterClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    } else if (watched == nick && event->type() == QEvent::MouseButtonRelease &&
               m_selectAfterClick) {
        m_selectAfterClick = false;
        if (!nick->hasSelectedText())
            nick->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::Form_Load() {
    fillFromTable(m_userName, QStringLiteral("Users"), QStringLiteral("User"));
    FormParts::choose(m_userName);
    // The quotation expiry follows the first paint (see paintEvent).
}

// The window is on the screen before the expiry writes: on a workshop's first start it marks
// thousands of quotations. It still runs before anyone can log in, on this same thread.
void frmLogin::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!m_expiryQueued) {
        m_expiryQueued = true;
        QTimer::singleShot(0, this, &frmLogin::expireQuotations);
    }
}

void frmLogin::expireQuotations() {
    // Another counter that holds the database for long only puts the expiry off: to the
    // login, or else to the next start.
    if (!m_expiryDone)
        m_expiryDone = C_ValidateQuote().UpdateStateQuote(kExpiryWaitMilliseconds);
}

int frmLogin::ValidateCampos() const {
    return m_userName->currentText() == FormParts::kChoose || m_password->text().isEmpty() ? 1 : 0;
}

void frmLogin::cmdOK_Click() {
    expireQuotations();
    if (ValidateCampos() == 1) {
        Messages::show(
            QStringLiteral("Algunos de los campos no esta diligeciado. Vuelva a intentarlo"),
            Messages::Icon::None, Messages::Buttons::Ok, QStringLiteral("Atención!"));
        return;
    }
    const std::optional<RecordArray> user = C_Users().User_Compary(m_userName->currentText());
    if (!user)
        return;
    if (!PasswordHash::verify(user->text(1, 0), m_password->text())) {
        Messages::show(QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"),
                       Messages::Icon::None, Messages::Buttons::Ok,
                       QStringLiteral("Inicio de sesión"));
        m_password->setFocus();
        return;
    }

    if (!m_main) {
        m_main = new MenuCarpenter;
        m_main->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_main->show();
    // The session keeps the user for the whole run; the status bar shows it from there.
    const QString alias = user->text(2, 0);
    Session::instance().logIn({user->number(3, 0), user->text(0, 0), alias});
    if (alias == QLatin1String("ADM"))
        Desabilita_Admin();
    else if (alias == QLatin1String("OPE"))
        Desabilita_Oper();
    else if (alias == QLatin1String("CON"))
        Desabilita_Consul();

    LoginSucceeded = true;
    hide();
    // The keyboard goes with the work to the main window, also where no window manager
    // hands it over.
    m_main->activateWindow();
}

void frmLogin::cmdCancel_Click() {
    LoginSucceeded = false;
    QDialog::reject();
}

void frmLogin::reject() {
    cmdCancel_Click();
}

void frmLogin::setMenu(const char* name, bool visible, bool enabled) {
    auto* menu = m_main->menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
    menu->menuAction()->setVisible(visible);
    menu->menuAction()->setEnabled(enabled);
    // The items go with their menu, so no other way of triggering them runs a command.
    for (QAction* item : menu->actions())
        item->setEnabled(visible && enabled);
}

void frmLogin::setItem(const char* name, bool visible) {
    auto* item = m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    item->setVisible(visible);
    item->setEnabled(visible);
}

void frmLogin::Desabilita_Admin() {
    setMenu("AdminUsers", true, false);
    setMenu("OperationalProcesses", true, false);
}

void frmLogin::Desabilita_Oper() {
    for (const char* name :
         {"Client", "provider", "ListPrices", "AdminUsers", "OperationalProcesses"})
        setMenu(name, false, true);
    // What the jobs really earned is for the management, like the menus above.
    setItem("Profitability", false);
}

void frmLogin::Desabilita_Consul() {
    Desabilita_Oper();
}
