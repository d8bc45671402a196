#pragma once

#include "WorkshopDetails.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class UnsavedWork;

// "Datos del Taller": the workshop's own details that head its documents (name, NIT, address,
// city, phone, e-mail, tax regime, payment terms) and its logo, a PNG or JPEG picture kept in
// the program folder. "ACTUALIZAR" stores them; the next document prints them.
class Admin_Workshop : public QWidget {
    Q_OBJECT
public:
    explicit Admin_Workshop(QWidget* parent = nullptr);

    static const QString kSaved;
    static const QString kNotSaved;
    static const QString kBadEmail;

    // Asks the user for a picture file; the screen's "EXAMINAR" calls it. Tests put their own
    // in its place so that no real file dialog opens. Returns the file, or empty when none.
    using LogoChooser = std::function<QString(QWidget* parent)>;
    static LogoChooser setLogoChooser(LogoChooser chooser);

private:
    void Form_Load();
    void BtnLogo_Click();
    void BtnCreate_Click();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_nit = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_taxRegime = nullptr;
    QLineEdit* m_paymentTerms = nullptr;
    QLineEdit* m_logo = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_help = nullptr;
    UnsavedWork* m_unsaved = nullptr;
    WorkshopDetails m_stored;
};
