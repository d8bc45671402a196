#pragma once

#include "RecordingPresenter.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <QVector>
#include <memory>

// A fresh program folder for one test: a temporary folder holding a new database with the
// installation data, a recorder for message boxes, and the locale pinned to es_CO. Nobody is
// logged in at the start. When it goes at the end of a test, a message box that the test
// did not take fails the test.
class TestProgram {
public:
    TestProgram();
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    QString folder() const { return m_dir.path(); }
    QString databasePath() const;
    RecordingPresenter& messages() { return m_messages; }

    // Direct SQL on the test's database, independent of the program's own store.
    QVector<QVariantList> rows(const QString& sql, const QVariantList& values = {}) const;
    QVariant value(const QString& sql, const QVariantList& values = {}) const;
    bool exec(const QString& sql, const QVariantList& values = {}) const;

    // Adds a user with a hashed password; returns the new Users.Id.
    qint64 addUser(const QString& nick, const QString& password, qint64 roleId,
                   const QString& name = QStringLiteral("USUARIO DE PRUEBA"),
                   const QString& document = QStringLiteral("1000"));

private:
    QTemporaryDir m_dir;
    RecordingPresenter m_messages;
};

class frmLogin;
class MenuCarpenter;

// Logs in through the login dialog as a user would; the main window when the nick and the
// password are right, else nullptr.
MenuCarpenter* logIn(frmLogin& login, const QString& nick, const QString& password);

// Fails the running test when a message box was shown that the test did not take.
#define VERIFY_NO_UNEXPECTED_BOXES(program)                                                        \
    QVERIFY2(!(program).messages().hasBoxes() && (program).messages().problems().isEmpty(),        \
             qPrintable((program).messages().describe()))
