#pragma once
// The system registry as the program reads it, and the start of another program.
//
// The registry functions keep the shape of the platform calls (open a key with an access mask,
// query a value into a caller's buffer, close the key) and their result codes. Their answers come
// from what this platform has: the key of the system-information program holds the full path of
// the first desktop system-information program found on PATH; a key or value this platform has no
// answer for is "not found". Tests replace the answers with a hive of their own and watch which
// values are read.
//
// Other programs are started by their path with their arguments as a list, never through a
// shell; tests replace the launcher to see what would start.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace rt {

namespace registry {

using HKEY = std::int32_t;                       // a key handle; the roots are fixed values
inline constexpr HKEY HKEY_LOCAL_MACHINE = static_cast<HKEY>(0x80000002u);

// Result codes.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;  // no such key or value
inline constexpr long ERROR_ACCESS_DENIED = 5;   // the key does not grant the access asked for
inline constexpr long ERROR_INVALID_HANDLE = 6;  // unknown root or key handle
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;     // the buffer is too small; the size says how much

// Access rights.
inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
inline constexpr std::uint32_t READ_CONTROL = 0x20000;
inline constexpr std::uint32_t KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;

// Value types.
inline constexpr std::uint32_t REG_SZ = 1;       // text, stored with its terminating zero
inline constexpr std::uint32_t REG_DWORD = 4;    // 32-bit number, least significant byte first

// Opens `subKey` (separated by backslashes, any case) under the root `root`. `options` must be 0.
long RegOpenKeyExA(HKEY root, const QString& subKey, std::uint32_t options, std::uint32_t access, HKEY& result);
// Reads the value `valueName` of an open key into `data` (whose first `size` bytes are the buffer).
// On success `type` is the value's type and `size` the length of its data; when the buffer is too
// small the result is ERROR_MORE_DATA and `size` the length needed.
long RegQueryValueExA(HKEY key, const QString& valueName, std::uint32_t& type, QByteArray& data, std::uint32_t& size);
long RegCloseKey(HKEY key);

// ---- the answers ----
struct Value {
    std::uint32_t type = REG_SZ;
    QByteArray data;
};
Value textValue(const QString& text);
Value numberValue(std::uint32_t number);

struct Key {
    std::uint32_t granted = KEY_READ;            // the rights a caller may open it with
    std::map<QString, Value> values;             // by name; names compare ignoring case
};
// Keys by full name, root included: "HKEY_LOCAL_MACHINE\\SOFTWARE\\...".
using Hive = std::map<QString, Key>;

// What this platform answers now.
Hive platformHive();

// The names of the desktop system-information programs looked for on PATH, in order.
const QStringList& systemInformationPrograms();

namespace testing {
// Replaces the platform's answers (nullopt: the platform answers again).
void useHive(std::optional<Hive> hive);
// Every value read since the last reset, as "<key>\\<value name>".
const std::vector<QString>& valuesRead();
// Keys opened and not yet closed.
int openKeys();
// Back to the platform's answers; clears the log.
void reset();
}  // namespace testing

}  // namespace registry

// Starts the program at `path` with `args`, on its own: it keeps running when this program ends.
// False when it could not be started.
bool startProgram(const QString& path, const QStringList& args = {});

namespace testing {
// Replaces the start of other programs (nullptr: start them for real).
using ProgramLauncher = std::function<bool(const QString& path, const QStringList& args)>;
void setProgramLauncher(ProgramLauncher launcher);
}  // namespace testing

}  // namespace rt
