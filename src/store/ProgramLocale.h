#pragma once

// Numbers and dates follow the system locale; a system without one (C or POSIX) gets
// Colombian Spanish, the language of the whole interface.
namespace ProgramLocale {
void apply();
}
