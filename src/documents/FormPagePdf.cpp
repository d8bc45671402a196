/*
 * Draws a FormPage as an A4 PDF at 300 dots per inch, top to bottom, with a running `top` position
 * in device units that each drawing step moves down. writeFormPdf opens a QSaveFile and lets
 * DocumentPages::setUpPage size the page. It then paints the heading, the ruled title, the label
 * and value rows, the table through drawTable, the note and the signature lines, and commits the
 * file only when painting ended well. drawTable shares the writer, the painter and `top` with its
 * caller and may start new pages, so whatever follows it lands on the page the table ended on.
 */
#include "FormPagePdf.h"

#include "DocumentPages.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Documents {

namespace {

DocumentResult failedAt(const QString& path, const QString& why) {
    DocumentResult result;
    result.error = QStringLiteral("No se pudo escribir el documento %1: %2")
                       .arg(QDir::toNativeSeparators(path), why);
    return result;
}

// Millimetres on the device.
double mm(const QPaintDevice& device, double millimetres) {
    // The vertical logical resolution serves both axes; at the 300 dpi writeFormPdf sets, 20 mm is
    // 20 × 300 / 25.4 ≈ 236 device units.
    return millimetres * device.logicalDpiY() / 25.4;
}

// The page's table from `top` on, a new page (its header again) when a row would pass the
// bottom margin; `top` ends under the last row.
void drawTable(const FormPage& page, QPdfWriter& writer, QPainter& painter, double left,
               double width, double& top) {
    // Without columns nothing is drawn and `top` is left as it was, without even the 4 mm gap.
    if (page.tableColumns.isEmpty())
        return;
    // Shares are relative weights, and each column is width × share / total: shares 2, 1 and 1
    // over 2000 units give 1000, 500 and 500.
    double shares = 0;
    for (const FormPage::Column& column : page.tableColumns)
        shares += column.share;
    const double rowHeight = mm(writer, 6);
    // Rows stop 20 mm above the foot of the page, the same margin a continued page starts at from
    // the top.
    const double bottom = writer.height() - mm(writer, 20);
    const double pad = mm(writer, 1);
    const QFont plain(QStringLiteral("Arial"), 9);
    const QFont bold(QStringLiteral("Arial"), 9, QFont::Bold);
    const auto drawRow = [&](const QStringList& cells, const QFont& font, bool ruled) {
        painter.setFont(font);
        double x = left;
        for (int col = 0; col < page.tableColumns.size(); ++col) {
            const FormPage::Column& column = page.tableColumns.at(col);
            const double w = width * column.share / shares;
            // cells.value(col) gives an empty text for a row shorter than the columns;
            // TextDontClip lets a long cell run past its box instead of being cut.
            painter.drawText(QRectF(x + pad, top, w - 2 * pad, rowHeight),
                             (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                                 Qt::TextDontClip,
                             cells.value(col));
            x += w;
        }
        top += rowHeight;
        if (ruled)
            painter.drawLine(QPointF(left, top), QPointF(left + width, top));
    };
    top += mm(writer, 4);
    QStringList headers;
    for (const FormPage::Column& column : page.tableColumns)
        headers << column.header;
    drawRow(headers, bold, true);
    for (int r = 0; r < page.tableRows.size(); ++r) {
        // This is checked before every body row, though not before the first header; a row that
        // would cross the bottom margin goes to a fresh page, where the header is drawn again
        // first.
        if (top + rowHeight > bottom) {
            writer.newPage();
            top = mm(writer, 20);
            drawRow(headers, bold, true);
        }
        // Only the last row can be the total: with tableTotalRow it gets a rule above it and the
        // bold font, while other body rows get no rule.
        const bool total = page.tableTotalRow && r + 1 == page.tableRows.size();
        if (total)
            painter.drawLine(QPointF(left, top), QPointF(left + width, top));
        drawRow(page.tableRows.at(r), total ? bold : plain, false);
    }
}

} // namespace

DocumentResult writeFormPdf(const FormPage& page, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failedAt(path, file.errorString());
    bool drawn = false;
    {
        // The writer lives only in this block, so it is destroyed before the file is committed
        // below.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(page.title);
        writer.setCreator(QStringLiteral("POS Tarvelo"));
        DocumentPages::setUpPage(writer);
        QPainter painter;
        if (painter.begin(&writer)) {
            const double left = mm(writer, 20);
            // Both side margins are 20 mm; on an A4 page about 2480 units wide at 300 dpi, that
            // leaves about 2008.
            const double width = writer.width() - 2 * left;
            double top = mm(writer, 20);
            const auto line = [&](const QString& text, const QFont& font, Qt::Alignment align,
                                  double height) {
                painter.setFont(font);
                painter.drawText(QRectF(left, top, width, height), int(align) | Qt::TextWordWrap,
                                 text);
                top += height;
            };
            QFont name(QStringLiteral("Arial"), 16, QFont::Bold);
            QFont plain(QStringLiteral("Arial"), 10);
            QFont bold(QStringLiteral("Arial"), 10, QFont::Bold);
            QFont title(QStringLiteral("Arial"), 14, QFont::Bold);
            // The first heading line, the name, takes 16 pt bold in 9 mm; each further line is 10
            // pt in 5 mm.
            for (int i = 0; i < page.heading.size(); ++i)
                line(page.heading.at(i), i == 0 ? name : plain, Qt::AlignHCenter,
                     mm(writer, i == 0 ? 9 : 5));
            top += mm(writer, 6);
            painter.drawLine(QPointF(left, top), QPointF(left + width, top));
            // The title sits between two rules: one above it and, after line() has moved `top`
            // down 12 mm, one below it.
            line(page.title, title, Qt::AlignCenter, mm(writer, 12));
            painter.drawLine(QPointF(left, top), QPointF(left + width, top));
            top += mm(writer, 8);
            // Each value takes a 7 mm row, with the label bold in the left 45 % of the width and
            // the value plain in the remaining 55 %.
            for (const auto& [label, value] : page.values) {
                painter.setFont(bold);
                painter.drawText(QRectF(left, top, width * 0.45, mm(writer, 7)),
                                 Qt::AlignLeft | Qt::AlignVCenter, label);
                painter.setFont(plain);
                painter.drawText(QRectF(left + width * 0.45, top, width * 0.55, mm(writer, 7)),
                                 Qt::AlignLeft | Qt::AlignVCenter, value);
                top += mm(writer, 7);
            }
            drawTable(page, writer, painter, left, width, top);
            // The note and the signatures stay together on the page.
            if (!page.tableColumns.isEmpty() && top + mm(writer, 60) > writer.height()) {
                // This break happens only after a table, when fewer than 60 mm remain to the
                // page's edge; the 6 mm gap, the 12 mm note, the 25 mm gap and the 6 mm captions
                // use at most 49 of them.
                writer.newPage();
                top = mm(writer, 20);
            }
            top += mm(writer, 6);
            if (!page.note.isEmpty())
                line(page.note, plain, Qt::AlignLeft, mm(writer, 12));
            top += mm(writer, 25);
            // The two signature blocks have equal widths, half = (width − 20 mm) / 2, and the
            // second starts at left + half + 20 mm; at about 2008 units wide, each is about 886.
            const double half = (width - mm(writer, 20)) / 2;
            // Signatures beyond the second are not drawn; each caption goes in a 6 mm box under
            // its line.
            for (int i = 0; i < page.signatures.size() && i < 2; ++i) {
                const double x = left + i * (half + mm(writer, 20));
                painter.drawLine(QPointF(x, top), QPointF(x + half, top));
                painter.setFont(plain);
                painter.drawText(QRectF(x, top, half, mm(writer, 6)), Qt::AlignCenter,
                                 page.signatures.at(i));
            }
            // When begin fails, `drawn` stays false, so the file is never committed and an earlier
            // file at `path` is kept.
            drawn = painter.end();
        }
    }
    // Without a commit, the QSaveFile discards what was written when it goes out of scope.
    if (!drawn || !file.commit())
        return failedAt(path, file.errorString());
    DocumentResult result;
    result.path = path;
    return result;
}

} // namespace Documents
