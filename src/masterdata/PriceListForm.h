#pragma once

#include <QWidget>
#include <optional>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UnsavedWork;

// The two price-list screens in one implementation: List_Price creates entries and lists
// those created while it is open, List_PriceEdit fetches one provider's entry and changes
// its description and price. What differs between them is the Kind they are built with.
class PriceListForm : public QWidget {
    Q_OBJECT
public:
    struct Kind {
        const char* formName;
        bool edits;                 // List_PriceEdit: the description list, "BUSCAR" and the change
        int width;                  // twips
        int openHeight;             // twips, without the grid
        int gridHeight;             // twips, with the grid shown
        const char* caption;        // BtnCreate's caption until the menu sets it
        const char* validationText; // the message strip's text when a field is missing
    };

protected:
    PriceListForm(const Kind& kind, QWidget* parent);

private:
    void build();
    void Form_Load();
    void CbnImputs_GotFocus();
    void CbnImputs_LostFocus();
    void CbnMeasure_GotFocus();
    void CbnMeasure_LostFocus();
    void BtnSearch_Click();
    void BtnCreate_Click();
    void BtnExit_Click();
    int ValidateCampos(int verificar);
    void Insert();
    void InsertGrid();
    void Update();
    void clear();

    void refuse(const QString& text);
    qint64 providerId() const;
    qint64 measureId() const;
    qint64 materialPosition() const;

    const Kind m_kind;
    QComboBox* m_provider = nullptr;
    QComboBox* m_inputs = nullptr;
    QComboBox* m_measure = nullptr;
    QComboBox* m_description = nullptr; // List_PriceEdit only
    QLineEdit* m_txtDescription = nullptr;
    QLineEdit* m_txtValues = nullptr;
    QLabel* m_markProvider = nullptr;
    QLabel* m_markInput = nullptr;
    QLabel* m_markMeasure = nullptr;
    QLabel* m_markNewDescription = nullptr; // List_PriceEdit only
    QLabel* m_markDescription = nullptr;
    QLabel* m_markValue = nullptr;
    QLabel* m_help = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_create = nullptr;
    FlexGrid* m_grid = nullptr;
    UnsavedWork* m_unsaved = nullptr;

    // The entry the last successful "BUSCAR" fetched (its Suppliers_List_Prices.Id).
    QString G_Id_Provider;

    // What the material's and the measure's lists were last filled for during the current
    // visit of the list before them, so that choosing with the keyboard and then leaving
    // does not fill them twice.
    std::optional<qint64> m_measuresFor;
    std::optional<QString> m_entriesFor;
};
