/*
 * Locates the sample sources and builds databases from them. It also applies extra SQL to an
 * existing database file through a short-lived connection that has the program's extensions
 * registered.
 */
#include "support/SampleDatabase.h"

#include "DatabaseBuilder.h"
#include "engine/Database.h"

#include <QDir>
#include <sqlite3.h>

#include <stdexcept>

std::string sampleSourceDir() {
    return QDir(QStringLiteral(VELMORA_SOURCE_DIR)).filePath(QStringLiteral("data/sample")).toStdString();
}

std::string makeSampleDatabase(const QString& dir) {
    const std::string path = QDir(dir).filePath(QStringLiteral("duvoz2iz.mdb")).toStdString();
    databuilder::buildDatabase(sampleSourceDir(), path);
    return path;
}

void addRows(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a missing file fails here instead of becoming an empty
    // database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error(path + ": " + msg);
    }
    char* err = nullptr;
    try {
        engine::registerExtensions(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free, and the connection is closed before throwing, so
    // a failure leaks nothing.
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(path + ": " + msg + " in: " + sql);
}
