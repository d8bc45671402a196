#pragma once

#include "C_Payments.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// What the clients owe ("Cartera"): every invoice with an amount due, grouped by client, with
// its total, deposit, payments, amount due and age, a total per client and one for all. An
// invoice chosen in the list shows its payments; "REGISTRAR PAGO" stores a payment with its
// receipt, "ANULAR PAGO" the counter-entry of the payment chosen, and "ESTADO DE CUENTA"
// writes the chosen client's statement. The role "CON" may look but not register.
class ViewCartera : public QWidget {
    Q_OBJECT
public:
    explicit ViewCartera(QWidget* parent = nullptr);

    static const QString kChooseInvoice;
    static const QString kChooseClient;
    static const QString kChoosePayment;
    static const QString kBadAmount;
    static const QString kReasonNeeded;
    static const QString kLookOnly;
    static const QString kNothingDue;
    static const QString kNoInvoiceYet;

    // Writes the client's statement and says where, or why not, in a box.
    static void writeStatementOf(qint64 clientId);

    // The grid's columns.
    enum Column { Client, Number, Date, Total, Deposit, Paid, Due, Age, Action, Columns };

private:
    // One grid row: an invoice, a client's total, or the total of every client.
    struct Row {
        enum Kind { Invoice, ClientTotal, AllTotal };
        Kind kind = Invoice;
        qint64 clientId = 0;
        QString client;
        qint64 projectId = 0;
        qint64 number = 0;
        QString date;
        qint64 total = 0;
        qint64 deposit = 0;
        qint64 paid = 0;
        qint64 due = 0;
        int age = 0;
    };
    // One client's rows: its invoices that owe something, then its total, read together the
    // first time one of them is needed.
    struct Block {
        qint64 clientId = 0;
        int firstRow = 0; // the grid row of its first invoice
        int invoices = 0;
        bool read = false;
        QVector<Row> rows; // the invoices, then the client's total
    };

    void build();
    void buildPayments(QWidget* panel, int width);
    void fillList();
    void readRows(const QVector<int>& rows);
    // Reads the rows of the blocks not read yet (indexes into m_blocks).
    void readBlocks(const QVector<int>& blocks);
    // The block that holds grid row `row`, -1 for the total of all.
    int blockAt(int row) const;
    // Grid row `row`, once read; nullptr before.
    const Row* rowAt(int row) const;
    // The payments panel before an invoice is chosen: a line saying to choose one, and no
    // payment to register or cancel.
    void showNoInvoice();
    // The payments grid with its headers alone.
    void emptyPayments();
    void paintRow(int row);
    void GridCartera_Click(int row);
    void showInvoice();
    void BtnPay_Click();
    void BtnAnnul_Click();
    void BtnStatement_Click();
    // After a payment or counter-entry was stored: its receipt, the list and the invoice read
    // again, and the strip says so (`what`: "Pago registrado").
    void afterStored(const C_Payments::Registered& registered, const QString& what);
    bool mayRegister() const;
    // The payment's entry fields and buttons.
    QVector<QWidget*> entries() const;
    // The sums of C_Payments::DueTotals' row `r` into a total row.
    static void takeSums(Row& row, const RecordArray& totals, qint64 r);

    FlexGrid* m_list = nullptr;
    QVector<QLabel*> m_ageTotals;
    QLabel* m_total = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_invoice = nullptr;
    QLabel* m_due = nullptr;
    FlexGrid* m_payments = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_amount = nullptr;
    QComboBox* m_method = nullptr;
    QLineEdit* m_reference = nullptr;
    QPushButton* m_pay = nullptr;
    QPushButton* m_annul = nullptr;
    QLabel* m_help = nullptr;

    QVector<Block> m_blocks; // in the list's order
    Row m_all;               // the last grid row: the total of every client
    int m_allRow = 1;
    QDate m_today;
    // The invoice chosen (its Project.Id, number and client), 0 before the first.
    qint64 m_projectId = 0;
    qint64 m_number = 0;
    qint64 m_clientId = 0;
    QString m_clientName;
    qint64 m_chosenDue = 0;
    // The Payment.Id of every row of the payments grid, and whether each may be cancelled.
    QVector<qint64> m_paymentIds;
    QVector<bool> m_annullable;
    int m_chosenPayment = 0; // its grid row, 0 while none is chosen
};
