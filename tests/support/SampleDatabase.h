#pragma once
// Test databases: a fresh copy of the sample guidebook database for each case, plus the rows
// the case needs.
#include <QString>

#include <string>

// The folder of the sample database sources (data/sample of the source tree).
std::string sampleSourceDir();

// Builds a fresh database from the sample sources into dir and returns its path
// (dir/duvoz2iz.mdb, the name the program looks for beside itself).
std::string makeSampleDatabase(const QString& dir);

// Runs SQL statements (INSERT, UPDATE, DELETE, several separated by ";") on the database file
// at path, with the program's text rules registered. Throws std::runtime_error on failure.
void addRows(const std::string& path, const std::string& sql);
