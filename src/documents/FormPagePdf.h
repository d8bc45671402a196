#pragma once

#include "WorkbookDocuments.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// A one-page document of labelled values on A4, for the short documents that have no table of
// lines (a cash receipt): the workshop's heading, a title, the values one under the other, a
// note and the two signature lines.
namespace Documents {

struct FormPage {
    QStringList heading; // the workshop's lines, its name first
    QString title;       // "RECIBO DE CAJA N° 12"
    QVector<QPair<QString, QString>> values;
    QString note;
    QStringList signatures; // the workshop's caption, then the client's
};

// Draws the page as a PDF at `path`, replacing an earlier file only once the new one is
// complete.
DocumentResult writeFormPdf(const FormPage& page, const QString& path);

} // namespace Documents
