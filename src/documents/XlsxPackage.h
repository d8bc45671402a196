#pragma once

#include "XlsxXml.h"

#include <QByteArray>
#include <QStringList>

// The workbook as a package: the zip archive's parts read into memory and written back whole,
// and the relationships that lead from the package to the workbook, its sheets, styles and
// shared strings.
namespace Xlsx {

// The relationship id attribute (r:id) of a workbook's sheet entry, whatever its prefix.
QString relationshipId(const pugi::xml_node& node);
QString folderOf(const QString& part);
QString relationshipsPartOf(const QString& part);
QString resolveTarget(const QString& sourcePart, const QString& target);
bool typeEndsWith(const pugi::xml_node& rel, const char* suffix);

struct Package {
    struct Part {
        QString name;
        QByteArray data;
    };

    QString path;
    QString error;
    QVector<Part> parts;
    Xml workbook;
    Xml workbookRels;
    Xml contentTypes;

    int partIndex(const QString& name) const;
    bool load(Xml& xml, const QString& name);
    void store(Xml& xml);
    // The workbook part and its relationships, found from the package's own relationships.
    bool loadWorkbook();
    // The part of the sheet of that name (case-insensitive); empty when there is none.
    QString sheetPart(const QString& name) const;
    // Formulas are computed afresh when the saved workbook is opened.
    void recalculateOnLoad();
    bool readArchive(const QString& file);
    // The whole archive built in memory; empty with `error` set on failure.
    QByteArray buildArchive();
};

// The parts of a new workbook with empty sheets of these (checked) names: the least a
// spreadsheet application needs, one plain style and columns wide enough for amounts.
QVector<Package::Part> newWorkbookParts(const QStringList& sheetNames);

} // namespace Xlsx
