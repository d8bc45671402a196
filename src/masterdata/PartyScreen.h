#pragma once

#include "PartyRecords.h"
#include "RecordArray.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class FlexGrid;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class UnsavedWork;

// What makes the client screen and the provider screen differ: texts, sizes and the record
// operations. Everything else is the one PartyScreen below.
struct PartyScreenSetup {
    QString formName; // the form's class name, also its objectName
    QString table;    // the table the generic lookups read: "Client" or "Provider"

    int widthTwips = 0;
    int loadHeightTwips = 0; // the grid out of sight
    int gridHeightTwips = 0; // after the first create, grid shown
    QColor backColour;       // behind the background picture

    QString gridFirstHeader; // "Cliente" or "Proveedor"

    // BtnCreate's captions, which say the mode.
    QString createCaption;
    QString modifyCaption;
    QString deleteCaption;

    QString missingFields;   // the action button with a required field missing
    QString searchNotChosen; // "BUSCAR" with no choice made
    QString duplicatePrefix; // + name + kDuplicateSuffix
    QString created;
    QString modified;
    QString deleted;

    std::function<std::optional<RecordArray>(const QString& op_Search, const QString& value)>
        search;
    std::function<bool(const QString& document)> documentTaken;
    std::function<QString(const PartyRecords::Fields&)> add;
    std::function<QString(qint64 id, const PartyRecords::Fields&)> update;
    std::function<QString(qint64 id)> remove;
};

// The maintenance screen of clients and of providers. Whoever opens it sets it up through its
// children (by objectName): the search bar FrmClient shown or hidden, the data panel FrmBody,
// BtnCreate's caption and a click on Opdoc; and its mode through the public value Mode
// ("create", "modify" or "delete"), decided there once.
class PartyScreen : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Mode READ modeName WRITE setMode)
public:
    enum class Action { None, Create, Modify, Delete };
    Action mode() const { return m_mode; }
    QString modeName() const;
    // An unknown name leaves the screen without a mode: its action button then does nothing.
    void setMode(const QString& name);

    static const QString kDuplicateSuffix;
    static const QString kNotCreated;
    static const QString kNotModified;
    static const QString kNotDeleted;

    // The identifier of the record the last "BUSCAR" loaded; 0 when none is loaded.
    qint64 loadedId() const { return m_loadedId; }

protected:
    explicit PartyScreen(PartyScreenSetup setup, QWidget* parent = nullptr);

    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSearchBar();
    void buildBody();
    void buildFooter();

    void Form_Load();
    void Opdoc_Click();
    void OpName_Click();
    void loadSearchList(bool byName);
    void BtnSearch_Click();
    void BtnCreate_Click();
    int ValidateCampos(int verificar);
    void Insert();
    void Update();
    void Delete();
    void InsertGrid();
    void clear();
    void block();
    void BtnExit_Click();

    void showStatus(const QString& text, bool success);
    PartyRecords::Fields typedFields() const;

    const PartyScreenSetup m_setup;

    QWidget* m_searchBar = nullptr; // FrmClient
    QAbstractButton* m_byDocument = nullptr;
    QAbstractButton* m_byName = nullptr;
    QComboBox* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    QLabel* m_chooseMark = nullptr; // LblEditCrud

    QWidget* m_body = nullptr; // FrmBody
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_document = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_observations = nullptr;
    QLabel* m_nameMark = nullptr;
    QLabel* m_documentMark = nullptr;
    QLabel* m_phoneMark = nullptr;
    QLabel* m_emailMark = nullptr;

    QLabel* m_status = nullptr; // LblhelpGeneral
    QPushButton* m_action = nullptr;
    QPushButton* m_exit = nullptr;
    FlexGrid* m_grid = nullptr;
    UnsavedWork* m_unsaved = nullptr;

    QString G_IdDocument;
    qint64 m_loadedId = 0;
    Action m_mode = Action::None;
};
