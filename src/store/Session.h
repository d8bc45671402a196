#pragma once

#include <QObject>
#include <QString>

// The user who logged in, for the whole run: every save takes the user's id from here, and the
// main window's status bar only shows what is here. No widget code: records and screens both
// read it.
class Session : public QObject {
    Q_OBJECT
public:
    struct User {
        qint64 id = 0; // Users.Id; 0 while nobody is logged in
        QString nick;  // as stored
        QString alias; // the role's alias
    };

    static Session& instance();

    const User& user() const { return m_user; }
    bool loggedIn() const { return m_user.id > 0; }

    void logIn(const User& user);
    void logOut();
    // A user row was rewritten with this nick: when it is the logged-in user, the session
    // follows, so the next save still finds its user.
    void userRenamed(qint64 id, const QString& nick);

signals:
    void changed();

private:
    Session() = default;
    User m_user;
};

// A row is never written as the work of user 0 (nobody): true, after telling the user, when
// userId names nobody, and the caller then writes nothing.
bool refuseWithoutUser(qint64 userId);
