#pragma once
// The fixture of every window test: a temporary program folder holding a fresh database built
// from the sample sources (plus the rows a case adds), a clean settings store, no windows, and
// the shared state as it is when the program starts. Message boxes and dialogs are scripted
// through rt::testing.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "engine/Database.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of the sample database in the program folder (built on first use).
    QString databasePath();
    // Builds the sample database (once per test) and opens it as the shared database g_db.
    engine::Database& openSampleDatabase();
    // Runs SQL statements (separated by ';') on the test's database: the rows a case needs.
    void exec(const QString& sql);
    // Runs one statement with its values bound, never pasted into the SQL.
    void exec(const engine::Query& q);
    // Drains posted events (deferred deletes, queued activations).
    static void processEvents();

    QTemporaryDir programDir;
};

// Builds a fresh copy of the sample database at `path`.
void buildSampleDatabase(const QString& path);
