#include "XlsxXml.h"

#include <QRegularExpression>
#include <cstring>

namespace Xlsx {

// Element names are compared without their namespace prefix: most producers write none, some
// write "x:" everywhere.
const char* localName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isNamed(const pugi::xml_node& node, const char* local) {
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), local) == 0;
}

pugi::xml_node childNamed(const pugi::xml_node& parent, const char* local) {
    for (pugi::xml_node child : parent.children())
        if (isNamed(child, local))
            return child;
    return {};
}

// The element name to create beside `sibling`, carrying the same namespace prefix.
std::string nameLike(const pugi::xml_node& sibling, const char* local) {
    const char* name = sibling.name();
    const char* colon = std::strchr(name, ':');
    if (!colon)
        return local;
    return std::string(name, colon + 1) + local;
}

pugi::xml_node appendNamed(pugi::xml_node parent, const char* local) {
    return parent.append_child(nameLike(parent, local).c_str());
}

QString attr(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

void setAttr(pugi::xml_node node, const char* name, const QString& value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

// Text in cell and shared-string values: characters XML cannot carry are written as _xHHHH_,
// and a literal _xHHHH_ in the text gets its underscore escaped so it is not decoded.
QString escapeText(const QString& text) {
    static const QRegularExpression literal(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    escaped.replace(literal, QStringLiteral("_x005F_\\1"));
    QString out;
    out.reserve(escaped.size());
    for (QChar ch : escaped) {
        const ushort u = ch.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x") + QString::number(u, 16).rightJustified(4, '0').toUpper() +
                   QLatin1Char('_');
        else
            out += ch;
    }
    return out;
}

void setTextNode(pugi::xml_node t, const QString& text) {
    const QString escaped = escapeText(text);
    if (!escaped.isEmpty() && (escaped.front().isSpace() || escaped.back().isSpace()))
        setAttr(t, "xml:space", QStringLiteral("preserve"));
    t.text().set(escaped.toUtf8().constData());
}

} // namespace Xlsx
