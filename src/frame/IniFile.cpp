#include "frame/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "base/Error.h"

namespace IniFile {

namespace {
// The file is written in UTF-8; one written in a single-byte code page is still read.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Looks at the field's first five characters only, never copying the rest of the line: a line
// of many fields is read in time linear in its length.
bool isKey(QStringView field) { return field.left(5).compare(u"VESKA", Qt::CaseInsensitive) == 0; }

// The file holds two short lines; anything longer is a damaged file.
constexpr qint64 kMaxSize = 64 * 1024;
}  // namespace

QString parseDatabasePath(const QByteArray& content)
{
    // The file is a sequence of fields, each ended by a comma or a line end, leading blanks
    // skipped, a field that starts with a double quote running to the closing one. A key field's
    // value is everything after its sixth character; it runs to the end of its line, so a path
    // holding a comma is read back whole. The last key wins.
    const QString text = decode(content);
    QString path;
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        int pos = 0;
        while (pos <= line.size()) {
            while (pos < line.size() && line[pos] == ' ')
                ++pos;
            QString field;
            if (pos < line.size() && line[pos] == '"') {
                const int close = line.indexOf('"', pos + 1);
                field = close < 0 ? line.mid(pos + 1) : line.mid(pos + 1, close - pos - 1);
                pos = close < 0 ? line.size() : close + 1;
                const int comma = line.indexOf(',', pos);
                pos = comma < 0 ? line.size() + 1 : comma + 1;
            } else if (isKey(QStringView(line).sliced(pos))) {
                field = line.mid(pos);
                pos = line.size() + 1;
            } else {
                const int comma = line.indexOf(',', pos);
                field = comma < 0 ? line.mid(pos) : line.mid(pos, comma - pos);
                pos = comma < 0 ? line.size() + 1 : comma + 1;
            }
            if (isKey(field))
                path = field.mid(6);  // a key with nothing after it gives an empty path
        }
    }
    return path;
}

QString readDatabasePath(const QString& iniPath)
{
    QFile f(iniPath);
    const QFileInfo info(iniPath);
    if (!info.exists())
        throw base::Error(base::err::FileNotFound, "File not found");
    // Only a regular file of a settings file's size is read: a pipe would block the start-up
    // and a device never ends. Anything else is a damaged file that names no database, and the
    // user is asked for one.
    if (!info.isFile() || info.size() > kMaxSize)
        return QString();
    if (!f.open(QIODevice::ReadOnly))
        throw base::Error(base::err::PathFileAccess, "Path/File access error");
    const QByteArray content = f.read(kMaxSize + 1);   // it may have grown since
    if (content.size() > kMaxSize)
        return QString();
    return parseDatabasePath(content);
}

void writeDatabasePath(const QString& iniPath, const QString& databasePath)
{
    QSaveFile f(iniPath);
    if (!f.open(QIODevice::WriteOnly))
        throw base::Error(base::err::PathFileAccess, "Path/File access error");
    f.write("[base de datos]\r\n");
    f.write(("VESKA=" + databasePath + "\r\n").toUtf8());
    if (!f.commit())
        throw base::Error(base::err::PathFileAccess, "Path/File access error");
}

}  // namespace IniFile
