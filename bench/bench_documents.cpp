// Writes each sale document N times (default 200) into a temporary program folder and prints the
// milliseconds one document takes.
#include "DocumentSample.h"
#include "ProgramFolder.h"
#include "SaleDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

using namespace SaleDocuments;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    if (rounds <= 0) {
        std::fprintf(stderr, "usage: bench_documents [ROUNDS]\n");
        return 2;
    }

    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    const QString missing = DocumentSample::copyTemplates(folder.path());
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "template %s not found\n", qPrintable(missing));
        return 1;
    }

    DocumentValues v = DocumentSample::record();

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
            v.number = i % 20 + 1; // new files and replaced ones
            const DocumentResult result = document.produce(v);
            if (!result.ok()) {
                std::fprintf(stderr, "%s: %s\n", document.name, qPrintable(result.error));
                return 1;
            }
        }
        std::printf("%-16s %6d documents  %.3f ms per document\n", document.name, rounds,
                    double(timer.nsecsElapsed()) / 1e6 / rounds);
    }
    return 0;
}
