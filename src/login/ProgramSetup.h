#pragma once

// What the program sets up before its first window: its name, its locale, and Qt's own texts
// (the context menu of a text box, the standard buttons) in the program's language.
namespace ProgramSetup {

// The application's name only: no display name, because the platform would append a display
// name to every window and message-box title, and those titles are exactly the screens' own.
void identify();

// Qt's base translation for the locale in use (QLocale()), from Qt's translations folder.
// False, and Qt's English texts, when the translation is not installed.
bool loadQtTranslation();

} // namespace ProgramSetup
