#pragma once

#include "WorkbookDocuments.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// A document of labelled values on A4, for the short documents (a cash receipt, a client's
// statement): the workshop's heading, a title, the values one under the other, an optional
// table (its header repeated on each further page), a note and the two signature lines.
namespace Documents {

struct FormPage {
    QStringList heading; // the workshop's lines, its name first
    QString title;       // "RECIBO DE CAJA N° 12"
    QVector<QPair<QString, QString>> values;
    // The table under the values: its headers, each column's share of the width and whether
    // it is aligned to the right (amounts), and its rows (the last one in bold when
    // `tableTotalRow`).
    struct Column {
        QString header;
        double share = 1;
        bool right = false;
    };
    QVector<Column> tableColumns;
    QVector<QStringList> tableRows;
    bool tableTotalRow = false;
    QString note;
    QStringList signatures; // the workshop's caption, then the client's
};

// Draws the page as a PDF at `path`, replacing an earlier file only once the new one is
// complete.
DocumentResult writeFormPdf(const FormPage& page, const QString& path);

} // namespace Documents
