#pragma once
// The settings file beside the program: "[base de datos]" and the key line "VESKA=<path>".
#include <QByteArray>
#include <QString>

namespace IniFile {

// The database path of the file's last key line; empty when it has none, and for a file that is
// not a regular file or is larger than 64 KiB (a damaged one). Raises error 53 when the file does
// not exist, 75 when it cannot be read.
QString readDatabasePath(const QString& iniPath);
// The same from the file's bytes.
QString parseDatabasePath(const QByteArray& content);
// Creates or replaces the file with its two lines. Raises error 75 when it cannot be written.
void writeDatabasePath(const QString& iniPath, const QString& databasePath);

}  // namespace IniFile
