/*
 * Qt Test cases checking that the database and its stored settings follow the program folder when
 * it is created, moved or upgraded. Each case builds a TestProgram, points ProgramFolder at a
 * folder and then calls Schema::createDatabase or Schema::upgrade. The cases check the new file's
 * permission bits, a login from a moved folder, and how the upgrade rewrites a stored wallpaper
 * path. Each case ends by checking that no unexpected message box was shown.
 */
#include "C_Connections.h"
#include "Database.h"
#include "MenuCarpenter.h"
#include "PasswordHash.h"
#include "Pictures.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestProgram.h"
#include "WallpaperPath.h"
#include "frmLogin.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// The program folder may be moved or reinstalled: the database and its settings go with it.
class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseIsForItsOwnerOnly();
    void movedFolderStartsWithoutABox();
    // The _data slot supplies the rows; Qt Test runs the slot of the same name once per row.
    void migrationRelocatesTheWallpaper_data();
    void migrationRelocatesTheWallpaper();
};

void TestProgramFolder::newDatabaseIsForItsOwnerOnly() {
    SKIP_ON_SERVER("the mode of the file");
    TestProgram program;
    QTemporaryDir folder;
    // The path is set before createDatabase so that the new file lands in the temporary folder.
    ProgramFolder::setPath(folder.path());
    QVERIFY(Schema::createDatabase());

    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(ProgramFolder::databasePath()).constData(), &info), 0);
    // Masking with 0777 drops the file-type bits; 0600 means read and write for the owner and
    // nothing for group or others.
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProgramFolder::movedFolderStartsWithoutABox() {
    SKIP_ON_SERVER("the file moves with the folder");
    TestProgram program;
    QTemporaryDir parent;
    // The folder keeps its name and only gains the parent Taller, so only the absolute path
    // changes.
    const QString before = QDir(parent.path()).filePath(QStringLiteral("Tarvelo"));
    const QString after = QDir(parent.path()).filePath(QStringLiteral("Taller/Tarvelo"));
    QVERIFY(QDir().mkpath(before));
    // Only the new parent is made, since rename needs it to exist but must not find the target
    // itself.
    QVERIFY(QDir().mkpath(QFileInfo(after).path()));
    const QSize size(64, 40);
    // The picture is saved under the shipped relative name inside the folder, so it travels with
    // the folder.
    QVERIFY(Pictures::wallpaper(size).save(QDir(before).filePath(WallpaperPath::shipped())));
    ProgramFolder::setPath(before);
    QVERIFY(Schema::createDatabase());
    QCOMPARE(Db::writeStatement(C_Connections().StringConnect_Access(),
                                {QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Nick, Password)"
                                                " VALUES (3, 'GERENTE', ?)"),
                                 {PasswordHash::hash(QStringLiteral("clave"))}}),
             Db::kOk);

    // The database is moved with the folder and never recreated; the new folder is set before the
    // upgrade and the login.
    QVERIFY(QDir().rename(before, after));
    ProgramFolder::setPath(after);
    QVERIFY(Schema::upgrade());
    frmLogin login;
    MenuCarpenter* main = logIn(login, QStringLiteral("GERENTE"), QStringLiteral("clave"));

    QVERIFY(main);
    // A 64 by 40 picture on PicStretch shows that the wallpaper was found in the moved folder.
    QCOMPARE(main->findChild<QLabel*>(QStringLiteral("PicStretch"))->pixmap().size(), size);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

void TestProgramFolder::migrationRelocatesTheWallpaper_data() {
    QTest::addColumn<QString>("stored"); // "<folder>" stands for the program folder
    QTest::addColumn<QString>("relocated");
    // An absolute path into a folder that no longer exists becomes the shipped relative name.
    QTest::newRow("old folder, gone") << "/srv/old/build/src/app/wallpaper.png"
                                      << "wallpaper.png";
    QTest::newRow("the program folder itself") << "<folder>/wallpaper.png"
                                               << "wallpaper.png";
    // A missing file under another name is kept as stored.
    QTest::newRow("gone, no such file here") << "/srv/old/fondo.png"
                                             << "/srv/old/fondo.png";
    // A picture that still exists elsewhere keeps its absolute path.
    QTest::newRow("a picture elsewhere") << "<elsewhere>/fondo.png"
                                         << "<elsewhere>/fondo.png";
    QTest::newRow("already relative") << "wallpaper.png"
                                      << "wallpaper.png";
    QTest::newRow("no wallpaper") << ""
                                  << "";
}

void TestProgramFolder::migrationRelocatesTheWallpaper() {
    QFETCH(QString, stored);
    QFETCH(QString, relocated);
    SKIP_ON_SERVER("the upgrade of a file of the first version");
    TestProgram program;
    QTemporaryDir elsewhere;
    QVERIFY(Pictures::wallpaper(QSize(8, 8))
                .save(QDir(elsewhere.path()).filePath(QStringLiteral("fondo.png"))));
    // The temporary folders are only known at run time; path is taken by value, so replace changes
    // a copy.
    const auto place = [&](QString path) {
        return path.replace(QStringLiteral("<folder>"), program.folder())
            .replace(QStringLiteral("<elsewhere>"), elsewhere.path());
    };
    // A file as the first version left it.
    QVERIFY(program.exec(QStringLiteral("UPDATE Config SET WallPaper = ? WHERE Id = 1"),
                         {place(stored)}));
    // User version 1 marks the file as left by the first version, so the upgrade runs its
    // migration.
    QVERIFY(program.exec(QStringLiteral("PRAGMA user_version = 1")));

    QVERIFY(Schema::upgrade());

    QCOMPARE(program.value(QStringLiteral("SELECT WallPaper FROM Config WHERE Id = 1")).toString(),
             place(relocated));
    // After the migration the file is at the current schema version.
    QCOMPARE(program.value(QStringLiteral("PRAGMA user_version")).toInt(),
             Schema::currentVersion());
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

QTEST_MAIN(TestProgramFolder)
#include "tst_program_folder.moc"
