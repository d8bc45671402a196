#pragma once

// Marks stored quotations that have run out as expired; runs once at every start.
class C_ValidateQuote {
public:
    void UpdateStateQuote() const;
};
