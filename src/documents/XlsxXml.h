#pragma once

// What the workbook writer's parts share: reading and writing the XML of a workbook's parts,
// whatever namespace prefix their producer used.

#include <QHash>
#include <QString>
#include <QVector>

#include <pugixml.hpp>
#include <string>

namespace Xlsx {

// A part parsed for editing; written back into the package on save when changed.
struct Xml {
    QString name;
    pugi::xml_document doc;
    bool changed = false;
};

const char* localName(const char* name);
bool isNamed(const pugi::xml_node& node, const char* local);
pugi::xml_node childNamed(const pugi::xml_node& parent, const char* local);
// The element name to create beside `sibling`, carrying the same namespace prefix.
std::string nameLike(const pugi::xml_node& sibling, const char* local);
pugi::xml_node appendNamed(pugi::xml_node parent, const char* local);
QString attr(const pugi::xml_node& node, const char* name);
void setAttr(pugi::xml_node node, const char* name, const QString& value);

// Text in cell and shared-string values, escaped as the format wants it.
QString escapeText(const QString& text);
void setTextNode(pugi::xml_node t, const QString& text);

} // namespace Xlsx
