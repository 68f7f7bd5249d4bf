#pragma once
// Another program holding the database: a second SQLite connection that keeps an exclusive
// transaction open, longer than the engine waits for a busy file, until it is released or goes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>

class HeldDatabase {
public:
    explicit HeldDatabase(const QString& path)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << "the database is in use by the program itself";
    }
    ~HeldDatabase() { release(); }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;
    void release()
    {
        if (!other_)
            return;
        sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        other_ = nullptr;
    }

private:
    sqlite3* other_ = nullptr;
};
