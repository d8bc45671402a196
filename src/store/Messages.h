#pragma once

#include <QString>

// Every message box of the program goes through here, and so does "the program ends at once".
// The window program installs a presenter that shows real boxes; tests install one that
// records each box and answers from a script, so nothing ever waits on a dialog.
namespace Messages {

enum class Icon { None, Warning, Information, Question, Critical };
enum class Buttons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

struct Box {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title; // empty: the program's name, as the platform would put it
};

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual Answer show(const Box& box) = 0;
    // Closes every window and ends the process; never returns in the real program.
    virtual void endProgram() = 0;
};

// The presenter in use; without one, boxes go to standard error and answer Ok.
void setPresenter(Presenter* presenter);
Presenter* presenter();

Answer show(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
            const QString& title = QString());
void endProgram();

} // namespace Messages
