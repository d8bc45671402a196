#include "TestProgram.h"

#include "Database.h"
#include "MenuCarpenter.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "Session.h"
#include "frmLogin.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The database with installation data is made once per test program and copied per test.
QString templateDatabase() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        ProgramFolder::setPath(dir.path());
        if (!Schema::createDatabase())
            qFatal("cannot create the template database");
        path = ProgramFolder::databasePath();
    }
    return path;
}

template <typename Use> auto withConnection(const QString& path, Use use) {
    const QString name = QStringLiteral("test-direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open the test database");
    }
    auto result = use(QSqlDatabase::database(name, false));
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

TestProgram::TestProgram() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    const QString source = templateDatabase();
    ProgramFolder::setPath(m_dir.path());
    if (!QFile::copy(source, databasePath()))
        qFatal("cannot copy the template database");
    // The configured wallpaper is a real picture in the test's own folder.
    const QString wallpaper = QDir(m_dir.path()).filePath(QStringLiteral("wallpaper.png"));
    QImage picture(32, 20, QImage::Format_RGB32);
    picture.fill(QColor(150, 98, 52));
    picture.save(wallpaper, "PNG");
    exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"), {wallpaper});
    Messages::setPresenter(&m_messages);
    // Nobody is logged in at the start of a test, whatever the test before did.
    Session::instance().logOut();
}

TestProgram::~TestProgram() {
    // Every test ends with no box left that it did not take, whether or not it says so.
    if (!QTest::currentTestFailed() && QTest::currentTestFunction() &&
        (m_messages.hasBoxes() || !m_messages.problems().isEmpty()))
        QTest::qFail(qPrintable(m_messages.describe()), __FILE__, __LINE__);
    Session::instance().logOut();
    // The folder goes with the test: so do the connections the program kept on its file.
    Db::closeConnections();
    if (Messages::presenter() == &m_messages)
        Messages::setPresenter(nullptr);
}

QString TestProgram::databasePath() const {
    return QDir(m_dir.path()).filePath("TARVELO_2003.mdb");
}

QVector<QVariantList> TestProgram::rows(const QString& sql, const QVariantList& values) const {
    return withConnection(databasePath(), [&](QSqlDatabase db) {
        QVector<QVariantList> out;
        QSqlQuery query(db);
        if (!query.prepare(sql))
            qWarning("prepare failed: %s", qPrintable(query.lastError().text()));
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            qWarning("exec failed: %s", qPrintable(query.lastError().text()));
        while (query.next()) {
            QVariantList row;
            for (int f = 0; f < query.record().count(); ++f)
                row << query.value(f);
            out << row;
        }
        return out;
    });
}

QVariant TestProgram::value(const QString& sql, const QVariantList& values) const {
    const QVector<QVariantList> found = rows(sql, values);
    return found.isEmpty() || found.first().isEmpty() ? QVariant() : found.first().first();
}

bool TestProgram::exec(const QString& sql, const QVariantList& values) const {
    return withConnection(databasePath(), [&](QSqlDatabase db) {
        QSqlQuery query(db);
        if (!query.prepare(sql))
            return false;
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec();
    });
}

qint64 TestProgram::addUser(const QString& nick, const QString& password, qint64 roleId,
                            const QString& name, const QString& document) {
    exec(QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Documents, Nick, Phone, Password,"
                        " CreateDate) VALUES (?, ?, ?, ?, '3000000', ?, '2026-01-01')"),
         {roleId, name, document, nick, PasswordHash::hash(password)});
    return value(QStringLiteral("SELECT max(Id) FROM Users")).toLongLong();
}

MenuCarpenter* logIn(frmLogin& login, const QString& nick, const QString& password) {
    login.show();
    login.findChild<QComboBox*>(QStringLiteral("txtUserName"))->setEditText(nick);
    login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    return login.LoginSucceeded ? login.mainWindow() : nullptr;
}
