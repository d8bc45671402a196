#pragma once

// The benchmarks' way to a PostgreSQL server: the throwaway server of scripts/with-test-server
// (TARVELO_TEST_PGHOST, TARVELO_TEST_PGPORT, user postgres). A program folder is pointed at a
// database of its own there by a tarvelo.conf, as a counter's folder would be.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace Bench {

class Server {
public:
    // False (with a message) outside scripts/with-test-server or without psql.
    bool found() {
        m_host = qEnvironmentVariable("TARVELO_TEST_PGHOST");
        m_port = qEnvironmentVariable("TARVELO_TEST_PGPORT");
        m_psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
        if (m_host.isEmpty() || m_port.isEmpty()) {
            std::fprintf(stderr, "no server: run this through scripts/with-test-server\n");
            return false;
        }
        if (m_psql.isEmpty()) {
            std::fprintf(stderr, "psql not found (the package postgresql-client)\n");
            return false;
        }
        return true;
    }

    QString psql() const { return m_psql; }

    // psql's arguments to reach `database`, quietly, stopping at the first error.
    QStringList psqlArguments(const QString& database) const {
        return {QStringLiteral("-X"), QStringLiteral("-q"),
                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), m_host,
                QStringLiteral("-p"), m_port,
                QStringLiteral("-U"), QStringLiteral("postgres"),
                QStringLiteral("-d"), database};
    }

    // One statement on the maintenance database; false (with psql's message) on failure.
    bool run(const QString& sql) const {
        QProcess process;
        process.start(m_psql, psqlArguments(QStringLiteral("postgres"))
                                  << QStringLiteral("-c") << sql);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "psql: %s\n", process.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    // A new empty database named after this process and `label`, named by folder's tarvelo.conf.
    QString newDatabase(const QString& folder, const QString& label) const {
        const QString name =
            QStringLiteral("bench%1_%2").arg(QCoreApplication::applicationPid()).arg(label);
        if (!run(QStringLiteral("CREATE DATABASE %1").arg(name)))
            return {};
        QSettings settings(QDir(folder).filePath(QStringLiteral("tarvelo.conf")),
                           QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("database"));
        settings.setValue(QStringLiteral("engine"), QStringLiteral("postgresql"));
        settings.setValue(QStringLiteral("host"), m_host);
        settings.setValue(QStringLiteral("port"), m_port.toInt());
        settings.setValue(QStringLiteral("name"), name);
        settings.setValue(QStringLiteral("user"), QStringLiteral("postgres"));
        settings.setValue(QStringLiteral("sslmode"), QStringLiteral("disable"));
        settings.endGroup();
        settings.sync();
        return name;
    }

private:
    QString m_host;
    QString m_port;
    QString m_psql;
};

} // namespace Bench
