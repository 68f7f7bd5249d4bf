#pragma once
// The settings file beside the program: "[base de datos]" and the key line "VESKA=<path>".
#include <QByteArray>
#include <QString>

namespace IniFile {

// The database path of the file's last key line; empty when it has none. Raises error 53 when the
// file does not exist, 75 when it cannot be read as a settings file (a folder, a pipe, a device, a
// file that cannot be opened or one larger than 16 MiB) and 5 for a key with nothing after it.
QString readDatabasePath(const QString& iniPath);
// The same from the file's bytes (error 5 as above).
QString parseDatabasePath(const QByteArray& content);
// Creates or replaces the file with its two lines. Raises error 75 when it cannot be written.
void writeDatabasePath(const QString& iniPath, const QString& databasePath);

}  // namespace IniFile
