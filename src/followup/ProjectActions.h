#pragma once

#include "WorkbookDocuments.h"

#include <QString>

class QWidget;

// What the client history does with a stored quotation or invoice: its documents written
// again from the stored rows, its document printed, its document opened on the desktop. Each
// reads the project afresh, so it acts on what is stored now; every message goes through
// Messages.
namespace ProjectActions {

// A listed quotation or invoice: its own Project.Id, and the document it is known by with the
// number it is filed under.
struct Listed {
    qint64 id = 0;
    Documents::DocumentKind document = Documents::DocumentKind::Invoice;
    qint64 number = 0;
};

// "DOCUMENTOS": writes the project's documents again (workbooks and PDF) under their names.
// When any of them exists already, the clerk is asked first, and "No" keeps every file as it is.
void writeAgain(const Listed& project);

// "IMPRIMIR": the project's document through the print dialog.
void print(const Listed& project, QWidget* parent);

// "ABRIR": the project's document with the desktop's program: the PDF, or the workbook where
// only that was written (a document from before the PDF). When neither file is there, the
// document is written again first (nothing is replaced: its files are missing).
void open(const Listed& project);

// The box titles, and the question before files are replaced.
inline const QString kTitle = QStringLiteral("Documentos");
QString replaceQuestion(const QString& project, const QStringList& existing);

} // namespace ProjectActions
