#pragma once

#include "TextLimits.h"

#include <QDate>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ClientSearchBar;
class UnsavedWork;

// The minimum sale: a small direct sale to a known client for one lump amount, with a free
// description. "BUSCAR" loads the client and proposes the sale's number; "VENTA" stores the
// sale, closed from the start, with its one placeholder line, and the screen closes itself
// a second later.
class Sale_Easy : public QWidget {
    Q_OBJECT
    // The project kind; the main window sets it after showing the screen.
    Q_PROPERTY(QString GType_operation MEMBER GType_operation)
public:
    explicit Sale_Easy(QWidget* parent = nullptr);

    // How long the sale's description may be; its amount is held to Amounts::kLimit.
    static constexpr int kMaxDescription = TextLimits::kNote;

    // This screen stores minimum sales only, whoever opens it.
    QString GType_operation = QStringLiteral("Venta");

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildHeadings();
    void buildDescription();
    void buildValue();
    void buildFooter();

    void Form_Load();
    void BtnSearch_Click();
    void TxtValue_Change();
    void BtnCreate_Click();
    int ValidateCampos(int verificar);
    // The client list still shows "Seleccione...".
    bool nothingChosen() const;
    void G_Venta();
    void TimerEnd_Timer();
    void BtnExit_Click();

    void refuse(const QString& text);

    ClientSearchBar* m_clientSearch = nullptr; // FrmClient
    QPushButton* m_createClient = nullptr;
    QLabel* m_clientHeading = nullptr;     // LbltittleInfo
    QWidget* m_descriptionFrame = nullptr; // FrmDescription
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_titleNumber = nullptr; // Lbltitle_in
    QLabel* m_number = nullptr;      // LblNumber
    QWidget* m_valueFrame = nullptr; // FrmValue
    QLineEdit* m_value = nullptr;
    QLabel* m_valueView = nullptr;
    QTimer* m_timerEnd = nullptr;
    QLabel* m_status = nullptr; // LblhelpGeneral
    QLabel* m_date = nullptr;   // LblValue_Date
    QPushButton* m_create = nullptr;
    QPushButton* m_exit = nullptr;
    UnsavedWork* m_unsaved = nullptr;

    // The client the last successful "BUSCAR" loaded: the sale is stored for this client
    // whatever the list shows by the time "VENTA" is pressed. 0 before any such search.
    qint64 m_clientId = 0;
    // The day the screen was opened: the sale's date.
    QDate m_openDate;
    // Ticks of the closing timer since the save.
    int tiempo = 0;
};
