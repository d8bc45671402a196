#pragma once

#include "XlsxXml.h"

// The workbook's styles and shared strings: the text table that cells point into, and the
// cell formats, from which a date cell takes a style that shows a date.
namespace Xlsx {

bool isBuiltInDateFormat(int id);
// A format code shows a date when, outside quoted text, escapes and [colour] brackets, it
// holds a day or a year part.
bool isDateFormatCode(const QString& code);

struct Styles {
    Xml styles;
    Xml sharedStrings;
    bool hasSharedStrings = false;
    bool hasStyles = false;
    QHash<QString, int> sharedIndex;
    int sharedCount = 0;
    QHash<int, int> dateStyleOf;

    // The shared string's index for the text, added when it is new.
    int sharedString(const QString& text);
    void indexSharedStrings();
    // The text of a shared string by its index, formatted runs joined; empty past the table.
    QString sharedText(int index) const;
    pugi::xml_node cellFormats();
    pugi::xml_node cellFormat(int index);
    bool showsDate(const pugi::xml_node& xf);
    // A style that looks like `style` and shows a date: `style` itself when it already shows
    // one, else a copy of it with the system's short date format (built-in format 14).
    int dateStyle(int style);
};

} // namespace Xlsx
