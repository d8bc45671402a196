#pragma once

#include "ScreenHost.h"
#include <QHash>

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
struct MenuCommand;

// The main window: every screen opens inside it as a child window, over the configured
// wallpaper, with the logged-in user, the role and a clock in the status bar.
class MenuCarpenter : public QMainWindow, public ScreenHost {
    Q_OBJECT
public:
    explicit MenuCarpenter(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_area; }
    // The form of an open screen, or nullptr.
    QWidget* openScreen(const QString& form) const;
    // Runs a menu command as its menu item would.
    void runCommand(const MenuCommand& command);
    // Runs the menu command whose item has this objectName (tests run menu commands by name
    // through here); false when there is none or its screen cannot be opened.
    bool openCommand(const QString& action) override;
    // The settings a command makes on its screen, before and after the show; `shown` runs in
    // between. The one place they are applied, also for a form shown on its own.
    static void applyCommand(QWidget* form, const MenuCommand& command,
                             const std::function<void()>& shown = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the main window closes every screen first; a screen that keeps what was typed in
    // it keeps the program open.
    void closeEvent(QCloseEvent* event) override;

private:
    void MDIForm_Load();
    void MDIForm_Resize();
    void Tm_In_Timer();
    // The status bar only shows the session's user.
    void showSessionUser();
    void buildMenus();
    void buildStatusBar();
    void listOpenWindows(QMenu* menu);

    QMdiArea* m_area = nullptr;
    QLabel* m_picStretch = nullptr; // holds the wallpaper to be stretched; never shown
    QLabel* m_hours = nullptr;
    QTimer* m_clock = nullptr;
    QHash<QString, QPointer<QMdiSubWindow>> m_screens;
};
