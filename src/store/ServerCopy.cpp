#include "ServerCopy.h"

#include "C_Connections.h"
#include "Database.h"
#include "MaterialMonthSums.h"
#include "Schema.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

// PostgreSQL takes at most 65535 bound values a statement; a few thousand rows a statement keep
// the round trips few.
constexpr int kValuesPerStatement = 30000;
constexpr int kRowsPerStatement = 2000;

struct Column {
    QString name;
    bool whole = false; // a whole-number column other than the id: summed on both sides
};

struct Table {
    QString name;
    QVector<Column> columns;
    bool hasId = false;
};

QString joined(const QVector<Column>& columns, const QString& pattern) {
    QStringList out;
    for (const Column& column : columns)
        out << pattern.arg(column.name);
    return out.join(QStringLiteral(", "));
}

// The tables to copy, as the server's new schema has them.
QStringList copiedTables() {
    QStringList tables = Schema::tableNames();
    tables << QStringLiteral("Project_Counter") << QStringLiteral("Set_Aside_Values")
           << QStringLiteral("Workshop_Details") << MaterialMonthSums::kTable
           << MaterialMonthSums::kKeys;
    return tables;
}

std::optional<Table> serverTable(Db::WriteTransaction& server, const QString& name) {
    const std::optional<RecordArray> columns = server.select(
        {QStringLiteral("SELECT column_name, data_type FROM information_schema.columns"
                        " WHERE table_schema = current_schema() AND table_name = lower(?)"
                        " ORDER BY ordinal_position"),
         {name}});
    if (!columns || columns->isEmpty())
        return std::nullopt;
    Table table{name, {}, false};
    for (qint64 row = 0; row < columns->rowCount(); ++row) {
        const QString column = columns->text(0, row);
        const bool id = column.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;
        table.hasId = table.hasId || id;
        table.columns.push_back({column, !id && columns->text(1, row) == QLatin1String("bigint")});
    }
    return table;
}

// Rows and the sums of the whole-number columns, as text: "rows|sum|sum...".
QString figuresOf(const Table& table,
                  const std::function<std::optional<RecordArray>(const Db::Statement&)>& select) {
    QString sql = QStringLiteral("SELECT count(*)");
    for (const Column& column : table.columns) {
        if (column.whole)
            sql += QStringLiteral(", coalesce(sum(%1), 0)").arg(column.name);
    }
    sql += QStringLiteral(" FROM ") + table.name;
    const std::optional<RecordArray> found = select({sql, {}});
    if (!found || found->isEmpty())
        return {};
    QStringList out;
    for (int field = 0; field < found->fieldCount(); ++field)
        out << found->text(field, 0);
    return out.join(QLatin1Char('|'));
}

// The file's unique index on the project numbers holds only the rows after the last number
// that two counters of an older version once shared; the server's holds the same rows.
std::optional<qint64> uniqueNumbersAfter(Db::ReadTransaction& file) {
    const std::optional<RecordArray> index =
        file.select({QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index'"
                                    " AND name = 'Project_Kind_Number_Unique'"),
                     {}});
    if (!index || index->isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("WHERE\\s+Id\\s*>\\s*(\\d+)"),
                           QRegularExpression::CaseInsensitiveOption)
            .match(index->text(0, 0));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// Numbers go on from the highest stored number of each kind, whatever the file's counter said.
void countersPastStored(Db::WriteTransaction& server) {
    server.exec({QStringLiteral("INSERT INTO Project_Counter (Kind, Last) SELECT"
                                " CampoType_Operator, max(Id_Operator) FROM Project"
                                " WHERE CampoType_Operator IS NOT NULL AND Id_Operator IS NOT NULL"
                                " GROUP BY CampoType_Operator ON CONFLICT DO NOTHING"),
                 {}});
    server.exec(
        {QStringLiteral("UPDATE Project_Counter SET Last = ") +
             server.dialect().greatest(
                 QStringLiteral("Last"),
                 QStringLiteral("(SELECT coalesce(max(Id_Operator), 0) FROM Project"
                                " WHERE Project.CampoType_Operator = Project_Counter.Kind)")),
         {}});
}

} // namespace

namespace ServerCopy {

Result copy(const QString& filePath, const QString& serverConnectionString,
            const Progress& progress) {
    Result result;
    QTextStream out(&result.report);
    const QString fileString = C_Connections::StringConnect_ReadOnly(filePath);

    // One snapshot of the file for every read.
    Db::ReadTransaction file(fileString);
    const std::optional<RecordArray> version =
        file.select({Db::dialect(fileString).versionRead(), {}});
    if (!version || version->isEmpty()) {
        file.finish();
        out << QStringLiteral("No se pudo leer el archivo %1.\n").arg(filePath);
        return result;
    }
    const int fileVersion = int(version->number(0, 0));
    if (fileVersion != Schema::currentVersion()) {
        out << QStringLiteral("El archivo %1 es de la versión %2 de la base de datos y este "
                              "programa usa la %3: %4 No se copió nada.\n")
                   .arg(filePath)
                   .arg(fileVersion)
                   .arg(Schema::currentVersion())
                   .arg(fileVersion < Schema::currentVersion()
                            ? QStringLiteral("abra primero el programa con el archivo una vez "
                                             "para ponerlo al día.")
                            : QStringLiteral("use el programa de la versión del archivo."));
        return result;
    }
    const std::optional<qint64> uniqueAfter = uniqueNumbersAfter(file);

    Db::WriteTransaction server(serverConnectionString);
    const Db::Dialect& dialect = server.dialect();
    // A counter starting at the same moment waits until the copy is committed.
    server.select({dialect.schemaLock(), {}});
    const std::optional<RecordArray> present = server.select({dialect.tablesLook(), {}});
    if (!present || present->isEmpty()) {
        out << QStringLiteral("No se pudo leer la base de datos del servidor. No se copió "
                              "nada.\n");
        return result;
    }
    if (present->number(0, 0) > 0) {
        out << QStringLiteral("La base de datos del servidor ya tiene tablas (%1): solo se copia "
                              "a una base de datos vacía. No se copió nada.\n")
                   .arg(present->number(0, 0));
        return result;
    }
    Schema::makeOnServer(server);
    // The new schema's own counter rows and its empty workshop details give way to the file's.
    server.exec({QStringLiteral("DELETE FROM Project_Counter"), {}});
    server.exec({QStringLiteral("DELETE FROM Workshop_Details"), {}});
    if (uniqueAfter) {
        server.exec({QStringLiteral("DROP INDEX Project_Kind_Number_Unique"), {}});
        server.exec({QStringLiteral("CREATE UNIQUE INDEX Project_Kind_Number_Unique ON Project "
                                    "(CampoType_Operator, Id_Operator) WHERE Id > %1")
                         .arg(*uniqueAfter),
                     {}});
    }

    // The kept sums are copied as the file has them, their material numbers too: the triggers
    // that keep them would add every copied line's share again (and cost a call a row).
    const QString keptBy[] = {QStringLiteral("Project"), QStringLiteral("Project_Detail"),
                              MaterialMonthSums::kTable};
    for (const QString& table : keptBy)
        server.exec({QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(table), {}});

    QVector<Table> tables;
    qint64 total = 0;
    for (const QString& name : copiedTables()) {
        const std::optional<Table> table = serverTable(server, name);
        const std::optional<RecordArray> rows =
            file.select({QStringLiteral("SELECT count(*) FROM ") + name, {}});
        if (!table || !rows || rows->isEmpty()) {
            out << QStringLiteral("La tabla %1 no se pudo leer. No se copió nada.\n").arg(name);
            return result;
        }
        tables.push_back(*table);
        total += rows->number(0, 0);
    }

    qint64 copied = 0;
    if (progress)
        progress(copied, total);
    for (const Table& table : tables) {
        const QString columns = joined(table.columns, QStringLiteral("%1"));
        const int columnCount = int(table.columns.size());
        const int batch =
            std::max(1, std::min(kRowsPerStatement, kValuesPerStatement / columnCount));
        const QString row =
            QStringLiteral("(") +
            QStringList(columnCount, QStringLiteral("?")).join(QStringLiteral(", ")) +
            QStringLiteral(")");
        qint64 lastId = std::numeric_limits<qint64>::min();
        for (;;) {
            // By id, a batch at a time; the counters' few rows at once.
            const std::optional<RecordArray> rows =
                table.hasId
                    ? file.select(
                          {QStringLiteral("SELECT %1 FROM %2 WHERE Id > ? ORDER BY Id LIMIT %3")
                               .arg(columns, table.name)
                               .arg(batch),
                           {lastId}})
                    : file.select(
                          {QStringLiteral("SELECT %1 FROM %2").arg(columns, table.name), {}});
            if (!rows || !server.ok()) {
                // The commit of a failed transaction rolls it back and reports why.
                server.commit();
                out << QStringLiteral("La tabla %1 no se pudo copiar. No se copió nada.\n")
                           .arg(table.name);
                return result;
            }
            if (rows->isEmpty())
                break;
            for (qint64 start = 0; start < rows->rowCount(); start += batch) {
                const qint64 end = std::min(rows->rowCount(), start + batch);
                QVariantList values;
                values.reserve(int((end - start) * columnCount));
                for (qint64 r = start; r < end; ++r) {
                    for (int field = 0; field < columnCount; ++field)
                        values << rows->value(field, r);
                }
                server.exec(
                    {QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table.name, columns) +
                         QStringList(int(end - start), row).join(QStringLiteral(", ")),
                     values});
            }
            copied += rows->rowCount();
            if (progress)
                progress(copied, total);
            if (!table.hasId || rows->rowCount() < batch)
                break;
            lastId = rows->number(0, rows->rowCount() - 1);
        }
    }
    for (const QString& table : keptBy)
        server.exec({QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(table), {}});
    Schema::identitiesPastStored(server);
    countersPastStored(server);
    // The planner's statistics of the copied rows now, not when the server's own vacuum gets
    // round to the new tables: until then it plans the screens' reads as for empty tables.
    server.exec({QStringLiteral("ANALYZE"), {}});

    // Both sides' figures, table by table, before anything is committed.
    bool same = true;
    out << QStringLiteral("%1  %2  %3\n")
               .arg(QStringLiteral("tabla / columna"), -34)
               .arg(QStringLiteral("archivo"), 16)
               .arg(QStringLiteral("servidor"), 16);
    for (const Table& table : tables) {
        const QString inFile = figuresOf(
            table, [&](const Db::Statement& statement) { return file.select(statement); });
        const QString onServer = figuresOf(
            table, [&](const Db::Statement& statement) { return server.select(statement); });
        const QStringList fileParts = inFile.split(QLatin1Char('|'));
        const QStringList serverParts = onServer.split(QLatin1Char('|'));
        QStringList labels{table.name + QStringLiteral(" (filas)")};
        for (const Column& column : table.columns) {
            if (column.whole)
                labels << QStringLiteral("  suma de ") + column.name;
        }
        for (int i = 0; i < labels.size(); ++i) {
            const QString a = fileParts.value(i);
            const QString b = serverParts.value(i);
            // Project_Counter's numbers on the server may be past the file's counter.
            const bool counter = table.name == QLatin1String("Project_Counter") && i > 0;
            const bool equal = !a.isEmpty() && (a == b || counter);
            same = same && equal;
            out << QStringLiteral("%1  %2  %3%4\n")
                       .arg(labels.at(i), -34)
                       .arg(a, 16)
                       .arg(b, 16)
                       .arg(equal ? QString() : QStringLiteral("  <- DISTINTO"));
        }
    }
    file.finish();
    if (!server.ok()) {
        // The commit of a failed transaction rolls it back and reports why.
        server.commit();
        out << QStringLiteral("El servidor no aceptó la copia: no se guardó nada.\n");
        return result;
    }
    if (!same) {
        out << QStringLiteral("Las cifras no coinciden: no se guardó nada en el servidor.\n");
        return result; // the transaction is rolled back as it goes
    }
    if (server.commit() != Db::kOk) {
        out << QStringLiteral("El servidor no aceptó la copia: no se guardó nada.\n");
        return result;
    }
    result.copied = true;
    out << QStringLiteral("Copiadas %1 filas de %2 tablas.\n").arg(copied).arg(tables.size());
    return result;
}

} // namespace ServerCopy
