#pragma once

#include "InvoiceDraft.h"

#include <QDate>
#include <QVector>
#include <QWidget>
#include <optional>

class ClientSearchBar;
class FlexGrid;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class UnsavedWork;

// The quotation and invoice screen: the clerk loads a client, describes the job, adds
// materials from the providers' price list with a quantity each and watches the price build
// up, then stores the quotation or the invoice and writes its documents. The main window sets
// the kind through the public value GType_operation ("Factura" or "Cotización") and the
// captions through the controls. What the screen prepares lives in one InvoiceDraft; the
// controls only show it.
class InvoiceAndQuotation : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GType_operation READ GType_operation WRITE setGType_operation)
public:
    explicit InvoiceAndQuotation(QWidget* parent = nullptr);

    QString GType_operation() const { return m_draft.kind; }
    void setGType_operation(const QString& kind);

    // In invoice mode, loads the stored quotation (its own Project.Id) to be invoiced: its
    // client, description, days and lines, totalled with today's billing values. Refused with a
    // message (false) for a quotation already invoiced, one no longer stored, or when the clerk
    // keeps the lines already on the screen.
    bool loadQuotation(qint64 quotationId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildClientBlock();
    void buildDescription();
    void buildCapture();
    void buildOperative();

    void Form_Load();
    void BtnSearch_Click();
    void BtnCreateClient_Click();
    void CbnImputs_GotFocus();
    void CbnImputs_LostFocus();
    void CbnMeasure_LostFocus();
    void GridList_Input_Click(int row);
    void GridList_Operative_Click(int row);
    // Prices the lines given with the billing values and the IVA choice of this moment; the
    // draft takes them only when every amount stays within the limit.
    bool Sum_Values(const QVector<InvoiceLine>& lines);
    void TxtCast_Change();
    void TxtDaysEnd_Change();
    int ValidateCampos(int verificar);
    void block();
    void BtnCreate_Click();
    void G_Factura();
    void G_Cotizacion();
    void TimerEnd_Timer();
    void BtnPrint_Click();
    void BtnExit_Click();
    void BtnLoadQuotation_Click();
    void BtnTodayPrices_Click();
    // A click on a line's quantity with a new quantity typed changes it.
    bool changeQuantity(int row);
    // The lines grid anew from the draft: deleted lines stay as empty rows, and a line whose
    // price-list entry is gone shows in red.
    void showLines();
    void showClient(const SaleClient& client);

    void showTotals();
    void showBalance();
    QString depositAboveTotal() const;
    std::optional<C_Project::Saved> storeDraft();
    void finish();
    void refuse(const QString& text);
    void succeed(const QString& text);
    void tooLarge();
    std::optional<qint64> validDays() const;

    // One entry of the price list shown in GridList_Input.
    struct PriceEntry {
        QString description;
        QString measure;
        std::optional<qint64> price; // none for a price that is no whole number
        qint64 id = 0;               // Suppliers_List_Prices.Id
    };

    InvoiceDraft m_draft;
    QVector<PriceEntry> m_entries;
    // What the measure list and the price grid were last filled for, so that one choice
    // (Enter, then leaving the list) fills them once.
    std::optional<qint64> m_measuresFor;
    std::optional<QPair<qint64, qint64>> m_entriesFor;
    bool m_depositTyped = false;
    bool m_depositAboveTotal = false;
    // Set once the draft is stored: its lines are no longer work to lose.
    bool m_stored = false;
    int tiempo = 0;
    UnsavedWork* m_unsaved = nullptr;

    ClientSearchBar* m_bar = nullptr;
    QPushButton* m_createClient = nullptr;
    QPushButton* m_exit = nullptr;
    QLabel* m_info = nullptr;         // LbltittleInfo
    QLabel* m_descripTitle = nullptr; // Lbltittledescrip
    QLabel* m_captureTitle = nullptr; // LblTittleCapture

    QWidget* m_body = nullptr; // FrmBody
    QLineEdit* m_document = nullptr;
    QLineEdit* m_typeDocument = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_observations = nullptr;

    QWidget* m_description = nullptr; // FrmDescription
    QPlainTextEdit* m_descripProject = nullptr;
    QLabel* m_number = nullptr; // LblNumber

    QWidget* m_capture = nullptr; // FrmCapture
    QComboBox* m_inputs = nullptr;
    QComboBox* m_measure = nullptr;
    QLineEdit* m_quantity = nullptr;
    FlexGrid* m_inputGrid = nullptr;
    QPushButton* m_ivaYes = nullptr;
    QPushButton* m_ivaNo = nullptr;

    QWidget* m_operative = nullptr; // FrmOperative
    FlexGrid* m_lineGrid = nullptr;
    QLabel* m_neto = nullptr;
    QLabel* m_labor = nullptr;
    QLabel* m_winner = nullptr;
    QLabel* m_subtotal = nullptr;
    QLabel* m_iva = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_date = nullptr;
    QLineEdit* m_days = nullptr;
    QCalendarWidget* m_delivery = nullptr; // DPSale
    QWidget* m_payments = nullptr;         // frmPagos
    QLabel* m_suggested = nullptr;
    QLineEdit* m_deposit = nullptr;
    QLabel* m_balance = nullptr;

    // The invoice made from a quotation: its number, loaded by "CARGAR", and its lines priced
    // again by "PRECIOS DE HOY"; shown in invoice mode only.
    QLabel* m_quotationCaption = nullptr;
    QLineEdit* m_quotation = nullptr;
    QPushButton* m_loadQuotation = nullptr;
    QPushButton* m_todayPrices = nullptr;

    QLabel* m_help = nullptr; // LblhelpGeneral
    QPushButton* m_create = nullptr;
    QPushButton* m_print = nullptr; // offered once the project is stored
    qint64 m_storedNumber = 0;
    QTimer* m_timer = nullptr; // TimerEnd
};
