// Brings the database of the program folder given on the command line up to date, as a start
// of the program does, in a process of its own: the upgrade test ends it half-way.
#include "ProgramFolder.h"
#include "Schema.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ProgramFolder::setPath(QString::fromLocal8Bit(argv[1]));
    return Schema::upgrade() ? 0 : 1;
}
