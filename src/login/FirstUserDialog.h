#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Asked once, when the database holds no user yet: the first user gets every menu.
class FirstUserDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstUserDialog(QWidget* parent = nullptr);

private:
    void BtnCreate_Click();
    QLineEdit* addField(const char* name, const QString& label, bool secret);

    QLabel* m_message = nullptr;
    QList<QLineEdit*> m_fields;
};
