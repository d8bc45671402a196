/*
 * Carries out the client history's document commands for one stored quotation or invoice: writing
 * its documents again, printing, and opening one on the desktop. Writing again and printing always
 * reload the project through load(), which warns on a refusal and stops. Opening first looks for
 * files by the listed kind and number, and loads the project only when neither file is found.
 * Paths in messages go through shown(), relative to the program folder and with the platform's
 * separators.
 */
#include "ProjectActions.h"

#include "DesktopOpening.h"
#include "DocumentPages.h"
#include "DocumentPrinting.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "ProjectDocuments.h"

#include <QDir>
#include <QFileInfo>

namespace ProjectActions {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QDir(ProgramFolder::path()).relativeFilePath(path));
}

void warn(const QString& text) {
    Messages::show(text, Messages::Icon::Warning, Messages::Buttons::Ok, kTitle);
}

// The project as stored now; nullopt after a message when it gives no documents.
std::optional<Documents::DocumentValues> load(const Listed& project) {
    QString refusal;
    std::optional<Documents::DocumentValues> values = ProjectDocuments::load(project.id, &refusal);
    // A null result with an empty refusal returns without any message here.
    if (!values && !refusal.isEmpty())
        warn(refusal);
    return values;
}

// Checks both the workbook and the PDF of every document kind the project has. It lists only those
// present on disk, in that order, as shown paths.
QStringList existingFiles(const Documents::DocumentValues& values) {
    QStringList existing;
    for (Documents::DocumentKind kind : Documents::documentsOf(values)) {
        for (const QString& path : {Documents::workbookPath(kind, values.number),
                                    Documents::pdfPath(kind, values.number)}) {
            if (QFileInfo::exists(path))
                existing << shown(path);
        }
    }
    return existing;
}

} // namespace

QString replaceQuestion(const QString& project, const QStringList& existing) {
    return QStringLiteral("Ya existen documentos de %1:\n%2\n\n¿Desea reemplazarlos por "
                          "documentos escritos de nuevo con los datos guardados?")
        .arg(project, existing.join(QLatin1Char('\n')));
}

void writeAgain(const Listed& project) {
    const std::optional<Documents::DocumentValues> values = load(project);
    if (!values)
        return;
    const QString name = ProjectDocuments::named(values->document(), values->number);
    const QStringList existing = existingFiles(*values);
    // When no file exists nothing would be replaced, so writing starts without a question.
    if (!existing.isEmpty()) {
        Messages::Box question;
        question.text = replaceQuestion(name, existing);
        question.icon = Messages::Icon::Question;
        question.buttons = Messages::Buttons::YesNo;
        question.title = kTitle;
        question.defaultAnswer = Messages::Answer::No; // Enter keeps the files
        if (Messages::show(question) != Messages::Answer::Yes)
            return;
    }
    // An empty string means the documents were written.
    const QString error = Documents::writeProject(*values);
    if (!error.isEmpty()) {
        warn(QStringLiteral("No se pudieron escribir los documentos de %1:\n%2").arg(name, error));
        return;
    }
    // Reports the workbook and PDF path of every document kind, in the order documentsOf gives
    // them.
    QStringList written;
    for (Documents::DocumentKind kind : Documents::documentsOf(*values))
        written << shown(Documents::workbookPath(kind, values->number))
                << shown(Documents::pdfPath(kind, values->number));
    Messages::show(QStringLiteral("Se escribieron de nuevo los documentos de %1:\n%2")
                       .arg(name, written.join(QLatin1Char('\n'))),
                   Messages::Icon::Information, Messages::Buttons::Ok, kTitle);
}

// Prints from the values stored now, laid out by DocumentPages, and not from any file on disk.
void print(const Listed& project, QWidget* parent) {
    const std::optional<Documents::DocumentValues> values = load(project);
    if (!values)
        return;
    DocumentPrinting::print(Documents::DocumentPages::of(values->document(), *values), parent);
}

// Looks for files by the listed document and number without reading the project. Only when both
// the PDF and the workbook are absent is the project loaded and its document written again; the
// PDF path is then the one opened.
void open(const Listed& project) {
    QString path = Documents::pdfPath(project.document, project.number);
    if (!QFileInfo::exists(path)) {
        const QString workbook = Documents::workbookPath(project.document, project.number);
        if (QFileInfo::exists(workbook)) {
            path = workbook;
        } else {
            const std::optional<Documents::DocumentValues> values = load(project);
            if (!values)
                return;
            const Documents::DocumentResult written =
                Documents::writeDocument(values->document(), *values);
            if (!written.ok()) {
                warn(QStringLiteral("El documento %1 no existe y no se pudo escribir de nuevo:\n%2")
                         .arg(shown(path), written.error));
                return;
            }
        }
    }
    // Only the no-program outcome gets a message; any other outcome passes silently.
    if (DesktopOpening::open(path) == DesktopOpening::Outcome::NoProgram)
        warn(DesktopOpening::noProgramText(path));
}

} // namespace ProjectActions
