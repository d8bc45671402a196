/*
 * Sends each print request to the installed Printer when one is set, and otherwise to the system
 * print dialog on a high-resolution QPrinter, where cancelling returns false and accepting returns
 * the result of painting the pages. jobOf counts pages on a PDF writer with the same page setup,
 * writing into memory only.
 */
#include "DocumentPrinting.h"

#include "DocumentPages.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace DocumentPrinting {
namespace {

Printer* g_printer = nullptr;

bool printWithDialog(const Documents::DocumentPages& pages, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages.title());
    Documents::DocumentPages::setUpPage(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir %1").arg(pages.title()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return pages.paint(printer);
}

} // namespace

void setPrinter(Printer* printer) {
    g_printer = printer;
}

bool print(const Documents::DocumentPages& pages, QWidget* parent) {
    return g_printer ? g_printer->print(pages, parent) : printWithDialog(pages, parent);
}

Job jobOf(const Documents::DocumentPages& pages) {
    QBuffer sink;
    // The buffer is opened so the writer has a device to write to; its bytes are dropped when the
    // function returns, since only the title and page count are kept.
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    Documents::DocumentPages::setUpPage(writer);
    return {pages.title(), pages.pageCount(writer)};
}

} // namespace DocumentPrinting
