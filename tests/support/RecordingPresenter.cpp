/*
 * Keeps each box in the order shown. Ok boxes answer themselves, and questions take the next
 * scripted answer. take hands boxes back oldest first. describe puts the problems first, then one
 * line for each box not taken. clear resets all four members, so nothing carries over between
 * tests. A box shown off the window's thread is only noted as a problem and is never kept among
 * the boxes.
 */
#include "RecordingPresenter.h"

#include <QCoreApplication>
#include <QThread>

Messages::Answer RecordingPresenter::show(const Messages::Box& box) {
    // A real box can only be shown on the window's thread.
    if (QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        m_problems << QStringLiteral("box shown off the window's thread: ") + box.text;
        return Messages::Answer::Cancel;
    }
    m_boxes.append(box);
    if (box.buttons == Messages::Buttons::Ok)
        return Messages::Answer::Ok;
    // A question with no answer left is answered Cancel and noted as a problem, while the box
    // itself stays recorded.
    if (m_answers.isEmpty()) {
        m_problems << QStringLiteral("unanswered question: ") + box.text;
        return Messages::Answer::Cancel;
    }
    return m_answers.dequeue();
}

void RecordingPresenter::endProgram() {
    ++m_endRequests;
}

Messages::Box RecordingPresenter::take() {
    if (m_boxes.isEmpty())
        return {};
    return m_boxes.takeFirst();
}

QString RecordingPresenter::describe() const {
    QStringList lines = m_problems;
    for (const Messages::Box& box : m_boxes)
        lines << QStringLiteral("unexpected box [%1]: %2").arg(box.title, box.text);
    return lines.join(QLatin1Char('\n'));
}

void RecordingPresenter::clear() {
    m_boxes.clear();
    m_answers.clear();
    m_problems.clear();
    m_endRequests = 0;
}
