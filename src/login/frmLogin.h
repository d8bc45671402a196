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

    int ValidateCampos() const;
    void Desabilita_Admin();
    void Desabilita_Oper();
    void Desabilita_Consul();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void setMenu(const char* name, bool visible, bool enabled);
    // Hides or shows one menu item; a hidden item cannot run its command.
    void setItem(const char* name, bool visible);

    QComboBox* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    bool m_selectAfterClick = false;
    QPointer<MenuCarpenter> m_main;
};
