#include "UnsavedWork.h"

#include "Messages.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

const QString UnsavedWork::kQuestion = QStringLiteral("¿Desea salir sin guardar?");

UnsavedWork::UnsavedWork(QWidget* form, std::function<bool()> pending)
    : QObject(form)
    , m_form(form)
    , m_pending(std::move(pending)) {
    form->installEventFilter(this);
}

// The texts of the boxes a clerk can type into now. A list's own text box is a choice, not
// typing; a blocked box cannot have been typed into.
QHash<const QObject*, QString> UnsavedWork::typedTexts() const {
    QHash<const QObject*, QString> texts;
    for (const QLineEdit* box : m_form->findChildren<QLineEdit*>()) {
        if (box->isEnabled() && !box->isReadOnly() &&
            !qobject_cast<const QComboBox*>(box->parentWidget()))
            texts.insert(box, box->text());
    }
    for (const QPlainTextEdit* area : m_form->findChildren<QPlainTextEdit*>()) {
        if (area->isEnabled() && !area->isReadOnly())
            texts.insert(area, area->toPlainText());
    }
    return texts;
}

void UnsavedWork::remember() {
    m_remembered = typedTexts();
}

bool UnsavedWork::unsaved() const {
    if (m_pending && m_pending())
        return true;
    const QHash<const QObject*, QString> now = typedTexts();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (it.value() != m_remembered.value(it.key()))
            return true;
    }
    return false;
}

bool UnsavedWork::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_form || event->type() != QEvent::Close || !unsaved())
        return QObject::eventFilter(watched, event);
    // Enter answers "No": a second Enter after the one on "SALIR" loses nothing.
    Messages::Box question{kQuestion, Messages::Icon::Question, Messages::Buttons::YesNo, {}};
    question.defaultAnswer = Messages::Answer::No;
    if (Messages::show(question) == Messages::Answer::Yes)
        return QObject::eventFilter(watched, event);
    event->ignore();
    return true;
}
