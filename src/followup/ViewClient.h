#pragma once

#include <QVector>
#include <QWidget>

class FlexGrid;
class QLabel;

// Every client, and for the one clicked its whole history side by side: minimum sales,
// quotations and invoiced projects, the states in colour. Reads only.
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
    };

    void build();
    void Form_Load();
    // Fills the given rows of the clients grid.
    void readClients(const QVector<int>& rows);
    void GridList_Click(int row);
    void BtnExit_Click();
    void showHistory(History& history, qint64 clientId);

    FlexGrid* m_clients = nullptr;
    QLabel* m_help = nullptr;
    QWidget* m_description = nullptr;
    QLabel* m_heading = nullptr;
    QVector<History> m_histories;

    // The Client.Id of every row of the clients grid, row 1 first.
    QVector<qint64> m_clientIds;
};
