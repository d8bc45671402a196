#pragma once

#include <QWidget>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UnsavedWork;

// Creates users ("CREAR USUARIO") and changes the user a search found ("MODIFICAR USUARIO");
// the public value Mode ("create" or "modify"), set by the menu, is the mode. Users are never
// deleted. A stored password is never shown: in the change mode two empty password boxes keep
// it.
class Admin_Users : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Mode READ modeName WRITE setMode)
public:
    explicit Admin_Users(QWidget* parent = nullptr);

    enum class Action { None, Create, Change };
    Action mode() const { return m_mode; }
    QString modeName() const;
    // An unknown name leaves the screen without a mode: its action button then does nothing.
    void setMode(const QString& name);

    static const QString kCreateCaption; // "CREAR USUARIO"
    static const QString kChangeCaption; // "MODIFICAR USUARIO"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void OpName_Click();
    void OpNick_Click();
    void BtnSearch_Click();
    void CbnRoll_LostFocus();
    void TxtPassword2_LostFocus();
    void BtnCreate_Click();
    void BtnExit_Click();
    int ValidateCampos(int validar);
    void Insert();
    void Update();

    void arrange();
    void fillSearchList(const QString& mode, int widthTwips);
    void refuse(const QString& text);
    void succeed(const QString& text);

    Action m_mode = Action::None;
    QWidget* m_searchStrip = nullptr;
    QWidget* m_body = nullptr;
    QAbstractButton* m_byNick = nullptr;
    QAbstractButton* m_byName = nullptr;
    QComboBox* m_search = nullptr;
    QLabel* m_markSearch = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_nick = nullptr;
    QComboBox* m_roll = nullptr;
    QLineEdit* m_document = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_password2 = nullptr;
    QLabel* m_markName = nullptr;
    QLabel* m_markNick = nullptr;
    QLabel* m_markRoll = nullptr;
    QLabel* m_markDocument = nullptr;
    QLabel* m_markPhone = nullptr;
    QLabel* m_markPassword = nullptr;
    QLabel* m_markPassword2 = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_help = nullptr;
    UnsavedWork* m_unsaved = nullptr;

    // The role a change stores.
    qint64 G_IdRolls = 0;
    // Users.Id of the user the last successful search loaded; a change acts on that user.
    std::optional<qint64> m_foundUser;
};
