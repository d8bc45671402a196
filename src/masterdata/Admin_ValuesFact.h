#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class UnsavedWork;

// The billing values screen: shows the IVA percentage, the labour factor and the profit
// factor, and stores them again with "ACTUALIZAR".
class Admin_ValuesFact : public QWidget {
    Q_OBJECT
public:
    explicit Admin_ValuesFact(QWidget* parent = nullptr);

    // What the message strip says after a save that went through, and after one that failed.
    static const QString kSaved;
    static const QString kNotSaved;
    // What it says when a value is no number the pricing can read exactly.
    static const QString kNotANumber;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void TxtValIVA_GotFocus();
    void TxtValLabor_GotFocus();
    void TxtValWinner_GotFocus();
    void BtnCreate_Click();
    void BtnExit_Click();

    QLineEdit* m_iva = nullptr;
    QLineEdit* m_labor = nullptr;
    QLineEdit* m_winner = nullptr;
    QLabel* m_help = nullptr;
    UnsavedWork* m_unsaved = nullptr;
};
