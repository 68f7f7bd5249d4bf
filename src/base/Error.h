#pragma once
// The one error type of the program: a failing operation raises it with a number that the
// calling procedure can trap and branch on (3024 file not found, 75 path/file access error, ...).
#include <stdexcept>
#include <string>

namespace base {

class Error : public std::runtime_error {
public:
    Error(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// Numbers used across the program. Each one has its Spanish description in the runtime's table of
// error texts (rt::errorDescription), which is what the user reads when the error is reported.
// The database engine raises DiskFull and DeviceIO when the file cannot be written for want of
// room or because the system failed to read or write it, whatever the file (database or journal).
namespace err {
inline constexpr int InvalidArgument = 5;         // a procedure called with an argument it cannot take
inline constexpr int FileNotFound = 53;          // a sequential file that does not exist
inline constexpr int DeviceIO = 57;              // the system failed to read or write a file (I/O error)
inline constexpr int DiskFull = 61;              // the disk has no room left for what is written
inline constexpr int PathFileAccess = 75;        // a file or folder that cannot be read or written
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int DialogCancelled = 32755;    // a common dialog closed with Cancel
inline constexpr int DbFileNotFound = 3024;      // database file not found (or empty path)
inline constexpr int DbInvalidPath = 3044;       // invalid drive or path
inline constexpr int DbUnrecognizedFormat = 3343;  // not a database of our format
inline constexpr int DbFileInUse = 3045;         // another program holds the file locked
inline constexpr int DbNoCurrentRecord = 3021;   // BOF or EOF, or the record was deleted
inline constexpr int DbItemNotFound = 3265;      // no field of that name
inline constexpr int DbSyntaxError = 3075;       // SQL the engine cannot run (missing field, syntax...)
inline constexpr int DbTableNotFound = 3078;     // the SQL names a table the database lacks
inline constexpr int DbParameterCount = 3061;    // the values do not match the "?" parameters
inline constexpr int DbReadOnly = 3027;          // the database (file or folder) cannot be written
inline constexpr int DbInvalidBookmark = 3159;   // a bookmark that names no row of the result
inline constexpr int DbGeneric = 3000;           // any other engine failure
inline constexpr int DbObjectClosed = 3420;      // the result set was closed
}  // namespace err

}  // namespace base
