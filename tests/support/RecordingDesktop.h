#pragma once

#include "DesktopOpening.h"
#include "DocumentPages.h"
#include "DocumentPrinting.h"

#include <QStringList>
#include <QVector>

// Stand-ins for the desktop in screen tests: a printer that records what would be printed
// (title and pages) instead of opening the print dialog, and an opener that records the files
// handed to the desktop, answering as told.
class RecordingPrinter : public DocumentPrinting::Printer {
public:
    RecordingPrinter() { DocumentPrinting::setPrinter(this); }
    ~RecordingPrinter() override { DocumentPrinting::setPrinter(nullptr); }
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    QVector<DocumentPrinting::Job> jobs;
    bool print(const Documents::DocumentPages& pages, QWidget*) override {
        jobs.append(DocumentPrinting::jobOf(pages));
        return true;
    }
};

class RecordingOpener : public DesktopOpening::Opener {
public:
    RecordingOpener() { DesktopOpening::setOpener(this); }
    ~RecordingOpener() override { DesktopOpening::setOpener(nullptr); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    QStringList opened;
    DesktopOpening::Outcome answer = DesktopOpening::Outcome::Opened;
    DesktopOpening::Outcome open(const QString& path) override {
        opened << path;
        return answer;
    }
};
