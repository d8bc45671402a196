#pragma once

#include <QString>

class QWidget;

namespace Documents {
class DocumentPages;
}

// Every document the program prints goes through here. The window program prints through the
// system's print dialog (CUPS on Debian); tests install a printer that records what would be
// printed, so that no print dialog ever opens in a test.
namespace DocumentPrinting {

// What one print request held: the document's title and how many pages it has.
struct Job {
    QString title;
    int pages = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints the pages, asking the user first; false when the user cancelled or the printer
    // could not be painted on.
    virtual bool print(const Documents::DocumentPages& pages, QWidget* parent) = 0;
};

// The printer in use; without one, the system's print dialog.
void setPrinter(Printer* printer);

bool print(const Documents::DocumentPages& pages, QWidget* parent);

// What a print request would hold, counted on an A4 page as the PDF has it.
Job jobOf(const Documents::DocumentPages& pages);

} // namespace DocumentPrinting
