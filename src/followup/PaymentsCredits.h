#pragma once

#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class UnsavedWork;

// The reconciliation of an open invoice: its lines are checked one by one against the
// providers' invoices (invoice number and real value), the differences add up, and
// "FINALIZAR PROYECTO" stores every line's reconciliation and closes the invoice.
class PaymentsCredits : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsCredits(QWidget* parent = nullptr);

    static const QString kFillRed;
    static const QString kChooseLine;
    static const QString kMissingLines;
    static const QString kFinished;
    static const QString kNotFinished;
    // The refusal of a real value that is not a whole amount within the limit.
    static QString realLimitText();

private:
    // What "INGRESAR" entered for one line of the invoice.
    struct Entry {
        QString NumberProviderFact;
        qint64 real = 0;
        qint64 difference = 0;
    };
    // One line of the chosen invoice, in the order the grid shows them.
    struct Line {
        qint64 invoiced = 0;
        std::optional<Entry> entry;
    };

    void build();
    void buildHeader(QWidget* frame, int width);
    void buildEntry(QWidget* frame, int width);
    void Form_Load();
    void fillProjects(bool warnWhenNone);
    void GridList_Project_Click(int row);
    void GridList_Detail_Click(int row);
    void BtnIn_Click();
    void BtnCreate_Click();
    void BtnExit_Click();

    void fillLines();
    void showTotals();
    void clearEntryBoxes();
    std::optional<qint64> realValue();

    FlexGrid* m_projects = nullptr;
    QWidget* m_description = nullptr;
    QLabel* m_client = nullptr;
    QLabel* m_number = nullptr;
    QPlainTextEdit* m_descripProject = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_balance = nullptr;
    FlexGrid* m_lines = nullptr;
    QLabel* m_material = nullptr;
    QLabel* m_invoiced = nullptr;
    QLineEdit* m_real = nullptr;
    QLineEdit* m_factPro = nullptr;
    QPushButton* m_in = nullptr;
    QPushButton* m_create = nullptr;
    QLabel* m_totalInvoiced = nullptr;
    QLabel* m_totalBought = nullptr;
    QLabel* m_totalDifference = nullptr;
    QLabel* m_help = nullptr;
    UnsavedWork* m_unsaved = nullptr;

    // The invoice chosen last (0 before the first, and again once it is closed), its lines
    // with what has been entered for each, and the grid row of the line chosen last (0 until a
    // line is chosen, and again after each "INGRESAR").
    qint64 G_IdProject = 0;
    QVector<Line> m_lineEntries;
    int G_PosDetail = 0;
    // The Project.Id of every row of the open invoices, row 1 first.
    QVector<qint64> m_projectIds;
};
