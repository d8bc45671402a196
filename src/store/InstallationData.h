#pragma once

#include "Database.h"

#include <QVector>

// The rows every database starts with: catalogues numbered from 0 without gaps, the billing
// values row 1 and the configuration row 1. No user: the first one is asked for at first run.
namespace InstallationData {

// The role whose alias gates no menu; the first user gets it.
constexpr qint64 kEveryMenuRoleId = 3;

QVector<Db::Statement> statements(const QString& wallpaperPath);

} // namespace InstallationData
