// tarvelo-copy-to-server [PROGRAM_FOLDER]
//
// Copies the workshop's database file (TARVELO_2003.mdb in the program folder; by default the
// folder of this executable) into the empty server database that the folder's tarvelo.conf
// names, and prints the row counts and sums of both sides. The file is only read.
#include "C_Connections.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "ProgramFolder.h"
#include "ServerCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments.at(1).startsWith('-'))) {
        err << "uso: tarvelo-copy-to-server [CARPETA_DEL_PROGRAMA]\n";
        return 2;
    }
    if (arguments.size() == 2)
        ProgramFolder::setPath(QFileInfo(arguments.at(1)).absoluteFilePath());

    const DatabaseSettings settings = DatabaseSettings::ofProgramFolder();
    if (!settings.problem.isEmpty()) {
        err << settings.problem << "\n";
        return 1;
    }
    if (settings.engine != DatabaseSettings::Engine::Server) {
        err << "El archivo tarvelo.conf de " << ProgramFolder::path()
            << " no nombra un servidor de base de datos: no hay adónde copiar.\n";
        return 1;
    }
    const QString file = ProgramFolder::databasePath();
    if (!QFileInfo(file).isFile()) {
        err << "No existe el archivo " << file << ".\n";
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    qint64 lastShown = -1;
    const ServerCopy::Result result = ServerCopy::copy(
        file, C_Connections().StringConnect_Access(), [&](qint64 copied, qint64 total) {
            // About twice a second, and at the end.
            if (copied != total && lastShown >= 0 && clock.elapsed() - lastShown < 500)
                return;
            lastShown = clock.elapsed();
            err << QStringLiteral("\rCopiando: %1 de %2 filas (%3 %)")
                       .arg(copied)
                       .arg(total)
                       .arg(total > 0 ? copied * 100 / total : 100)
                << (copied == total ? "\n" : "") << Qt::flush;
        });
    Db::closeConnections();
    (result.copied ? out : err) << result.report;
    out << QStringLiteral("Tiempo: %1 s\n").arg(clock.elapsed() / 1000.0, 0, 'f', 1);
    return result.copied ? 0 : 1;
}
