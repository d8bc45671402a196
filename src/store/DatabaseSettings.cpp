/*
 * Reads the "database" group of an INI file into DatabaseSettings. A missing file, an empty engine
 * or "sqlite" keeps the defaults, while "postgresql" selects the server engine and then reads and
 * checks host, name, user, port and sslmode in turn. The first value refused sets `problem` to the
 * file name and a reason, and returns the settings as filled so far. ofProgramFolder keeps the
 * last result behind a mutex and reads the file again only when its path, existence, modification
 * time or size differs.
 */
#include "DatabaseSettings.h"

#include "ProgramFolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStringList>

namespace {

// A configured sslmode must match one of these exactly once it has been trimmed and lowercased.
const QStringList kSslModes{QStringLiteral("disable"),   QStringLiteral("allow"),
                            QStringLiteral("prefer"),    QStringLiteral("require"),
                            QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// The values go into a connection string whose parts are separated by ';'.
bool plain(const QString& value) {
    return !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('\n'));
}

} // namespace

QString DatabaseSettings::fileName() {
    return QStringLiteral("tarvelo.conf");
}

DatabaseSettings DatabaseSettings::read(const QString& path) {
    DatabaseSettings settings;
    if (!QFileInfo::exists(path))
        return settings;
    const QString name = fileName();
    // Returns a copy of the settings with `problem` set; any fields already read stay filled, so
    // after the engine check `engine` is already Server.
    const auto refuse = [&](const QString& why) {
        settings.problem = QStringLiteral("%1: %2").arg(name, why);
        return settings;
    };
    if (!QFileInfo(path).isReadable())
        return refuse(QStringLiteral("no se puede leer el archivo"));
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return refuse(QStringLiteral("el archivo no tiene el formato INI"));
    file.beginGroup(QStringLiteral("database"));
    const QString engine = file.value(QStringLiteral("engine")).toString().trimmed().toLower();
    // The value is lowercased first, so "SQLite" also keeps the defaults.
    if (engine.isEmpty() || engine == QLatin1String("sqlite"))
        return settings;
    if (engine != QLatin1String("postgresql"))
        return refuse(
            QStringLiteral("engine=%1 no es un motor conocido (sqlite o postgresql)").arg(engine));
    settings.engine = Engine::Server;
    // A password in the program's files would be readable by whoever copies the folder.
    if (file.contains(QStringLiteral("password")))
        return refuse(QStringLiteral("la contraseña no se guarda aquí; póngala en el archivo de "
                                     "contraseñas de libpq (~/.pgpass o PGPASSFILE) y quite la "
                                     "línea password"));
    settings.host = file.value(QStringLiteral("host")).toString().trimmed();
    settings.name = file.value(QStringLiteral("name")).toString().trimmed();
    settings.user = file.value(QStringLiteral("user")).toString().trimmed();
    const QString sslmode = file.value(QStringLiteral("sslmode")).toString().trimmed().toLower();
    // An empty sslmode keeps the default already held in settings.sslmode, which is still checked
    // against kSslModes below.
    if (!sslmode.isEmpty())
        settings.sslmode = sslmode;
    const QString port = file.value(QStringLiteral("port")).toString().trimmed();
    if (!port.isEmpty()) {
        bool isNumber = false;
        // "5432" gives 5432. "0", "70000" or "54x" are refused. An empty port keeps the default.
        settings.port = port.toInt(&isNumber);
        if (!isNumber || settings.port < 1 || settings.port > 65535)
            return refuse(QStringLiteral("port=%1 no es un puerto (1 a 65535)").arg(port));
    }
    if (settings.name.isEmpty())
        return refuse(QStringLiteral("falta name, el nombre de la base de datos del servidor"));
    if (!kSslModes.contains(settings.sslmode))
        return refuse(QStringLiteral("sslmode=%1 no es uno de %2")
                          .arg(settings.sslmode, kSslModes.join(QStringLiteral(", "))));
    // Host and user may be empty here; only the separators are refused.
    for (const QString& value : {settings.host, settings.name, settings.user}) {
        if (!plain(value))
            return refuse(
                QStringLiteral("«%1» lleva un punto y coma o un salto de línea").arg(value));
    }
    return settings;
}

DatabaseSettings DatabaseSettings::ofProgramFolder() {
    // Asked for at every statement: the file is read again only when it changed.
    struct Cached {
        QString path;
        bool exists = false;
        QDateTime modified;
        qint64 size = -1;
        DatabaseSettings settings;
    };
    static QMutex mutex;
    static Cached cached;
    const QString path = ProgramFolder::file(fileName());
    const QFileInfo info(path);
    const bool exists = info.exists();
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    // The file is examined before the lock is taken, so only the comparison and any re-read are
    // serialized.
    QMutexLocker lock(&mutex);
    // A deleted file turns `exists` false and re-reads, and read then returns the defaults.
    if (cached.path != path || cached.exists != exists || cached.modified != modified ||
        cached.size != size) {
        cached = {path, exists, modified, size, read(path)};
    }
    return cached.settings;
}
