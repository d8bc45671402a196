/*
 * Lays out invoices, quotations and collection accounts on A4 pages and paints them onto a paged
 * device. Composer walks a document's sections in order and places each one through Sheet, which
 * keeps the vertical cursor, the page number and the callbacks that a page break runs:
 * continuation heading, footer and repeated table heading. Wrapped breaks text into lines so that
 * a long text can be split across pages. paint() runs Composer twice. The first run has no painter
 * and only counts pages. The second paints, and its footers use that count for "Página X de N", so
 * both runs must take exactly the same steps.
 */
#include "DocumentPages.h"

#include "Dates.h"
#include "WorkbookDocuments.h"
#include "WorkshopLogo.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Documents {
namespace {

// Ink for the values, a softer grey for captions, the templates' brown for the workshop's name,
// the rules and the table's heading, and the templates' beige behind the section headings.
const QColor kInk(30, 30, 30);
const QColor kMuted(96, 96, 96);
const QColor kAccent(0x5B, 0x3A, 0x1E);
const QColor kBand(0xEE, 0xE6, 0xD8);
// Hairlines under table rows and totals rows, the footer's rule and the frame of the facts box.
const QColor kRule(0xC8, 0xBC, 0xAA);
// Fill behind the table rows with an odd index, so the rows alternate.
const QColor kStripe(0xFA, 0xF7, 0xF2);

// The page in millimetres: A4 with the document's own margins; the footer sits in the bottom
// margin, under the last line the content may take.
constexpr double kPageWidth = 210;
constexpr double kPageHeight = 297;
constexpr double kSide = 16;
constexpr double kTop = 14;
// need() breaks pages against this line: 297 − 22 = 275 mm, which leaves 7 mm above the footer's
// rule at 282 mm.
constexpr double kContentBottom = kPageHeight - 22;
constexpr double kFooterTop = kPageHeight - 15;

// How long a quotation is valid: the expiry marks it after fifteen days.
constexpr int kQuotationDays = 15;

// Every font on the page is made here, so a change of family or hinting reaches all of them; sizes
// are in points, and bold and italic are off unless asked for.
QFont typeFace(double points, bool bold = false, bool italic = false) {
    QFont font;
    // Arial's metrics, as the templates use, where the machine has them.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // The page is vector text: hinting glyphs to a device grid gains nothing there, and running
    // the fonts' hinting programs was most of the time a document took.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Zero is written as "$ 0" directly; any other amount gets "$ " in front of its Amounts::display
// form.
QString money(qint64 amount) {
    return QStringLiteral("$ ") + (amount == 0 ? QStringLiteral("0") : Amounts::display(amount));
}

// A percentage as the locale writes a number: "19", "19,5" in es_CO.
QString percent(const Amounts::Decimal& rate) {
    // Amounts::text gives a '.' decimal point, which is swapped for the locale's, so a rate of
    // 19.5 prints as "19,5" where the comma is the decimal point.
    QString text = Amounts::text(rate);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Only exactly one is singular; every other count, zero included, is plural and written with the
// locale's number formatting.
QString days(qint64 count) {
    return count == 1 ? QStringLiteral("1 día")
                      : QStringLiteral("%1 días").arg(QLocale().toString(count));
}

// An invalid date gives an empty string, so its field shows blank.
QString shortDate(const QDate& date) {
    return date.isValid() ? Dates::toShort(date) : QString();
}

// A text broken into lines of a width on the device's own measures. Its lines are drawn all
// together or a few at a time, so that a long text goes on across a page break.
class Wrapped {
public:
    Wrapped(const QString& text, const QFont& font, double width, QPaintDevice* device,
            Qt::Alignment alignment = Qt::AlignLeft) {
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
            // QTextLayout cannot be copied, so each paragraph's layout is owned through a
            // unique_ptr, and the line entries refer back to it by index.
            auto layout = std::make_unique<QTextLayout>(paragraph, font, device);
            QTextOption option(alignment);
            // A word wider than the column is broken anywhere instead of running past the column's
            // edge.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout->setTextOption(option);
            layout->setCacheEnabled(true);
            layout->beginLayout();
            double y = 0;
            for (QTextLine line = layout->createLine(); line.isValid();
                 line = layout->createLine()) {
                line.setLeadingIncluded(true);
                // A width under one device unit is raised to one, so layout still goes ahead for a
                // column squeezed to nothing.
                line.setLineWidth(std::max(width, 1.0));
                line.setPosition(QPointF(0, y));
                y += line.height();
                // Lines from all paragraphs form one flat sequence of (layout, line number,
                // height), which draw() and the callers' page breaks index by position.
                m_lines.push_back({int(m_layouts.size()), line.lineNumber(), line.height()});
            }
            layout->endLayout();
            m_layouts.push_back(std::move(layout));
        }
    }

    int lineCount() const { return int(m_lines.size()); }
    double lineHeight(int line) const { return m_lines[std::size_t(line)].height; }
    double height() const {
        double sum = 0;
        for (const Line& line : m_lines)
            sum += line.height;
        return sum;
    }

    // Draws `count` lines from `first` (every line from it when negative), the first one's
    // top at `top`.
    void draw(QPainter* painter, double left, double top, int first = 0, int count = -1) const {
        if (!painter)
            return;
        const int end = count < 0 ? lineCount() : std::min(lineCount(), first + count);
        double y = top;
        for (int i = first; i < end; ++i) {
            const Line& entry = m_lines[std::size_t(i)];
            const QTextLine line = m_layouts[std::size_t(entry.layout)]->lineAt(entry.index);
            // Subtracting the line's own y within its paragraph puts the line's top at y,
            // whichever line of the paragraph it is.
            line.draw(painter, QPointF(left, y - line.y()));
            y += entry.height;
        }
    }

private:
    struct Line {
        int layout;
        int index;
        double height;
    };
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::vector<Line> m_lines;
};

// One pass over the pages: the first one measures (no painter) and counts the pages, the
// second paints them. Positions are in the device's units; mm() converts.
class Sheet {
public:
    // Device units per millimetre come from the logical DPI: at 1200 dpi that is 1200 / 25.4 ≈
    // 47.2 units per millimetre.
    Sheet(QPagedPaintDevice& device, QPainter* painter)
        : device(device)
        , painter(painter)
        , m_unit(device.logicalDpiY() / 25.4) {}

    QPagedPaintDevice& device;
    QPainter* painter;
    // Vertical cursor in device units from the top of the page; every section reads it and moves
    // it down.
    double y = 0;
    // Only breakPage() raises it, so after the measuring run it holds the page total.
    int page = 1;
    // Drawn at the top of every page after the first.
    std::function<void()> pageHeading;
    // Drawn at the bottom of every page once it is full.
    std::function<void()> pageFooter;
    // Set while a table is drawn: a page that breaks inside it says so at its foot, and the
    // next page starts with the table's heading again.
    std::function<void()> tableHeading;

    double mm(double millimetres) const { return millimetres * m_unit; }
    double left() const { return mm(kSide); }
    double right() const { return mm(kPageWidth - kSide); }
    double width() const { return right() - left(); }
    double bottom() const { return mm(kContentBottom); }

    // Marks where the content of the current page begins.
    void contentStarts() { m_contentTop = y; }
    // Room for `height` more on this page, else a new page (a page holding nothing yet takes
    // it as it is).
    void need(double height) {
        // The second test stops a block taller than a whole page from breaking page after page: if
        // nothing has been placed since the page's content began, the block goes here as it is.
        if (y + height > bottom() && y > m_contentTop)
            breakPage();
    }
    void breakPage();
    // breakPage() only draws the footer of a page it leaves, so the last page's footer comes from
    // here.
    void finish() {
        if (pageFooter)
            pageFooter();
    }

    // With no painter, as in the measuring run, these helpers draw nothing, while their callers
    // still move y the same way.
    void setPen(const QColor& colour) const {
        if (painter)
            painter->setPen(colour);
    }
    void fill(const QRectF& rect, const QColor& colour) const {
        if (painter)
            painter->fillRect(rect, colour);
    }
    void rule(double x1, double x2, double at, const QColor& colour, double thickness) const {
        if (!painter)
            return;
        painter->setPen(QPen(colour, mm(thickness)));
        painter->drawLine(QPointF(x1, at), QPointF(x2, at));
    }
    // One line of text in a box, aligned in it.
    void text(const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment alignment) const {
        if (!painter)
            return;
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(box, int(alignment | Qt::TextSingleLine), text);
    }
    // Measured on the device itself, so both runs get the same metrics.
    double lineHeight(const QFont& font) const { return QFontMetricsF(font, &device).height(); }

private:
    double m_unit;
    // Top of the current page's content, below any continuation heading.
    double m_contentTop = 0;
};

// The order matters. A continuation note is placed under the last row only while a table is open.
// Next comes the footer of the full page, and a new device page only when painting. The cursor
// then returns to the top margin, the continuation heading is drawn, the content top is marked,
// and finally the table heading repeats.
void Sheet::breakPage() {
    if (tableHeading) {
        const QFont font = typeFace(7.5, false, true);
        text(QRectF(left(), y + mm(1), width(), lineHeight(font)),
             QStringLiteral("Continúa en la página siguiente"), font, kMuted, Qt::AlignRight);
    }
    if (pageFooter)
        pageFooter();
    // The measuring run has no painter and only counts the page.
    if (painter)
        device.newPage();
    ++page;
    y = mm(kTop);
    if (pageHeading)
        pageHeading();
    contentStarts();
    if (tableHeading)
        tableHeading();
}

// A caption and its value, side by side in the client's block or above each other in the
// facts under the heading.
struct Field {
    QString label;
    QString value;
};

// Lays a document out on a sheet: the same steps measure it and paint it.
class Composer {
public:
    // pages is 0 in the measuring run; title goes into the continuation headings and footers, and
    // number into the first page's box.
    Composer(Sheet& sheet, DocumentKind kind, const DocumentValues& values,
             const TemplateTexts& texts, const QImage& logo, int pages, QString title,
             QString number)
        : s(sheet)
        , m_kind(kind)
        , v(values)
        , t(texts)
        , m_logo(logo)
        , m_pages(pages)
        , m_title(std::move(title))
        , m_number(std::move(number)) {}

    void run();

private:
    QPaintDevice* device() const { return &s.device; }

    void firstHeading();
    void continuationHeading();
    void footer();
    void facts(const QVector<Field>& fields);
    void client(const QVector<Field>& left, const QVector<Field>& right);
    void band(const QString& caption);
    void flow(const QString& text, const QFont& font, const QColor& colour);
    void linesTable();
    void tableHeading();
    void tableRow(const DocumentLine* line, int row);
    void totals();
    void amountDue();
    void notes(const QStringList& notes);
    void signatures();

    Sheet& s;
    DocumentKind m_kind;
    const DocumentValues& v;
    const TemplateTexts& t;
    const QImage& m_logo;
    int m_pages;
    QString m_title;
    QString m_number;
};

// The callbacks capture this, so they are valid only while run() is in progress; contentStarts()
// after the first heading makes that heading part of what comes before the first page's content.
void Composer::run() {
    s.y = s.mm(kTop);
    s.pageHeading = [this] { continuationHeading(); };
    s.pageFooter = [this] { footer(); };
    firstHeading();
    s.contentStarts();

    const Field name{QStringLiteral("Nombre"), v.clientName};
    const Field document{QStringLiteral("C.C. / NIT"), v.clientDocument};
    const Field address{QStringLiteral("Dirección"), v.clientAddress};
    const Field phone{QStringLiteral("Teléfono"), v.clientPhone};
    const QFont body = typeFace(9.5);
    switch (m_kind) {
    case DocumentKind::Invoice:
        facts({{QStringLiteral("Fecha"), shortDate(v.date)},
               {QStringLiteral("Entrega"), shortDate(v.deliveryDate)},
               {QStringLiteral("Forma de pago"), QStringLiteral("Efectivo")},
               {QStringLiteral("Orden de compra"), QStringLiteral("N/A")}});
        client({name, address}, {document, phone, {QStringLiteral("Ciudad"), t.city}});
        band(QStringLiteral("DESCRIPCIÓN DEL TRABAJO"));
        flow(v.description, body, kInk);
        linesTable();
        totals();
        break;
    case DocumentKind::Quotation:
        facts({{QStringLiteral("Fecha"), shortDate(v.date)},
               {QStringLiteral("Válida hasta"),
                shortDate(v.date.isValid() ? v.date.addDays(kQuotationDays) : QDate())},
               {QStringLiteral("Tiempo de fabricación"), v.days ? days(*v.days) : QString()}});
        client({name, address}, {document, phone});
        if (!t.greeting.trimmed().isEmpty()) {
            flow(t.greeting, body, kInk);
            s.y += s.mm(3);
        }
        band(QStringLiteral("DESCRIPCIÓN DEL TRABAJO"));
        flow(v.description, body, kInk);
        linesTable();
        totals();
        break;
    // A collection account has no line table and no totals block; a single framed amount takes
    // their place.
    case DocumentKind::CollectionAccount:
        facts({{QStringLiteral("Fecha"), shortDate(v.date)},
               {QStringLiteral("Factura N°"), QString::number(v.number)}});
        client({name}, {document, phone});
        if (!t.creditor.trimmed().isEmpty()) {
            band(QStringLiteral("DEBE A"));
            flow(t.creditor, body, kInk);
            s.y += s.mm(3);
        }
        amountDue();
        band(QStringLiteral("POR CONCEPTO DE"));
        flow(v.description, body, kInk);
        s.y += s.mm(3);
        break;
    }
    notes(t.notes);
    signatures();
    s.finish();
}

void Composer::firstHeading() {
    QPainter* p = s.painter;
    const double top = s.y;
    double textLeft = s.left();
    double logoHeight = 0;
    if (!m_logo.isNull()) {
        const QSizeF size =
            QSizeF(m_logo.size()).scaled(QSizeF(s.mm(38), s.mm(24)), Qt::KeepAspectRatio);
        if (p)
            p->drawImage(QRectF(QPointF(s.left(), top), size), m_logo);
        textLeft += size.width() + s.mm(5);
        logoHeight = size.height();
    }

    // The document's title and number in a framed box on the right.
    const double boxWidth = s.mm(62);
    const double boxLeft = s.right() - boxWidth;
    const double pad = s.mm(2.4);
    // Title and number are centred within the 62 mm box less 2.4 mm of padding on each side; the
    // box's height is both padded bands stacked.
    const Wrapped title(t.title, typeFace(12.5, true), boxWidth - 2 * pad, device(),
                        Qt::AlignHCenter);
    const Wrapped number(QStringLiteral("N° ") + m_number, typeFace(12, true), boxWidth - 2 * pad,
                         device(), Qt::AlignHCenter);
    const double titleBand = pad + title.height() + pad;
    const double boxHeight = titleBand + pad + number.height() + pad;
    // Only the drawing depends on the painter; the box's height is computed in both runs, so the
    // cursor moves the same way.
    if (p) {
        s.fill(QRectF(boxLeft, top, boxWidth, titleBand), kBand);
        p->setPen(QPen(kAccent, s.mm(0.35)));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(boxLeft, top, boxWidth, boxHeight));
        p->drawLine(QPointF(boxLeft, top + titleBand),
                    QPointF(boxLeft + boxWidth, top + titleBand));
        p->setPen(kInk);
        title.draw(p, boxLeft + pad, top + pad);
        p->setPen(kAccent);
        number.draw(p, boxLeft + pad, top + titleBand + pad);
    }

    // The workshop between the logo and the box: its name large, the rest below it.
    const double textWidth = boxLeft - s.mm(6) - textLeft;
    double y = top;
    bool first = true;
    // The large accent style goes only to the very first entry: a blank first entry is skipped,
    // and it also clears the flag, so the next entry is set small.
    for (const QString& text : t.heading) {
        if (text.trimmed().isEmpty()) {
            first = false;
            continue;
        }
        const Wrapped line(text.trimmed(), first ? typeFace(15, true) : typeFace(8.5), textWidth,
                           device());
        s.setPen(first ? kAccent : kMuted);
        line.draw(p, textLeft, y);
        y += line.height() + (first ? s.mm(1.2) : 0);
        first = false;
    }

    // The cursor moves below the tallest of the logo, the text column and the box, plus 4 mm;
    // after the rule comes another 5 mm.
    s.y = top + std::max({logoHeight, y - top, boxHeight}) + s.mm(4);
    s.rule(s.left(), s.right(), s.y, kAccent, 0.5);
    s.y += s.mm(5);
}

// Drawn by breakPage() on every page after the first: the first heading entry on the left half,
// the document's title on the right, then a rule.
void Composer::continuationHeading() {
    const QFont font = typeFace(10, true);
    const double height = s.lineHeight(font);
    const QString name = t.heading.isEmpty() ? QString() : t.heading.first().trimmed();
    const double half = s.width() / 2;
    s.text(QRectF(s.left(), s.y, half, height), name, font, kAccent, Qt::AlignLeft);
    s.text(QRectF(s.left() + half, s.y, half, height), m_title, font, kInk, Qt::AlignRight);
    s.y += height + s.mm(2);
    s.rule(s.left(), s.right(), s.y, kAccent, 0.4);
    s.y += s.mm(5);
}

// Placed at the fixed 282 mm mark, whatever the cursor says: name and title in the left three
// quarters, the page counter in the right quarter.
void Composer::footer() {
    const QFont font = typeFace(7.5);
    const double top = s.mm(kFooterTop);
    const double height = s.lineHeight(font);
    s.rule(s.left(), s.right(), top, kRule, 0.2);
    const QString name = t.heading.isEmpty() ? QString() : t.heading.first().trimmed();
    const QString left = name.isEmpty() ? m_title : name + QStringLiteral(" · ") + m_title;
    const double half = s.width() * 0.75;
    s.text(QRectF(s.left(), top + s.mm(1.2), half, height), left, font, kMuted, Qt::AlignLeft);
    s.text(QRectF(s.right() - s.width() * 0.25, top + s.mm(1.2), s.width() * 0.25, height),
           QStringLiteral("Página %1 de %2").arg(s.page).arg(std::max(m_pages, s.page)), font,
           kMuted, Qt::AlignRight);
}

// Columns share the width equally: 4 fields on 178 mm give 44.5 mm each. The row's height comes
// from the tallest wrapped value, and is never less than one line.
void Composer::facts(const QVector<Field>& fields) {
    const double pad = s.mm(2.4);
    const double column = s.width() / fields.size();
    const QFont labelFont = typeFace(7, true);
    const QFont valueFont = typeFace(9.5);
    const double labelHeight = s.lineHeight(labelFont);
    std::vector<Wrapped> values;
    double valueHeight = s.lineHeight(valueFont);
    for (const Field& field : fields) {
        values.emplace_back(field.value, valueFont, column - 2 * pad, device());
        valueHeight = std::max(valueHeight, values.back().height());
    }
    const double height = pad + labelHeight + s.mm(0.8) + valueHeight + pad;
    // The whole box is kept together: it moves to a new page rather than splitting.
    s.need(height);
    if (QPainter* p = s.painter) {
        p->setPen(QPen(kRule, s.mm(0.25)));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(s.left(), s.y, s.width(), height));
        for (int i = 1; i < fields.size(); ++i)
            p->drawLine(QPointF(s.left() + i * column, s.y),
                        QPointF(s.left() + i * column, s.y + height));
    }
    for (int i = 0; i < fields.size(); ++i) {
        const double x = s.left() + i * column + pad;
        s.text(QRectF(x, s.y + pad, column - 2 * pad, labelHeight), fields[i].label.toUpper(),
               labelFont, kMuted, Qt::AlignLeft);
        s.setPen(kInk);
        values[std::size_t(i)].draw(s.painter, x, s.y + pad + labelHeight + s.mm(0.8));
    }
    s.y += height + s.mm(5);
}

// The left block takes 58% of the width after the 6 mm gap: (178 − 6) × 0.58 ≈ 99.8 mm, leaving ≈
// 72.2 mm on the right. Each value wraps in what remains after a 23 mm label column.
void Composer::client(const QVector<Field>& left, const QVector<Field>& right) {
    const double gap = s.mm(6);
    const double leftWidth = (s.width() - gap) * 0.58;
    const double rightWidth = s.width() - gap - leftWidth;
    const double labelWidth = s.mm(23);
    const QFont labelFont = typeFace(8, true);
    const QFont valueFont = typeFace(9.5);
    const double rowGap = s.mm(1.2);

    struct Laid {
        const Field* field;
        Wrapped value;
    };
    auto lay = [&](const QVector<Field>& fields, double width, double* height) {
        std::vector<Laid> out;
        *height = 0;
        for (const Field& field : fields) {
            // field points into the QVector passed in, which outlives the rows because they are
            // used only within this call.
            out.push_back({&field, Wrapped(field.value, valueFont, width - labelWidth, device())});
            *height += out.back().value.height() + rowGap;
        }
        return out;
    };
    double leftHeight = 0;
    double rightHeight = 0;
    const std::vector<Laid> leftRows = lay(left, leftWidth, &leftHeight);
    const std::vector<Laid> rightRows = lay(right, rightWidth, &rightHeight);

    band(QStringLiteral("CLIENTE"));
    // Both blocks are measured before the band, so after it they can be kept together on one page.
    s.need(std::max(leftHeight, rightHeight));
    auto draw = [&](const std::vector<Laid>& rows, double x, double width) {
        double y = s.y;
        for (const Laid& row : rows) {
            // The label's box is one value line high, so the label lines up with the first line of
            // its value.
            s.text(QRectF(x, y, labelWidth, s.lineHeight(valueFont)), row.field->label + ':',
                   labelFont, kMuted, Qt::AlignLeft | Qt::AlignVCenter);
            s.setPen(kInk);
            row.value.draw(s.painter, x + labelWidth, y);
            y += row.value.height() + rowGap;
        }
        static_cast<void>(width);
    };
    draw(leftRows, s.left(), leftWidth);
    draw(rightRows, s.left() + leftWidth + gap, rightWidth);
    s.y += std::max(leftHeight, rightHeight) + s.mm(3.5);
}

void Composer::band(const QString& caption) {
    const QFont font = typeFace(8.5, true);
    const double height = s.mm(6.2);
    // A heading never stays alone at the foot of a page.
    s.need(height + s.mm(2) + 2 * s.lineHeight(typeFace(9.5)));
    s.fill(QRectF(s.left(), s.y, s.width(), height), kBand);
    s.text(QRectF(s.left() + s.mm(2.5), s.y, s.width() - s.mm(5), height), caption, font, kAccent,
           Qt::AlignLeft | Qt::AlignVCenter);
    s.y += height + s.mm(2);
}

void Composer::flow(const QString& text, const QFont& font, const QColor& colour) {
    // The text is inset 2.5 mm on each side, and each line is checked for room on its own, so a
    // long text splits between lines across pages.
    const Wrapped lines(text, font, s.width() - s.mm(5), device());
    for (int i = 0; i < lines.lineCount(); ++i) {
        s.need(lines.lineHeight(i));
        s.setPen(colour);
        lines.draw(s.painter, s.left() + s.mm(2.5), s.y, i, 1);
        s.y += lines.lineHeight(i);
    }
}

// The table's columns: the description takes what the others leave.
struct Column {
    const char* title;
    // The fixed columns add up to 111 mm, so on the 178 mm content width the description column
    // gets 67 mm.
    double width; // millimetres; 0 for the rest
    Qt::Alignment alignment;
};
constexpr double kCellPad = 1.8;
const Column kColumns[] = {
    {"Descripción", 0, Qt::AlignLeft},   {"Medida", 40, Qt::AlignLeft},
    {"Cant.", 14, Qt::AlignRight},       {"Valor unitario", 28, Qt::AlignRight},
    {"Valor total", 29, Qt::AlignRight},
};

void Composer::linesTable() {
    // With no lines and zero labour, no table or heading is drawn at all.
    if (v.lines.isEmpty() && v.labour == 0)
        return;
    s.y += s.mm(2);
    // Room for the 7 mm heading and about one row, so the heading does not end a page alone.
    s.need(s.mm(7) + s.mm(9));
    tableHeading();
    // Set only after the first heading is drawn, so that breaks inside the table repeat the
    // heading and leave the continuation note; it is cleared after the last row so later breaks do
    // neither.
    s.tableHeading = [this] { tableHeading(); };
    int row = 0;
    for (const DocumentLine& line : v.lines)
        tableRow(&line, row++);
    // The labour row comes last and keeps the row count going, so the striping stays continuous.
    if (v.labour != 0)
        tableRow(nullptr, row);
    s.tableHeading = nullptr;
    s.y += s.mm(3);
}

void Composer::tableHeading() {
    const QFont font = typeFace(8, true);
    const double height = s.mm(7);
    s.fill(QRectF(s.left(), s.y, s.width(), height), kAccent);
    double fixed = 0;
    for (const Column& column : kColumns)
        fixed += column.width;
    double x = s.left();
    for (const Column& column : kColumns) {
        // The description column gets what the fixed columns leave, in device units.
        const double width = column.width > 0 ? s.mm(column.width) : s.width() - s.mm(fixed);
        s.text(QRectF(x + s.mm(kCellPad), s.y, width - 2 * s.mm(kCellPad), height),
               QString::fromUtf8(column.title), font, Qt::white,
               column.alignment | Qt::AlignVCenter);
        x += width;
    }
    s.y += height;
}

// A null line means the labour row: an italic caption, no measure, quantity or unit price, and the
// labour amount in the total column.
void Composer::tableRow(const DocumentLine* line, int row) {
    double fixed = 0;
    for (const Column& column : kColumns)
        fixed += column.width;
    const double pad = s.mm(kCellPad);
    const double vpad = s.mm(1.5);
    const double descriptionWidth = s.width() - s.mm(fixed);
    const QFont font = typeFace(8.5);
    const QFont labourFont = typeFace(8.5, false, true);
    const Wrapped description(line ? line->description
                                   : QStringLiteral("Mano de obra y fabricación"),
                              line ? font : labourFont, descriptionWidth - 2 * pad, device());
    const Wrapped measure(line ? line->measure : QString(), typeFace(8),
                          s.mm(kColumns[1].width) - 2 * pad, device());
    // The row is as tall as its tallest cell, never less than one line, plus 1.5 mm above and
    // below.
    const double height =
        std::max({description.height(), measure.height(), s.lineHeight(font)}) + 2 * vpad;
    s.need(height);
    if (row % 2 == 1)
        s.fill(QRectF(s.left(), s.y, s.width(), height), kStripe);
    double x = s.left();
    s.setPen(kInk);
    description.draw(s.painter, x + pad, s.y + vpad);
    x += descriptionWidth;
    measure.draw(s.painter, x + pad, s.y + vpad);
    x += s.mm(kColumns[1].width);
    // These fill columns 2 to 4 in order; the loop below reads their widths as kColumns[i + 2].
    const QString numbers[] = {line ? QLocale().toString(line->quantity) : QString(),
                               line ? money(line->unitPrice) : QString(),
                               money(line ? line->total : v.labour)};
    for (int i = 0; i < 3; ++i) {
        const double width = s.mm(kColumns[i + 2].width);
        s.text(QRectF(x + pad, s.y + vpad, width - 2 * pad, s.lineHeight(font)), numbers[i], font,
               kInk, Qt::AlignRight | Qt::AlignVCenter);
        x += width;
    }
    s.y += height;
    s.rule(s.left(), s.right(), s.y, kRule, 0.15);
}

void Composer::totals() {
    struct Row {
        QString label;
        qint64 amount;
        bool strong;
    };
    QVector<Row> rows{
        {QStringLiteral("Subtotal"), v.subtotal, false},
        {v.ivaRate ? QStringLiteral("IVA %1 %").arg(percent(*v.ivaRate)) : QStringLiteral("IVA"),
         v.iva, false},
        {QStringLiteral("TOTAL"), v.total, true}};
    // Invoices add the deposit and the balance, making five rows: 5 × 6.4 + 2 = 34 mm that need()
    // keeps on one page.
    if (v.isInvoice()) {
        rows.append({QStringLiteral("Abono"), v.deposit, false});
        rows.append({QStringLiteral("Saldo"), v.balance, true});
    }
    const double rowHeight = s.mm(6.4);
    const double width = s.mm(84);
    const double left = s.right() - width;
    const double pad = s.mm(2.5);
    s.need(rows.size() * rowHeight + s.mm(2));
    for (const Row& row : rows) {
        const QFont font = typeFace(row.strong ? 10 : 9.5, row.strong);
        if (row.strong)
            s.fill(QRectF(left, s.y, width, rowHeight), kBand);
        const QRectF box(left + pad, s.y, width - 2 * pad, rowHeight);
        // Label and amount share one box with opposite alignments, so they sit at its two ends.
        s.text(box, row.label, font, row.strong ? kAccent : kInk, Qt::AlignLeft | Qt::AlignVCenter);
        s.text(box, money(row.amount), font, row.strong ? kAccent : kInk,
               Qt::AlignRight | Qt::AlignVCenter);
        s.y += rowHeight;
        s.rule(left, s.right(), s.y, kRule, 0.15);
    }
    s.y += s.mm(5);
}

void Composer::amountDue() {
    const double height = s.mm(11);
    const double pad = s.mm(3);
    // The 11 mm box plus 4 mm of space stays on one page; the total is shown on the left's
    // opposite side in 14 pt.
    s.need(height + s.mm(4));
    if (QPainter* p = s.painter) {
        p->setPen(QPen(kAccent, s.mm(0.35)));
        p->setBrush(kBand);
        p->drawRect(QRectF(s.left(), s.y, s.width(), height));
    }
    const QRectF box(s.left() + pad, s.y, s.width() - 2 * pad, height);
    s.text(box, QStringLiteral("LA SUMA DE:"), typeFace(10, true), kAccent,
           Qt::AlignLeft | Qt::AlignVCenter);
    s.text(box, money(v.total), typeFace(14, true), kAccent, Qt::AlignRight | Qt::AlignVCenter);
    s.y += height + s.mm(5);
}

void Composer::notes(const QStringList& notes) {
    QStringList shown;
    // Notes are trimmed and blank ones dropped; if none are left, the band is not drawn either.
    for (const QString& note : notes) {
        if (!note.trimmed().isEmpty())
            shown << note.trimmed();
    }
    if (shown.isEmpty())
        return;
    band(QStringLiteral("OBSERVACIONES"));
    for (const QString& note : shown) {
        flow(note, typeFace(8.5, false, true), kMuted);
        s.y += s.mm(1.5);
    }
    s.y += s.mm(2);
}

void Composer::signatures() {
    // Template captions are used only when there are at least two, and only the first two are
    // drawn.
    const QStringList captions =
        t.signatures.size() >= 2
            ? t.signatures
            : QStringList{QStringLiteral("Firma y sello del taller"), QStringLiteral("Cliente")};
    const double width = s.mm(72);
    const QFont font = typeFace(8);
    const Wrapped workshop(captions.at(0), font, width, device(), Qt::AlignHCenter);
    const Wrapped client(captions.at(1), font, width, device(), Qt::AlignHCenter);
    const double space = s.mm(17);
    // The 17 mm signing space, the lines and the captions are kept on one page together.
    s.need(space + s.mm(1.5) + std::max(workshop.height(), client.height()));
    s.y += space;
    s.rule(s.left(), s.left() + width, s.y, kInk, 0.3);
    s.rule(s.right() - width, s.right(), s.y, kInk, 0.3);
    s.y += s.mm(1.5);
    s.setPen(kMuted);
    workshop.draw(s.painter, s.left(), s.y);
    client.draw(s.painter, s.right() - width, s.y);
    s.y += std::max(workshop.height(), client.height());
}

} // namespace

DocumentPages::DocumentPages(DocumentKind kind, const DocumentValues& values,
                             const TemplateTexts& texts, const QImage& logo)
    : m_kind(kind)
    , m_values(values)
    , m_texts(texts)
    , m_logo(logo) {
}

DocumentPages DocumentPages::of(DocumentKind kind, const DocumentValues& values) {
    const FilledTemplate filled(kind, values);
    // The template is filled for this kind and these values, and the logo is made from the
    // workshop's stored logo.
    return DocumentPages(kind, values, filled.texts(), WorkshopLogo::picture(values.workshop.logo));
}

void DocumentPages::setUpPage(QPagedPaintDevice& device) {
    // Zero device margins put the origin at the paper's corner, so the millimetre margins in this
    // file are the only ones.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QString DocumentPages::number() const {
    // A collection account's number gets a suffix: 57 becomes "57_01".
    return m_kind == DocumentKind::CollectionAccount ? QStringLiteral("%1_01").arg(m_values.number)
                                                     : QString::number(m_values.number);
}

QString DocumentPages::title() const {
    switch (m_kind) {
    case DocumentKind::Invoice:
        return QStringLiteral("Factura de venta N° %1").arg(number());
    case DocumentKind::CollectionAccount:
        return QStringLiteral("Cuenta de cobro N° %1").arg(number());
    case DocumentKind::Quotation:
        // Quotation falls out of the switch to the return below, so every path returns a title.
        break;
    }
    return QStringLiteral("Cotización N° %1").arg(number());
}

int DocumentPages::pageCount(QPagedPaintDevice& device) const {
    // The measuring run: no painter and a page count of 0, returning the page counter left after
    // the last page.
    Sheet sheet(device, nullptr);
    Composer(sheet, m_kind, m_values, m_texts, m_logo, 0, title(), number()).run();
    return sheet.page;
}

bool DocumentPages::paint(QPagedPaintDevice& device) const {
    // Counted on the same device as the painting, so the page breaks and the total printed in the
    // footers agree.
    const int pages = pageCount(device);
    QPainter painter;
    // If the painter cannot begin on the device, nothing is painted and false is returned;
    // otherwise the result is that of end().
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Sheet sheet(device, &painter);
    Composer(sheet, m_kind, m_values, m_texts, m_logo, pages, title(), number()).run();
    return painter.end();
}

} // namespace Documents
