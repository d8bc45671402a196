#include "FieldChecks.h"

#include "Amounts.h"
#include "Messages.h"

#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>

namespace Fields {

namespace {
const QString kOnlyNumbers = QStringLiteral("Solo acepta numero  ");
} // namespace

QString Validate_Numeric(const QString& text_value) {
    if (text_value.isEmpty() || Amounts::isNumber(text_value))
        return text_value;
    Messages::show(kOnlyNumbers, Messages::Icon::Warning, Messages::Buttons::Ok,
                   QStringLiteral("Error!"));
    return text_value.left(text_value.size() - 1);
}

void AddMiles(QLineEdit* objText) {
    const QString text = objText->text();
    const std::optional<qint64> value = Amounts::typed(text);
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

void keepAmount(QLineEdit* field, std::function<QString(qint64)> check) {
    // The last text the field accepted. Every change, typed or pasted or set by the program,
    // passes the same checks; a refused one gives one message and puts this text back, so
    // nothing is cut or changed behind the user's back.
    auto accepted = std::make_shared<QString>(field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field, accepted, check] {
        const QString text = field->text();
        std::optional<QString> refusal;
        if (!text.isEmpty()) {
            const std::optional<qint64> value = Amounts::typed(text);
            const bool negative = value ? *value < 0 : text.trimmed().startsWith(QLatin1Char('-'));
            if (!Amounts::isNumber(text) || negative)
                refusal = kOnlyNumbers;
            else if (!value)
                refusal = Amounts::tooLargeText();
            else if (const QString said = check ? check(*value) : QString(); !said.isEmpty())
                refusal = said;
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

QString tooLongText(int limit) {
    return QStringLiteral("Este campo admite hasta %1 caracteres; el texto se conservó hasta ese "
                          "límite.")
        .arg(limit);
}

namespace {

// Where a change put its new characters: the common start and end of the texts before and
// after it enclose them.
struct Insertion {
    int position = 0;
    int length = 0;
};

Insertion insertionBetween(const QString& before, const QString& after) {
    const int shorter = int(std::min(before.size(), after.size()));
    int start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    int end = 0;
    while (end < shorter - start &&
           before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    return {start, int(after.size()) - start - end};
}

void sayTooLong(int limit) {
    Messages::show(tooLongText(limit), Messages::Icon::Warning, Messages::Buttons::Ok,
                   QStringLiteral("Información!"));
}

} // namespace

void limitText(QLineEdit* field, int limit) {
    // The line's own limit cuts silently; it stays one above, so a change past the limit is
    // seen and said. A line edit keeps at most 32,767 characters of what is pasted.
    field->setMaxLength(std::min(limit + 1, 32767));
    auto before = std::make_shared<QString>(field->text().left(limit));
    QObject::connect(field, &QLineEdit::textChanged, field, [field, before, limit] {
        const QString text = field->text();
        if (text.size() <= limit) {
            *before = text;
            return;
        }
        const Insertion added = insertionBetween(*before, text);
        const int excess = int(text.size()) - limit;
        const int cut = added.position + std::max(0, added.length - excess);
        QString kept = text;
        kept.remove(cut, excess);
        *before = kept.left(limit);
        field->setText(*before);
        field->setCursorPosition(std::min(cut, int(before->size())));
        sayTooLong(limit);
    });
}

void limitText(QPlainTextEdit* field, int limit) {
    QTextDocument* document = field->document();
    // The document reports where each change happened: what exceeds the limit is taken from
    // the end of what came in, before anything is laid out or painted.
    QObject::connect(document, &QTextDocument::contentsChange, field,
                     [field, document, limit](int position, int, int added) {
                         // The document counts one character more: its closing paragraph.
                         const int excess = document->characterCount() - 1 - limit;
                         if (excess <= 0)
                             return;
                         QTextCursor cursor(document);
                         const int end = position + added;
                         const int start = std::max(position, end - excess);
                         cursor.setPosition(start);
                         cursor.setPosition(end, QTextCursor::KeepAnchor);
                         cursor.removeSelectedText();
                         // A change that was not an insertion (text set by the program)
                         // loses its end.
                         if (document->characterCount() - 1 > limit) {
                             cursor.setPosition(limit);
                             cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                             cursor.removeSelectedText();
                         }
                         QTextCursor caret = field->textCursor();
                         caret.setPosition(std::min(start, limit));
                         field->setTextCursor(caret);
                         sayTooLong(limit);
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
