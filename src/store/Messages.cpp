/*
 * Sends every box and every program end through one replaceable presenter, kept in a
 * function-local static. Until one is installed, a presenter that writes to standard error stands
 * in.
 */
#include "Messages.h"

#include <QTextStream>
#include <cstdlib>

namespace {

// Prints the title and text, then gives the affirmative answer: Yes for YesNo boxes, Ok for
// everything else, OkCancel included.
class StderrPresenter final : public Messages::Presenter {
public:
    Messages::Answer show(const Messages::Box& box) override {
        QTextStream(stderr) << box.title << ": " << box.text << '\n';
        return box.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes
                                                       : Messages::Answer::Ok;
    }
    // std::_Exit ends the process at once, without exit handlers or static destructors.
    void endProgram() override { std::_Exit(EXIT_FAILURE); }
};

Messages::Presenter* fallback() {
    static StderrPresenter presenter;
    return &presenter;
}

Messages::Presenter*& current() {
    static Messages::Presenter* presenter = fallback();
    return presenter;
}

} // namespace

namespace Messages {

void setPresenter(Presenter* presenter) {
    // A null pointer brings back the fallback, so current() never holds null.
    current() = presenter ? presenter : fallback();
}

Presenter* presenter() {
    return current();
}

Answer show(const QString& text, Icon icon, Buttons buttons, const QString& title) {
    return current()->show(Box{text, icon, buttons, title});
}

Answer show(const Box& box) {
    return current()->show(box);
}

Answer showWithPlatformTitle(const QString& text) {
    Box box{text, Icon::None, Buttons::Ok, QString()};
    box.platformTitle = true;
    return current()->show(box);
}

void endProgram() {
    current()->endProgram();
}

} // namespace Messages
