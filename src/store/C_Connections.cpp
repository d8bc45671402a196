#include "C_Connections.h"

#include "ProgramFolder.h"

namespace {
const QString kConsultPrefix = QStringLiteral("Provider=SQLite;Mode=ReadOnly;Data Source =");
const QString kDataPrefix = QStringLiteral("Provider=SQLite;Mode=ReadWrite;Data Source=");
const QString kCreatePrefix = QStringLiteral("Provider=SQLite;Mode=Create;Data Source=");
} // namespace

QString C_Connections::StringConnect_Access_consult() const {
    return kConsultPrefix + ProgramFolder::databasePath();
}

QString C_Connections::StringConnect_Access() const {
    return kDataPrefix + ProgramFolder::databasePath();
}

QString C_Connections::StringConnect_Create(const QString& path) {
    return kCreatePrefix + path;
}

C_Connections::Target C_Connections::parse(const QString& connectionString) {
    // The data source comes last, so a path holding ';' or '=' is still read whole.
    if (connectionString.startsWith(kConsultPrefix))
        return {connectionString.mid(kConsultPrefix.size()), true};
    if (connectionString.startsWith(kDataPrefix))
        return {connectionString.mid(kDataPrefix.size()), false};
    if (connectionString.startsWith(kCreatePrefix))
        return {connectionString.mid(kCreatePrefix.size()), false, true};
    return {};
}
