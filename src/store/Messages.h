#pragma once

#include <QString>
#include <optional>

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
    QString title; // shown as it is: an empty one shows no title
    // The platform's own title (the program's name) instead of `title`. Only the read side's
    // unexpected-error box leaves its title to the platform.
    bool platformTitle = false;
    // The answer Enter gives; none leaves it to the platform (Ok, or Yes). A question whose
    // "Sí" throws work away answers "No" to Enter.
    std::optional<Answer> defaultAnswer = std::nullopt;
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
Answer show(const Box& box);
// An OK box without icon whose title the platform chooses.
Answer showWithPlatformTitle(const QString& text);
void endProgram();

} // namespace Messages
