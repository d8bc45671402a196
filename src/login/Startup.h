#pragma once

// What happens before the login: the database file is created at first run or brought up to
// date, and a first user is asked for while there is none.
namespace Startup {

// False when the program cannot go on (the failure has been reported). An upgrade that runs
// longer than a moment shows its progress in a window of its own.
bool prepareDatabase();

// How long an upgrade runs before its progress window appears (tests show it at once).
void setUpgradeDialogDelay(int milliseconds);

// True when a user exists or the first one was just created; false when the user gave up.
bool ensureFirstUser();

} // namespace Startup
