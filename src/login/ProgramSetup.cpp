/*
 * Sets the application's name and installs Qt's base translation for the default locale.
 * loadQtTranslation keeps the installed translator in a static QPointer, so repeated calls swap
 * the translator instead of stacking them.
 */
#include "ProgramSetup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace ProgramSetup {

void identify() {
    QCoreApplication::setApplicationName(QStringLiteral("tarvelo"));
}

bool loadQtTranslation() {
    // One translator at a time: a second call (another locale) replaces the first.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Parented to the application object, so an installed translator lives until the program ends;
    // the earlier one has already been removed, so a failed load leaves no Qt translation
    // installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace ProgramSetup
