#pragma once

// What happens before the login: the database file is created at first run or brought up to
// date, and a first user is asked for while there is none.
namespace Startup {

// False when the program cannot go on (the failure has been reported).
bool prepareDatabase();

// True when a user exists or the first one was just created; false when the user gave up.
bool ensureFirstUser();

} // namespace Startup
