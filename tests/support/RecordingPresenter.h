#pragma once

#include "Messages.h"

#include <QQueue>
#include <QStringList>
#include <QVector>

// Records every message box instead of showing it, answers questions from a script, and
// notes "the program ends" instead of ending. A test takes the boxes it expects; whatever is
// left at the end of the test is a box nobody expected.
class RecordingPresenter final : public Messages::Presenter {
public:
    Messages::Answer show(const Messages::Box& box) override;
    void endProgram() override;

    // Answers for the next question boxes, in order.
    void answer(Messages::Answer next) { m_answers.enqueue(next); }

    QVector<Messages::Box> boxes() const { return m_boxes; }
    // The oldest box not yet taken; a default Box when there is none.
    Messages::Box take();
    bool hasBoxes() const { return !m_boxes.isEmpty(); }
    int endRequests() const { return m_endRequests; }
    // Problems to fail the test with: questions without a scripted answer, boxes shown off
    // the window's thread.
    QStringList problems() const { return m_problems; }
    QString describe() const;
    void clear();

private:
    QVector<Messages::Box> m_boxes;
    QQueue<Messages::Answer> m_answers;
    QStringList m_problems;
    int m_endRequests = 0;
};
