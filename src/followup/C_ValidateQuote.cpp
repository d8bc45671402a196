#include "C_ValidateQuote.h"

void C_ValidateQuote::UpdateStateQuote() const {
}
