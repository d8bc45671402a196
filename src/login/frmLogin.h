#pragma once

#include <QDialog>
#include <QPointer>

#include "MenuCarpenter.h"
class QComboBox;
class QLineEdit;

// The first window: pick or type a nick, type the password, and the main window opens with
// the menus the user's role allows.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    bool LoginSucceeded = false;

    // The main window once a login succeeded.
    MenuCarpenter* mainWindow() const { return m_main; }
    // Whether this start's quotation expiry has run (it follows the first paint).
    bool quotationsExpired() const { return m_expiryDone; }

    int ValidateCampos() const;
    void Desabilita_Admin();
    void Desabilita_Oper();
    void Desabilita_Consul();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void expireQuotations();
    void cmdOK_Click();
    void cmdCancel_Click();
    void setMenu(const char* name, bool visible, bool enabled);
    // Hides or shows one menu item; a hidden item cannot run its command.
    void setItem(const char* name, bool visible);

    QComboBox* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    bool m_selectAfterClick = false;
    bool m_expiryQueued = false;
    bool m_expiryDone = false;
    // How long the expiry waits for a database that another counter holds.
    static constexpr int kExpiryWaitMilliseconds = 1000;
    QPointer<MenuCarpenter> m_main;
};
