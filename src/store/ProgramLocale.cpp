/*
 * Sets Qt's default locale to the system's, or to Spanish (Colombia) when the system reports the C
 * locale.
 */
#include "ProgramLocale.h"

#include <QLocale>

namespace ProgramLocale {

void apply() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    else
        QLocale::setDefault(system);
}

} // namespace ProgramLocale
