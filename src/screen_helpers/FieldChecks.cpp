#include "FieldChecks.h"

#include "Amounts.h"
#include "Messages.h"

#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <memory>

namespace Fields {

namespace {
const QString kOnlyNumbers = QStringLiteral("Solo acepta numero  ");
} // namespace

const QString kTooLarge = QStringLiteral("El valor es demasiado grande para este campo");

QString Validate_Numeric(const QString& text_value) {
    if (text_value.isEmpty() || Amounts::parse(text_value))
        return text_value;
    Messages::show(kOnlyNumbers, Messages::Icon::Warning, Messages::Buttons::Ok,
                   QStringLiteral("Error!"));
    return text_value.left(text_value.size() - 1);
}

void AddMiles(QLineEdit* objText) {
    const QString text = objText->text();
    const std::optional<qint64> value = Amounts::rounded(text);
    if (!value)
        return;
    const QString formatted = Amounts::typing(*value);
    if (formatted == text)
        return;
    const int caret = objText->cursorPosition();
    objText->setText(formatted);
    objText->setCursorPosition(std::min(caret + 1, int(formatted.size())));
}

int Validate_Emails(const QString& Validate_S_Email) {
    if (!Validate_S_Email.contains(QLatin1Char('@')))
        return 1;
    static const char* const endings[] = {".gov",  ".com", ".net", ".org", ".biz", ".info",
                                          ".name", ".us",  ".tv",  ".in",  ".cc"};
    for (const char* ending : endings) {
        if (Validate_S_Email.contains(QLatin1String(ending), Qt::CaseInsensitive))
            return 0;
    }
    return 1;
}

namespace {

// Writing the text back only when it changed keeps the caret where the user is typing.
void writeBack(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

} // namespace

void keepNumeric(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field] { writeBack(field, Validate_Numeric(field->text())); });
}

void keepAmount(QLineEdit* field) {
    // The last text the field accepted. Every change, typed or pasted or set by the program,
    // passes the same checks; a refused one gives one message and puts this text back, so
    // nothing is cut or changed behind the user's back.
    auto accepted = std::make_shared<QString>(field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field, accepted] {
        const QString text = field->text();
        std::optional<QString> refusal;
        if (!text.isEmpty()) {
            const std::optional<qint64> value = Amounts::rounded(text);
            if (Amounts::beyondRange(text))
                refusal = kTooLarge;
            else if (!value || *value < 0)
                refusal = kOnlyNumbers;
        }
        if (refusal) {
            const int caret = field->cursorPosition() - int(text.size() - accepted->size());
            Messages::show(*refusal, Messages::Icon::Warning, Messages::Buttons::Ok,
                           QStringLiteral("Error!"));
            field->setText(*accepted);
            field->setCursorPosition(std::clamp(caret, 0, int(accepted->size())));
            return;
        }
        AddMiles(field);
        *accepted = field->text();
    });
}

void markEmpty(QWidget* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    // A refused value stays readable on the dark red.
    palette.setColor(QPalette::Text, colour.lightness() < 128 ? Qt::white : Qt::black);
    field->setPalette(palette);
}

void markFilled(QWidget* field) {
    markEmpty(field, Qt::white);
}

QColor background(const QWidget* field) {
    return field->palette().color(QPalette::Base);
}

} // namespace Fields
