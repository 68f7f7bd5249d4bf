#pragma once
// The rich-text box's reader: turns a rich-text (RTF) document into a QTextDocument.
//
// It reads what the program's documents use: groups, paragraphs and line breaks, tabs, bold,
// italic and underline, the font and colour tables, font sizes, alignment, indents and paragraph
// spacing, characters in the document's code page and Unicode characters, and PNG or JPEG
// pictures. Everything else is passed over. A damaged document never stops the reader: it shows
// whatever text can still be read.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rt {

// Replaces the content of `doc` with the document in `data`. Never throws for bad input.
void readRtf(const QByteArray& data, QTextDocument& doc);

// Reads the file at `path` into `doc`. A file that is missing or cannot be read raises
// base::Error with number 75 (base::err::PathFileAccess) naming the path, and leaves `doc` as it was.
void loadRtfFile(const QString& path, QTextDocument& doc);

}  // namespace rt
