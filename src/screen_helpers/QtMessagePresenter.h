#pragma once

#include "Messages.h"

// Shows the program's message boxes as real modal QMessageBoxes.
class QtMessagePresenter final : public Messages::Presenter {
public:
    Messages::Answer show(const Messages::Box& box) override;
    void endProgram() override;
};
