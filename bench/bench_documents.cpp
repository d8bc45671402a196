// Writes each sale document (its workbook and its PDF) N times (default 200) into a temporary
// program folder and prints the milliseconds one document takes.
#include "DocumentBench.h"
#include "DocumentSample.h"
#include "ProgramFolder.h"
#include "WorkbookDocuments.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

using namespace Documents;

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    // Numbers and dates in the documents are formatted for Spanish (Colombia), as the program
    // formats them.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    const int rounds = DocumentBench::rounds(argc, argv, 200, "bench_documents [ROUNDS]");
    // Exit code 2 signals bad usage, while 1 signals a failed preparation or document.
    if (rounds == 0)
        return 2;

    QTemporaryDir folder;
    if (!DocumentBench::prepareFolder(folder))
        return 1;

    DocumentValues v = DocumentSample::record();

    // Each entry pairs the printed name with the export function that writes that document from
    // the same values.
    const struct {
        const char* name;
        DocumentResult (*produce)(const DocumentValues&);
    } documents[] = {{"factura", export_factura},
                     {"cuenta de cobro", export_CCobro},
                     {"cotizacion", export_cotizacion}};
    for (const auto& document : documents) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < rounds; ++i) {
            // Numbers cycle 1 to 20. Round 0 writes number 1, and round 20 writes it again over
            // the existing files, so both cases are timed.
            v.number = i % 20 + 1; // new files and replaced ones
            const DocumentResult result = document.produce(v);
            if (!result.ok()) {
                std::fprintf(stderr, "%s: %s\n", document.name, qPrintable(result.error));
                return 1;
            }
        }
        // The time per document is the whole loop divided by rounds. For example, 200 documents in
        // 600 ms give 3.000 ms.
        std::printf("%-16s %6d documents  %.3f ms per document\n", document.name, rounds,
                    double(timer.nsecsElapsed()) / 1e6 / rounds);
    }
    return 0;
}
