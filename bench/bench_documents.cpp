// Writes each sale document N times (default 200) into a temporary program folder and prints the
// milliseconds one document takes.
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
    for (const QString& name : {kInvoiceTemplate, kCollectionTemplate, kQuotationTemplate})
        if (!QFile::copy(QStringLiteral(TARVELO_TEMPLATE_DIR "/") + name,
                         QDir(folder.path()).filePath(name))) {
            std::fprintf(stderr, "template %s not found\n", qPrintable(name));
            return 1;
        }

    DocumentValues v;
    v.date = QDate(2024, 3, 15);
    v.deliveryDate = QDate(2024, 3, 25);
    v.clientName = QStringLiteral("CARLOS PÉREZ");
    v.clientDocument = QStringLiteral("1020304050");
    v.clientAddress = QStringLiteral("CALLE 10 # 5-20");
    v.clientPhone = QStringLiteral("3101234567");
    v.description = QStringLiteral("COCINA INTEGRAL EN ROBLE CON 6 PUERTAS");
    v.subtotal = 1234567;
    v.iva = 234568;
    v.total = 1469135;
    v.deposit = 700000;
    v.balance = 769135;
    v.days = QStringLiteral("10");
    v.requiresIva = true;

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
            v.number = QString::number(i % 20 + 1); // new files and replaced ones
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
