/*
 * Builds the connection strings and reads them back. Each string is a fixed prefix naming the
 * provider and mode, then a file path or Key=value server parts joined by ';'. stringOf rereads
 * the program folder's settings on every call: a settings problem wins, then a server engine, else
 * the folder's database file. parse undoes this by testing the prefixes in turn. serverString and
 * parseServer share kServerKeys, so both sides use the same keys.
 */
#include "C_Connections.h"

#include "DatabaseSettings.h"
#include "ProgramFolder.h"

#include <QStringList>

namespace {
// parse matches these prefixes whole with startsWith, so each must stay exactly as the builders
// write it; no prefix begins with another.
const QString kConsultPrefix = QStringLiteral("Provider=SQLite;Mode=ReadOnly;Data Source =");
const QString kDataPrefix = QStringLiteral("Provider=SQLite;Mode=ReadWrite;Data Source=");
const QString kCreatePrefix = QStringLiteral("Provider=SQLite;Mode=Create;Data Source=");
const QString kServerConsultPrefix = QStringLiteral("Provider=PostgreSQL;Mode=ReadOnly;");
const QString kServerDataPrefix = QStringLiteral("Provider=PostgreSQL;Mode=ReadWrite;");
// After this prefix comes the settings' own problem text; parse returns it in Target::problem and
// leaves the engine at None.
const QString kProblemPrefix = QStringLiteral("Provider=None;Problem=");

// Host, port, database, user and TLS mode; the settings reader keeps ';' out of the values.
const QStringList kServerKeys{QStringLiteral("Host"), QStringLiteral("Port"),
                              QStringLiteral("Database"), QStringLiteral("User"),
                              QStringLiteral("SslMode")};

C_Connections::Server serverOf(const DatabaseSettings& settings) {
    return {settings.host, settings.port, settings.name, settings.user, settings.sslmode};
}

// A true readOnly selects the consult prefixes. The problem check runs first, so an unusable
// setting yields a Problem string even when the engine is Server.
QString stringOf(bool readOnly) {
    const DatabaseSettings settings = DatabaseSettings::ofProgramFolder();
    if (!settings.problem.isEmpty())
        return kProblemPrefix + settings.problem;
    if (settings.engine == DatabaseSettings::Engine::Server)
        return C_Connections::serverString(serverOf(settings), readOnly);
    return (readOnly ? kConsultPrefix : kDataPrefix) + ProgramFolder::databasePath();
}

// Each part splits at its first '='. Unknown keys are ignored and missing ones keep Server's
// defaults, so a string without Port keeps 5432; a Port that is no number reads as 0.
C_Connections::Target parseServer(const QString& parts, bool readOnly) {
    C_Connections::Target target;
    target.engine = C_Connections::Target::Engine::Server;
    target.readOnly = readOnly;
    for (const QString& part : parts.split(QLatin1Char(';'))) {
        const int equals = part.indexOf(QLatin1Char('='));
        const QString key = part.left(equals);
        const QString value = part.mid(equals + 1);
        if (key == kServerKeys.at(0))
            target.server.host = value;
        else if (key == kServerKeys.at(1))
            target.server.port = value.toInt();
        else if (key == kServerKeys.at(2))
            target.server.name = value;
        else if (key == kServerKeys.at(3))
            target.server.user = value;
        else if (key == kServerKeys.at(4))
            target.server.sslmode = value;
    }
    return target;
}

} // namespace

bool C_Connections::Server::operator==(const Server& other) const {
    return host == other.host && port == other.port && name == other.name && user == other.user &&
           sslmode == other.sslmode;
}

QString C_Connections::StringConnect_Access_consult() const {
    return stringOf(true);
}

QString C_Connections::StringConnect_Access() const {
    return stringOf(false);
}

QString C_Connections::StringConnect_Create(const QString& path) {
    return kCreatePrefix + path;
}

QString C_Connections::StringConnect_ReadOnly(const QString& path) {
    return kConsultPrefix + path;
}

// values lines up with kServerKeys by index. Host db and port 5433 give
// "Host=db;Port=5433;Database=…;User=…;SslMode=…" after the mode's prefix.
QString C_Connections::serverString(const Server& server, bool readOnly) {
    const QStringList values{server.host, QString::number(server.port), server.name, server.user,
                             server.sslmode};
    QStringList parts;
    for (int i = 0; i < kServerKeys.size(); ++i)
        parts << kServerKeys.at(i) + QLatin1Char('=') + values.at(i);
    return (readOnly ? kServerConsultPrefix : kServerDataPrefix) + parts.join(QLatin1Char(';'));
}

C_Connections::Target C_Connections::parse(const QString& connectionString) {
    // The data source comes last, so a path holding ';' or '=' is still read whole.
    Target target;
    const auto file = [&](const QString& prefix, bool readOnly, bool create) {
        target.engine = Target::Engine::File;
        target.path = connectionString.mid(prefix.size());
        target.readOnly = readOnly;
        target.create = create;
    };
    if (connectionString.startsWith(kConsultPrefix))
        file(kConsultPrefix, true, false);
    else if (connectionString.startsWith(kDataPrefix))
        file(kDataPrefix, false, false);
    else if (connectionString.startsWith(kCreatePrefix))
        file(kCreatePrefix, false, true);
    else if (connectionString.startsWith(kServerConsultPrefix))
        target = parseServer(connectionString.mid(kServerConsultPrefix.size()), true);
    else if (connectionString.startsWith(kServerDataPrefix))
        target = parseServer(connectionString.mid(kServerDataPrefix.size()), false);
    else if (connectionString.startsWith(kProblemPrefix))
        target.problem = connectionString.mid(kProblemPrefix.size());
    // A file prefix with nothing after it names no file, so it reads as no database. An unknown
    // prefix also leaves the engine at None, with an empty problem.
    if (target.engine == Target::Engine::File && target.path.isEmpty())
        target.engine = Target::Engine::None;
    return target;
}
