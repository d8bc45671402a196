#include "Database.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TestProgram.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The database a server gets and the file a new installation gets have the same tables, the
// same columns of the same kinds, and the same indexes over the same columns.
namespace {

// integer and bigint become one kind, because the two databases name whole-number columns
// differently; for example "BIGINT" gives "whole number" and "TEXT" gives "text".
QString kindOf(QString type) {
    type = type.toLower();
    if (type == QLatin1String("integer") || type == QLatin1String("bigint"))
        return QStringLiteral("whole number");
    return type;
}

// Collects the chosen field from every remaining row; the list is empty if the query failed or
// matched nothing.
QStringList column(QSqlQuery& query, int field = 0) {
    QStringList out;
    while (query.next())
        out << query.value(field).toString();
    return out;
}

struct Shape {
    QStringList columns; // table.column kind
    QStringList indexes; // index table unique partial (columns)
};

// If the file does not open, the Shape comes back empty, which the test catches by requiring at
// least one column.
Shape fileShape(const QString& path) {
    Shape shape;
    const QString name = QStringLiteral("file-shape");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return shape;
        QSqlQuery query(db);
        // Tables whose names begin with sqlite_ are internal, such as sqlite_sequence, and are
        // left out.
        query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                  "NOT LIKE 'sqlite_%'"));
        for (const QString& table : column(query)) {
            QSqlQuery columns(db);
            columns.exec(
                QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table));
            while (columns.next())
                shape.columns << QStringLiteral("%1.%2 %3")
                                     .arg(table.toLower(), columns.value(0).toString().toLower(),
                                          kindOf(columns.value(1).toString()));
            QSqlQuery indexes(db);
            // origin 'c' keeps only indexes made by CREATE INDEX; unique and partial come back as
            // 0 or 1.
            indexes.exec(
                QStringLiteral("SELECT name, \"unique\", partial FROM pragma_index_list('%1')"
                               " WHERE origin = 'c'")
                    .arg(table));
            while (indexes.next()) {
                QSqlQuery parts(db);
                // Ordering by seqno lists the index's columns in key order.
                parts.exec(QStringLiteral("SELECT name FROM pragma_index_info('%1') ORDER BY seqno")
                               .arg(indexes.value(0).toString()));
                shape.indexes << QStringLiteral("%1 %2 %3 %4 (%5)")
                                     .arg(indexes.value(0).toString().toLower(), table.toLower(),
                                          indexes.value(1).toString(), indexes.value(2).toString(),
                                          column(parts).join(QLatin1Char(',')).toLower());
            }
        }
    }
    // The database handle's scope has ended, so the connection can be removed without a
    // still-in-use warning.
    QSqlDatabase::removeDatabase(name);
    return shape;
}

Shape serverShape(const TestProgram& program) {
    Shape shape;
    // Only the current schema is read, and the schema_version table is left out of the comparison.
    for (const QVariantList& row : program.rows(QStringLiteral(
             "SELECT table_name, column_name, data_type FROM information_schema.columns"
             " WHERE table_schema = current_schema() AND table_name <> 'schema_version'")))
        shape.columns << QStringLiteral("%1.%2 %3")
                             .arg(row.at(0).toString(), row.at(1).toString(),
                                  kindOf(row.at(2).toString()));
    // Unique and partial are written as 1 or 0 to match the SQLite values, WITH ORDINALITY keeps
    // the key columns in order, and primary-key indexes are excluded.
    for (const QVariantList& row : program.rows(QStringLiteral(
             "SELECT i.relname, t.relname, CASE WHEN x.indisunique THEN 1 ELSE 0 END,"
             " CASE WHEN x.indpred IS NULL THEN 0 ELSE 1 END,"
             " array_to_string(array(SELECT a.attname FROM unnest(x.indkey) WITH ORDINALITY"
             " k(n, o) JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.n ORDER BY k.o),"
             " ',') FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid"
             " JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace s ON s.oid = t.relnamespace"
             " WHERE s.nspname = current_schema() AND NOT x.indisprimary")))
        shape.indexes << QStringLiteral("%1 %2 %3 %4 (%5)")
                             .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                                  row.at(3).toString(), row.at(4).toString());
    return shape;
}

} // namespace

class TestTwoSchemas : public QObject {
    Q_OBJECT
private slots:
    void serverAndFileHaveTheSameSchema();
};

void TestTwoSchemas::serverAndFileHaveTheSameSchema() {
    SKIP_ON_FILE("the file's schema compared with the server's");
    TestProgram program;
    QTemporaryDir fileFolder;
    const QString programFolder = ProgramFolder::path();
    // The folder is switched before createDatabase, so the new file lands in the temporary
    // directory rather than the program's folder.
    ProgramFolder::setPath(fileFolder.path());
    QVERIFY(Schema::createDatabase());
    Db::closeConnections();
    ProgramFolder::setPath(programFolder);

    Shape file = fileShape(fileFolder.filePath(QStringLiteral("TARVELO_2003.mdb")));
    Shape server = serverShape(program);
    QVERIFY(!file.columns.isEmpty());
    // Both sources return rows in no fixed order, so both lists are sorted before they are
    // compared.
    for (Shape* shape : {&file, &server}) {
        shape->columns.sort();
        shape->indexes.sort();
    }
    QCOMPARE(server.columns, file.columns);
    QCOMPARE(server.indexes, file.indexes);
    VERIFY_NO_UNEXPECTED_BOXES(program);
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestTwoSchemas test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_two_schemas.moc"
