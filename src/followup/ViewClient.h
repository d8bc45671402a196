#pragma once

#include "ProjectActions.h"

#include <QVector>
#include <QWidget>

class FlexGrid;
class QLabel;
class QPushButton;

// Every client, and for the one clicked its whole history side by side: minimum sales,
// quotations and invoiced projects with their numbers, the states in colour. A quotation or
// invoice chosen in its list has its documents written again ("DOCUMENTOS"), printed
// ("IMPRIMIR") or opened ("ABRIR"); the screen changes nothing in the database.
class ViewClient : public QWidget {
    Q_OBJECT
public:
    explicit ViewClient(QWidget* parent = nullptr);

    static const QString kEmptyDatabase;

private:
    // One of the three histories: its grid, the strip shown instead when it is empty, and
    // what it lists.
    struct History {
        FlexGrid* grid = nullptr;
        QLabel* strip = nullptr;
        QString kind;
        QString emptyText;
        bool withState = false;
        // The quotations and invoices: their document buttons, which act on the project
        // chosen in the grid, and the projects listed, row 1 first.
        bool withDocuments = false;
        Documents::DocumentKind document = Documents::DocumentKind::Invoice;
        QVector<QPushButton*> buttons;
        QVector<ProjectActions::Listed> listed;
    };

    void build();
    void Form_Load();
    // Fills the given rows of the clients grid.
    void readClients(const QVector<int>& rows);
    void GridList_Click(int row);
    void BtnExit_Click();
    void showHistory(History& history, qint64 clientId);
    // "DOCUMENTOS", "IMPRIMIR" and "ABRIR" right-aligned at `right` over the grid of history
    // `which`, named "BtnDocuments", "BtnPrint" and "BtnOpen" followed by `suffix`; the grid's
    // rows are chosen one at a time.
    void addDocumentButtons(int which, const QString& suffix, int right);
    // "FACTURAR COTIZACIÓN" and "RECOTIZAR" in a row under the quotations' grid (it gives up
    // the row's height), acting on the quotation chosen in it.
    void addQuotationButtons(int which, int left, int width, int height);
    // The project chosen in the history's grid; none while no row is chosen.
    std::optional<ProjectActions::Listed> chosen(const History& history) const;
    // The buttons act only while a project is chosen.
    void enableDocumentButtons(const History& history);

    FlexGrid* m_clients = nullptr;
    QLabel* m_help = nullptr;
    QWidget* m_description = nullptr;
    QLabel* m_heading = nullptr;
    QVector<History> m_histories;

    // The client whose history is shown (for "RECOTIZAR" and "ESTADO DE CUENTA"); 0 while none.
    qint64 m_shownClient = 0;
    // The Client.Id of every row of the clients grid, row 1 first.
    QVector<qint64> m_clientIds;
};
