/*
 * Builds the main window and opens every menu command's screen inside it. The constructor lays out
 * the menus from a static table, then a status bar with the user, the role and a clock that ticks
 * each second, then loads the configured wallpaper. Each menu item looks up its MenuCommand by
 * objectName when triggered and hands it to runCommand. runCommand keeps one child window per form
 * name in m_screens, asks the screen catalogue for a new form only when none is open, then
 * centres, titles and configures it through applyCommand. The wallpaper sits in the hidden
 * m_picStretch label and is rescaled into the area's background whenever the viewport resizes.
 */
#include "MenuCarpenter.h"

#include "C_General_Procedures.h"
#include "Database.h"
#include "FormParts.h"
#include "MenuCommands.h"
#include "Pictures.h"
#include "ScreenCatalogue.h"
#include "Screens.h"
#include "Session.h"
#include "Twips.h"
#include "WallpaperPath.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace {

// One top-level menu: its objectName, its caption (UTF-8, with & marking the mnemonic) and its
// items as pairs of objectName and caption; an item only does something when its name matches a
// MenuCommand's action.
struct MenuLayout {
    const char* name;
    const char* caption;
    QVector<QPair<const char*, const char*>> items;
};

// Built on the first call and shared afterwards. buildMenus reads it in order, so this order is
// the menu bar's order, and buildMenus later looks up the entry named "Client" to attach the
// window list.
const QVector<MenuLayout>& menuLayout() {
    static const QVector<MenuLayout> layout{
        {"Client",
         "&Clientes",
         {{"ClientCreate", "&Crear"},
          {"ClientChange", "&Modificar"},
          {"ClientDelete", "&Eliminar"}}},
        {"provider",
         "&Proveedores",
         {{"CreateProvider", "&Crear"},
          {"UpdateProvider", "&Modificar"},
          {"DeleteProvider", "&Eliminar"}}},
        {"ListPrices",
         "&Listado de Materiales",
         {{"InputsCreate", "&Crear Insumo"}, {"InputsUpdate", "&Editar Insumo"}}},
        {"Module_sale",
         "&Modulo de Venta",
         {{"quotation", "&Cotización"},
          {"SaleEasy", "&Venta Minima"},
          {"invoice", "&Facturación"},
          {"EndProyect", "&Pagos ó Abonos"}}},
        {"AdminUsers",
         "&Administración de Usuarios",
         {{"CreateUsers", "Crear"}, {"UpdateUsers", "&Modificar"}}},
        {"Querys",
         "&Consultas",
         {{"ViewClients", "&Ver Clientes"},
          {"Profitability", "&Rentabilidad"},
          {"Cartera", "&Cartera"}}},
        {"OperationalProcesses",
         "&Procesos Operacionales",
         {{"TurnoverSecuritiesAdministrators", "&Administración de Valores Facturación"},
          {"WorkshopDetails", "&Datos del Taller"}}},
    };
    return layout;
}

// A boxed, bold, dark-blue value label; its objectName is how showSessionUser finds it again.
QLabel* statusValueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setMinimumWidth(twips(2000));
    label->setFont(FormParts::verdana(11.25, FormParts::Bold));
    label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 64); background: transparent;"
                                        " border: 1px solid rgb(0, 0, 64); padding: 0 6px;"));
    return label;
}

// The caption beside a value, transparent so the wood strip of the status bar shows through it.
QLabel* statusCaption(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(FormParts::verdana(9.75));
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// The clock shows hours, minutes and seconds in the system's own time format, without the
// time zone that the long format carries ("H:mm:ss (t)" in es_ES, "h:mm:ss AP t" in en_US):
// the zone goes together with the brackets and blanks that only framed it.
QString timeOfDayFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Blanks and opening brackets before the t's, and closing brackets after them, are matched in
    // the same run, so nothing that only framed the zone is left; simplified then trims the ends
    // and collapses any double blanks.
    format.remove(QRegularExpression(QStringLiteral("[\\s(\\[]*t+[\\)\\]]*")));
    return format.simplified();
}

// A Property setting acts on the form itself; every other kind looks up a child widget by
// objectName and quietly does nothing when there is none, so a lacking control is only reported by
// missingTargets. Caption acts only on buttons and labels, Select only on buttons.
void applySetting(QWidget* form, const ScreenSetting& setting) {
    if (setting.kind == ScreenSetting::Property) {
        // When the form declares no such property, Qt's setProperty adds a dynamic property of
        // that name rather than failing.
        form->setProperty(setting.target.toLatin1().constData(), setting.value);
        return;
    }
    auto* control = form->findChild<QWidget*>(setting.target);
    if (!control)
        return;
    switch (setting.kind) {
    case ScreenSetting::Hide:
        control->setVisible(false);
        break;
    case ScreenSetting::Show:
        control->setVisible(true);
        break;
    case ScreenSetting::Caption:
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(setting.value);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(setting.value);
        break;
    case ScreenSetting::Select:
        // click() runs the button's own click handling as a user's click would, not just its
        // checked state.
        if (auto* option = qobject_cast<QAbstractButton*>(control))
            option->click();
        break;
    // Property settings have already returned above; this case only keeps the switch covering
    // every kind.
    case ScreenSetting::Property:
        break;
    }
}

} // namespace

MenuCarpenter::MenuCarpenter(QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("MenuCarpenter"));
    // Qt's cache of painted parts (the style's buttons and headers, the windows' icons) is
    // turned off. Its pictures are kept under texts that name the palette they were painted
    // with, and every screen opened gets palettes of its own, so a screen opened again never
    // finds the pictures of its last opening; and when a picture leaves the cache, this Qt
    // keeps its text until the same text is looked up again, which never happens: every
    // opening of a screen added a few kilobytes that stayed until the program ended. Without
    // the cache each part is painted as on a screen's first paint, which is what every
    // opening paid already.
    QPixmapCache::setCacheLimit(0);
    setWindowTitle(QStringLiteral("POS Tarvelo 2015"));
    // Set before centring, because the move below uses this size through rect().
    resize(twips(12480), twips(4710));
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MdiArea"));
    m_area->setBackground(Qt::white);
    // The wallpaper must fill the area under the child windows, so the viewport's resize events,
    // not the main window's, drive the rescale in eventFilter.
    m_area->viewport()->installEventFilter(this);
    setCentralWidget(m_area);

    // Starts with the common background. MDIForm_Load keeps it when the configuration or the
    // picture file fails, replaces it with the configured picture, or clears it when no path
    // resolves.
    m_picStretch = new QLabel(this);
    m_picStretch->setObjectName(QStringLiteral("PicStretch"));
    m_picStretch->setPixmap(Pictures::commonBackground());
    m_picStretch->hide();

    // Menus and status bar come first; MDIForm_Load ends in MDIForm_Resize, which needs m_area and
    // m_picStretch already built.
    buildMenus();
    buildStatusBar();
    MDIForm_Load();
}

void MenuCarpenter::buildMenus() {
    for (const MenuLayout& layout : menuLayout()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.caption));
        menu->setObjectName(QString::fromLatin1(layout.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(layout.name));
        for (const auto& [name, caption] : layout.items) {
            QAction* item = menu->addAction(QString::fromUtf8(caption));
            item->setObjectName(QString::fromLatin1(name));
            // The name is captured by value and looked up only when the item is triggered, so an
            // item whose name has no command does nothing.
            const QString action = item->objectName();
            connect(item, &QAction::triggered, this, [this, action] {
                if (const MenuCommand* command = findMenuCommand(action))
                    runCommand(*command);
            });
        }
    }
    // The first menu also lists the open child windows at its end.
    QMenu* clients = menuBar()->findChild<QMenu*>(QStringLiteral("Client"));
    // Rebuilt each time the menu opens, so the list matches the child windows open at that moment.
    connect(clients, &QMenu::aboutToShow, this, [this, clients] { listOpenWindows(clients); });
}

// Entries added by an earlier opening carry the "windowEntry" property; they are removed first so
// the list does not grow with every opening.
void MenuCarpenter::listOpenWindows(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->property("windowEntry").toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    // With no child window open, not even the separator is added.
    if (windows.isEmpty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty("windowEntry", true);
    // Numbering starts at 1 and the & makes the digit the mnemonic: the third window appears as "3
    // " and its title, with the 3 underlined.
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        QAction* entry =
            menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        entry->setProperty("windowEntry", true);
        entry->setCheckable(true);
        // The check mark shows which child window is active.
        entry->setChecked(window == m_area->activeSubWindow());
        // A QPointer, because a child window closed between opening the menu and clicking its
        // entry is deleted on close; the null check then skips it.
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
    }
}

void MenuCarpenter::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("Status_Bar"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(twips(495));
    bar->setAutoFillBackground(true);
    // A light wood strip, so the dark blue values read well on it.
    QPalette palette = bar->palette();
    // The wood picture is painted as the Window brush, which autoFillBackground then paints behind
    // the items.
    palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(Pictures::paintWood(
                                           QSize(1600, twips(495)), 495u, QColor(226, 200, 160)))));
    bar->setPalette(palette);
    // Removes the frame that the style draws around each status-bar item.
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));

    bar->addWidget(statusCaption("LblUser", QStringLiteral("Usuario"), bar));
    bar->addWidget(statusValueLabel("Lbl_Value_User", bar));
    bar->addWidget(statusCaption("LblRoll", QStringLiteral("Perfil"), bar));
    bar->addWidget(statusValueLabel("Lbl_Value_Roll", bar));
    m_hours = statusValueLabel("LblHours", bar);
    // Fills the two value labels at once; the connection below refreshes them whenever the session
    // changes.
    showSessionUser();
    connect(&Session::instance(), &Session::changed, this, &MenuCarpenter::showSessionUser);
    // Permanent widgets sit at the right end of the bar and are not covered by temporary messages.
    bar->addPermanentWidget(m_hours);
    setStatusBar(bar);

    m_clock = new QTimer(bar);
    m_clock->setObjectName(QStringLiteral("Tm_In"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MenuCarpenter::Tm_In_Timer);
    m_clock->start();
    // Called once directly so the clock shows the time at once instead of after the first second.
    Tm_In_Timer();
}

// Finds the value labels by objectName, so it relies on buildStatusBar having added them before
// its first call.
void MenuCarpenter::showSessionUser() {
    const Session::User& user = Session::instance().user();
    findChild<QLabel*>(QStringLiteral("Lbl_Value_User"))->setText(user.nick);
    findChild<QLabel*>(QStringLiteral("Lbl_Value_Roll"))->setText(user.alias);
}

void MenuCarpenter::MDIForm_Load() {
    // The first field of the first configuration record holds the wallpaper path, which
    // WallpaperPath resolves.
    const std::optional<RecordArray> config = C_General_Procedures().Config();
    // Without a configuration the error is reported and the window stays unmaximised, with the
    // common background.
    if (!config) {
        Db::reportUnexpected(9, QStringLiteral("subscript out of range"));
        MDIForm_Resize();
        return;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    const QString path = WallpaperPath::resolved(config->text(0, 0));
    // An empty resolved path clears the picture, so MDIForm_Resize falls back to plain white.
    if (path.isEmpty()) {
        m_picStretch->setPixmap(QPixmap());
        MDIForm_Resize();
        return;
    }
    QPixmap wallpaper;
    // A missing file and an unreadable picture are reported apart, and either one leaves the
    // common background in place.
    if (!QFileInfo::exists(path))
        Db::reportUnexpected(53, QStringLiteral("file not found: %1").arg(path));
    else if (!wallpaper.load(path))
        Db::reportUnexpected(481, QStringLiteral("invalid picture: %1").arg(path));
    else
        m_picStretch->setPixmap(wallpaper);
    // Every path through this method ends here, so the background matches the viewport's current
    // size.
    MDIForm_Resize();
}

void MenuCarpenter::MDIForm_Resize() {
    const QSize inner = m_area->viewport()->size();
    const QPixmap picture = m_picStretch->pixmap();
    // An empty viewport (zero width or height, as before the first layout) or no picture gives a
    // white background.
    if (picture.isNull() || inner.isEmpty()) {
        m_area->setBackground(Qt::white);
        return;
    }
    // The aspect ratio is ignored: a 1600 by 900 picture on a 1200 by 600 viewport is stretched to
    // exactly 1200 by 600.
    m_area->setBackground(picture.scaled(inner, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void MenuCarpenter::Tm_In_Timer() {
    // Built on each tick from the default locale, so a change of the default locale shows on the
    // next second.
    const QLocale locale;
    m_hours->setText(locale.toString(QTime::currentTime(), timeOfDayFormat(locale)));
}

bool MenuCarpenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        MDIForm_Resize();
    // The event is only observed; the base class decides whether it goes on.
    return QMainWindow::eventFilter(watched, event);
}

void MenuCarpenter::closeEvent(QCloseEvent* event) {
    // Each child window gets its own close event; one that ignores it stays in the list.
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        // Any child left open cancels the main window's close, so the program keeps running.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

QWidget* MenuCarpenter::openScreen(const QString& form) const {
    // A closed screen's key stays in m_screens, but its QPointer has become null when the window
    // was deleted on close, so it yields nullptr.
    const QPointer<QMdiSubWindow> window = m_screens.value(form);
    return window ? window->widget() : nullptr;
}

bool MenuCarpenter::openCommand(const QString& action) {
    const MenuCommand* command = findMenuCommand(action);
    if (!command)
        return false;
    runCommand(*command);
    // Reports whether the screen is open after running, so an unknown form name, with no factory
    // in the catalogue, also gives false.
    return openScreen(command->form) != nullptr;
}

void MenuCarpenter::runCommand(const MenuCommand& command) {
    // Commands that share a form, such as creating and changing a client, reuse one child window,
    // which each command reconfigures.
    QPointer<QMdiSubWindow> window = m_screens.value(command.form);
    if (!window) {
        QWidget* form = createScreen(command.form);
        // A form name the catalogue cannot build opens nothing and reports nothing.
        if (!form)
            return;
        window = m_area->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint);
        // Closing destroys the window and its form, nulling the QPointer kept in m_screens, so the
        // next command builds a fresh form.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(command.form + QStringLiteral("_Window"));
        window->resize(window->sizeHint());
        m_screens.insert(command.form, window);
    }
    QWidget* form = window->widget();

    const QSize inner = m_area->viewport()->size();
    // Centred in the viewport: a 400 by 300 window in a 1000 by 600 viewport goes to (300, 150); a
    // window larger than the viewport is held at 0 so its title bar stays reachable.
    window->move(std::max(0, (inner.width() - window->width()) / 2),
                 std::max(0, (inner.height() - window->height()) / 2));
    window->setWindowTitle(command.caption);
    // The window is shown between the command's before and after settings, so the after settings
    // act on a shown screen.
    applyCommand(form, command, [&window] { window->show(); });
    window->raise();
    m_area->setActiveSubWindow(window);
    focusFirstField(form);
}

void MenuCarpenter::applyCommand(QWidget* form, const MenuCommand& command,
                                 const std::function<void()>& shown) {
    // A setting the screen cannot take would leave it in the wrong mode without a word.
    const QStringList missing = missingTargets(form, command);
    if (!missing.isEmpty())
        qCritical("command %s: screen %s lacks %s", qPrintable(command.action),
                  qPrintable(command.form), qPrintable(missing.join(QStringLiteral(", "))));
    // The form gets the caption too, so a form shown on its own without runCommand is titled as
    // well.
    form->setWindowTitle(command.caption);
    for (const ScreenSetting& setting : command.before)
        applySetting(form, setting);
    if (shown)
        shown();
    for (const ScreenSetting& setting : command.after)
        applySetting(form, setting);
}
