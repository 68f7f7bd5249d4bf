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

// The file holds two short lines, and a long one is still read in time linear in its size; only
// a file far beyond any settings file's size is refused rather than held in memory.
constexpr qint64 kMaxSize = 16 * 1024 * 1024;

[[noreturn]] void cannotRead(const QString& iniPath, const char* why)
{
    throw base::Error(base::err::PathFileAccess,
                      QStringLiteral("Cannot read '%1': %2").arg(iniPath, QLatin1String(why)).toStdString());
}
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
            if (!isKey(field))
                continue;
            // The value starts after the key and the character that follows it: a key with
            // nothing at all after it is a line that cannot be read. A key and "=" alone give an
            // empty path.
            if (field.size() == 5)
                throw base::Error(base::err::InvalidArgument, "Invalid procedure call or argument");
            path = field.mid(6);
        }
    }
    return path;
}

QString readDatabasePath(const QString& iniPath)
{
    const QFileInfo info(iniPath);
    if (!info.exists())
        throw base::Error(base::err::FileNotFound, "File not found");
    // Only a regular file is opened: a pipe would block the start-up and a device never ends.
    // A folder, a pipe or a device in the file's place is a settings file that cannot be read.
    if (!info.isFile())
        cannotRead(iniPath, "not a file");
    if (info.size() > kMaxSize)
        cannotRead(iniPath, "too large");
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        cannotRead(iniPath, "cannot be opened");
    const QByteArray content = f.read(kMaxSize + 1);   // it may have grown since
    if (f.error() != QFileDevice::NoError)
        cannotRead(iniPath, "read error");
    if (content.size() > kMaxSize)
        cannotRead(iniPath, "too large");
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
