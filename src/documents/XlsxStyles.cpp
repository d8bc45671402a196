#include "XlsxStyles.h"

namespace Xlsx {

// Built-in number formats that show dates.
bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// A format code shows a date when, outside quoted text, escapes and [colour] brackets, it holds a
// day or a year part.
bool isDateFormatCode(const QString& code) {
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (quoted) {
            quoted = ch != '"';
            continue;
        }
        if (bracket) {
            bracket = ch != ']';
            continue;
        }
        if (ch == '"')
            quoted = true;
        else if (ch == '[')
            bracket = true;
        else if (ch == '\\' || ch == '_' || ch == '*')
            ++i;
        else if (ch.toLower() == 'd' || ch.toLower() == 'y')
            return true;
    }
    return false;
}

int Styles::sharedString(const QString& text) {
    const auto found = sharedIndex.constFind(text);
    pugi::xml_node sst = sharedStrings.doc.document_element();
    sst.attribute("count").set_value(sst.attribute("count").as_int() + 1);
    sharedStrings.changed = true;
    if (found != sharedIndex.constEnd())
        return found.value();
    pugi::xml_node si = appendNamed(sst, "si");
    setTextNode(appendNamed(si, "t"), text);
    const int index = sharedCount++;
    sharedIndex.insert(text, index);
    setAttr(sst, "uniqueCount", QString::number(sharedCount));
    return index;
}

void Styles::indexSharedStrings() {
    sharedIndex.clear();
    sharedCount = 0;
    for (pugi::xml_node si : sharedStrings.doc.document_element().children()) {
        if (!isNamed(si, "si"))
            continue;
        const pugi::xml_node t = childNamed(si, "t");
        // Only plain entries are reused; formatted runs keep their own entry.
        if (t && !childNamed(si, "r"))
            sharedIndex.insert(QString::fromUtf8(t.text().get()), sharedCount);
        ++sharedCount;
    }
}

namespace {

// Every <t> under a node, in order: a plain entry's one text, or the texts of its formatted runs;
// the phonetic hints (<rPh>) are not part of what the cell shows.
void collectText(const pugi::xml_node& node, QString* out) {
    for (pugi::xml_node child : node.children()) {
        if (isNamed(child, "rPh"))
            continue;
        if (isNamed(child, "t"))
            *out += QString::fromUtf8(child.text().get());
        else
            collectText(child, out);
    }
}

} // namespace

QString Styles::sharedText(int index) const {
    int i = 0;
    for (pugi::xml_node si : sharedStrings.doc.document_element().children()) {
        if (!isNamed(si, "si"))
            continue;
        if (i++ == index) {
            QString text;
            collectText(si, &text);
            return text;
        }
    }
    return {};
}

pugi::xml_node Styles::cellFormats() {
    return childNamed(styles.doc.document_element(), "cellXfs");
}

pugi::xml_node Styles::cellFormat(int index) {
    int i = 0;
    for (pugi::xml_node xf : cellFormats().children()) {
        if (!isNamed(xf, "xf"))
            continue;
        if (i++ == index)
            return xf;
    }
    return {};
}

bool Styles::showsDate(const pugi::xml_node& xf) {
    const int id = xf.attribute("numFmtId").as_int();
    if (isBuiltInDateFormat(id))
        return true;
    const pugi::xml_node numFmts = childNamed(styles.doc.document_element(), "numFmts");
    for (pugi::xml_node f : numFmts.children())
        if (isNamed(f, "numFmt") && f.attribute("numFmtId").as_int() == id)
            return isDateFormatCode(attr(f, "formatCode"));
    return false;
}

// A style that looks like `style` and shows a date: `style` itself when it already shows
// one, else a copy of it with the system's short date format (built-in format 14).
int Styles::dateStyle(int style) {
    if (!hasStyles)
        return style;
    const auto known = dateStyleOf.constFind(style);
    if (known != dateStyleOf.constEnd())
        return known.value();
    pugi::xml_node xf = cellFormat(style);
    int result = style;
    if (!xf || !showsDate(xf)) {
        pugi::xml_node formats = cellFormats();
        if (!formats)
            return style;
        pugi::xml_node copy = xf ? formats.append_copy(xf) : appendNamed(formats, "xf");
        setAttr(copy, "numFmtId", QStringLiteral("14"));
        setAttr(copy, "applyNumberFormat", QStringLiteral("1"));
        int count = 0;
        for (pugi::xml_node n : formats.children())
            if (isNamed(n, "xf"))
                ++count;
        setAttr(formats, "count", QString::number(count));
        result = count - 1;
        styles.changed = true;
    }
    dateStyleOf.insert(style, result);
    return result;
}

} // namespace Xlsx
