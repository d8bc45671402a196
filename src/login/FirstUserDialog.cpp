/*
 * Registers the program's first user with the role InstallationData::kEveryMenuRoleId. A loop
 * builds six line edits, and each is kept in m_fields. CREAR USUARIO finds them again by object
 * name, checks that every field is filled and that both passwords match, and writes the user
 * through C_Users::Add_User. The dialog closes with accept only when the database answers Db::kOk,
 * and SALIR rejects it. After a refusal the dialog stays open, with the message shown in pale red.
 */
#include "FirstUserDialog.h"

#include "C_Users.h"
#include "Database.h"
#include "FieldChecks.h"
#include "InstallationData.h"
#include "Pictures.h"
#include "TextLimits.h"
#include "Twips.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FirstUserDialog::FirstUserDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FirstUserDialog"));
    setWindowTitle(QStringLiteral("Primer usuario"));
    // White labels with no background, so the text can be read over the picture that
    // Pictures::applyBackground paints.
    setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Bienvenido. Registre el primer usuario del programa;"
                                            " tendrá acceso a todos los menús."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Both password rows share one label; the second row is for typing the password again. Each
    // name starting with TxtPassword gets hidden text.
    const QVector<QPair<const char*, QString>> fields{
        {"TxtName", QStringLiteral("Nombre")},
        {"TxtDocument", QStringLiteral("N° Documento")},
        {"TxtNick", QStringLiteral("Alias")},
        {"TxtPhone", QStringLiteral("Telefono")},
        {"TxtPassword", QStringLiteral("Contraseña")},
        {"TxtPassword2", QStringLiteral("Contraseña")},
    };
    for (const auto& [name, label] : fields)
        form->addRow(label, addField(name, label, QByteArray(name).startsWith("TxtPassword")));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LblhelpGeneral"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    auto* create = new QPushButton(QStringLiteral("CREAR USUARIO"), this);
    create->setObjectName(QStringLiteral("BtnCreate"));
    create->setDefault(true);
    auto* exit = new QPushButton(QStringLiteral("SALIR"), this);
    exit->setObjectName(QStringLiteral("BtnExit"));
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(create, &QPushButton::clicked, this, &FirstUserDialog::BtnCreate_Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    // Only the width is fixed; the layout decides the height.
    setFixedWidth(twips(6500));
    Pictures::applyBackground(this);
}

QLineEdit* FirstUserDialog::addField(const char* name, const QString& label, bool secret) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(label);
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    const QByteArray kind(name);
    // The name and both passwords take TextLimits::kLine characters; document, alias and phone
    // take kCode.
    Fields::limitText(field, kind == "TxtName" || secret ? TextLimits::kLine : TextLimits::kCode);
    // m_fields keeps the form's order, so the emptiness check below puts the focus on the topmost
    // empty field.
    m_fields << field;
    return field;
}

void FirstUserDialog::BtnCreate_Click() {
    auto text = [this](const char* name) {
        // Looks the field up by the object name addField gave it.
        return findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    };
    auto refuse = [this](const QString& message) {
        m_message->setText(message);
        m_message->setStyleSheet(QStringLiteral("color: rgb(255, 200, 200);"));
    };
    for (QLineEdit* field : m_fields) {
        // A field holding only spaces counts as empty.
        if (field->text().trimmed().isEmpty()) {
            refuse(QStringLiteral("Todos los campos son obligatorios."));
            field->setFocus();
            return;
        }
    }
    if (text("TxtPassword") != text("TxtPassword2")) {
        refuse(QStringLiteral("La contraseña no coinside!!"));
        return;
    }
    // Every value except the password is upper-cased; the password is passed as typed, and
    // TxtPassword2 equals TxtPassword at this point.
    const QString result =
        C_Users().Add_User(InstallationData::kEveryMenuRoleId, text("TxtName").toUpper(),
                           text("TxtDocument").toUpper(), text("TxtNick").toUpper(),
                           text("TxtPhone").toUpper(), text("TxtPassword2"));
    if (result != Db::kOk) {
        refuse(QStringLiteral("No guardo revisar insercion a la BD!"));
        return;
    }
    accept();
}
