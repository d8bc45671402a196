// Draws an invoice's PDF N times (default 100) into a temporary program folder and prints the
// milliseconds one PDF takes, beside the same invoice's workbook written in the same run and,
// where LibreOffice is installed, beside LibreOffice converting that workbook to PDF.
// With a folder as second argument it also leaves one invoice and one quotation there, both
// workbook and PDF, to look at.
#include "DocumentBench.h"
#include "DocumentSample.h"
#include "ProgramFolder.h"
#include "WorkbookDocuments.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace Documents;

namespace {

// A logo as a workshop would give one: a wide picture of a few hundred pixels.
void makeLogo(const QString& path) {
    // A wide canvas filled with transparency first, so everything outside the circle and the
    // letters stays see-through in the saved PNG.
    QImage logo(900, 420, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x5B, 0x3A, 0x1E));
    painter.setPen(Qt::NoPen);
    // The circle spans 20 to 400 on both axes, leaving a 20-pixel margin inside the 420-pixel
    // height; the text box at x 430 starts beside it.
    painter.drawEllipse(QRectF(20, 20, 380, 380));
    painter.setPen(QPen(QColor(0xEE, 0xE6, 0xD8), 26));
    painter.drawLine(QPointF(110, 300), QPointF(310, 120));
    painter.setPen(QColor(0x5B, 0x3A, 0x1E));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(150);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(430, 60, 470, 300), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("LR"));
    // Painting is ended before the image is saved, so the file holds the finished drawing.
    painter.end();
    logo.save(path, "PNG");
}

// Nanoseconds over 1e6 give milliseconds, shared out over the rounds: 2.5e9 ns over 100 rounds is
// 25 ms a document. main returns before this whenever rounds is zero.
double perRound(const QElapsedTimer& timer, int rounds) {
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    // A zero here ends the run with status 2, before any folder is prepared.
    const int rounds = DocumentBench::rounds(argc, argv, 100, "bench_pdf [ROUNDS [KEEP_FOLDER]]");
    if (rounds == 0)
        return 2;

    // The folder and everything written into it are removed when main returns.
    QTemporaryDir folder;
    if (!DocumentBench::prepareFolder(folder))
        return 1;
    makeLogo(QDir(folder.path()).filePath(QStringLiteral("logo.png")));
    DocumentValues v = DocumentSample::fullRecord(8);
    // With NO_LOGO set, the documents carry no picture, so the PDF time can be read without the
    // image's cost; otherwise the name is relative to the prepared folder.
    v.workshop.logo = qEnvironmentVariableIsSet("NO_LOGO") ? QString() : QStringLiteral("logo.png");

    // The workbook alone, then the PDF alone, from the same filled template.
    FilledTemplate filled(DocumentKind::Invoice, v);
    // Filled once to stop early on a template error and to take the texts the PDF loop reuses; the
    // timed loop fills anew each round, so the workbook time includes the filling.
    if (!filled.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(filled.error()));
        return 1;
    }
    const TemplateTexts texts = filled.texts();
    QElapsedTimer timer;
    timer.start();
    DocumentResult book;
    for (int i = 0; i < rounds; ++i) {
        FilledTemplate again(DocumentKind::Invoice, v);
        // The last workbook is kept because its path is what LibreOffice converts below.
        book = again.save();
        if (!book.ok()) {
            std::fprintf(stderr, "workbook: %s\n", qPrintable(book.error));
            return 1;
        }
    }
    const double workbookMs = perRound(timer, rounds);

    // Every round writes the same file over, so the folder holds one PDF however many rounds run.
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("FACTURA_7.pdf"));
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        const DocumentResult result = writePdf(DocumentKind::Invoice, v, texts, pdf);
        if (!result.ok()) {
            std::fprintf(stderr, "pdf: %s\n", qPrintable(result.error));
            return 1;
        }
    }
    const double pdfMs = perRound(timer, rounds);
    std::printf("invoice workbook   %6d documents  %8.3f ms per document (reference)\n", rounds,
                workbookMs);
    std::printf("invoice PDF        %6d documents  %8.3f ms per document  %s 20 ms\n", rounds,
                pdfMs, pdfMs <= 20 ? "<=" : ">");

    // Looks for "soffice" first and falls back to "libreoffice"; both empty means no comparison.
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty()) {
        std::printf("LibreOffice is not installed here: no comparison, the PDF time alone.\n");
    } else {
        QTemporaryDir out;
        QTemporaryDir profile;
        // A throwaway profile folder keeps the conversion apart from any profile the user already
        // has.
        const QStringList arguments{QStringLiteral("-env:UserInstallation=file://") +
                                        profile.path(),
                                    QStringLiteral("--headless"),
                                    QStringLiteral("--convert-to"),
                                    QStringLiteral("pdf"),
                                    QStringLiteral("--outdir"),
                                    out.path(),
                                    book.path};
        // The first run sets up LibreOffice's profile; the second one is timed.
        QProcess::execute(office, arguments);
        timer.restart();
        const int status = QProcess::execute(office, arguments);
        // One conversion, not a per-round mean: the ratio below sets it against one average PDF,
        // so 2000 ms against 10 ms prints 200 times.
        const double officeMs = double(timer.nsecsElapsed()) / 1e6;
        if (status != 0) {
            std::printf("LibreOffice could not convert the workbook (status %d).\n", status);
        } else {
            std::printf("LibreOffice       %6d document   %8.3f ms (workbook to PDF)\n", 1,
                        officeMs);
            std::printf("the program's PDF is %.0f times faster\n", officeMs / pdfMs);
        }
    }

    if (argc > 2) {
        const QString keep = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(keep);
        v.number = 7;
        DocumentValues quotation = v;
        quotation.kind = DocumentValues::Kind::Quotation;
        // The quotation is written only when the invoice came back with an empty error; the first
        // non-empty error is the one reported.
        const QString error = writeProject(v).isEmpty() ? writeProject(quotation) : QString();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        for (const QString& sub : {kInvoiceFolder, kCollectionFolder, kQuotationFolder}) {
            const QDir dir(ProgramFolder::file(sub));
            for (const QString& name : dir.entryList(QDir::Files)) {
                // Any file of the same name is removed first, since QFile::copy does not overwrite
                // an existing file.
                QFile::remove(QDir(keep).filePath(name));
                QFile::copy(dir.filePath(name), QDir(keep).filePath(name));
            }
        }
    }
    return 0;
}
