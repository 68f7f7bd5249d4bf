/*
 * Answers registry reads from a table of keys held in memory. Opening a key looks it up by its
 * normalized name, ignoring case, in the test hive, or else in a hive built afresh from PATH. The
 * caller gets a numbered handle holding a copy of that key. A query reads from the copy into the
 * caller's buffer and logs the name read; closing drops the handle. Program starts go to the test
 * launcher when one is set, otherwise they start detached.
 */
#include "runtime/Registry.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace rt {

namespace registry {

namespace {

// The key is copied when opened, so an open handle answers from that copy even if the test hive is
// replaced later.
struct OpenKey {
    QString name;                                // full name, as found in the hive
    Key key;                                     // the key as it was when opened
};

struct State {
    std::optional<Hive> testHive;
    std::map<HKEY, OpenKey> open;
    // Handles start at 1 and only grow (reset does not rewind them), so the 0 that a failed open
    // returns never names an open key.
    HKEY nextHandle = 1;
    std::vector<QString> log;
};
State& state()
{
    static State s;
    return s;
}

QString rootName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE)
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    // Only HKEY_LOCAL_MACHINE is known; an empty name makes the open fail with
    // ERROR_INVALID_HANDLE.
    return QString();
}

// "a\\b\\" and "\\A\\B" name the same key.
QString normalized(const QString& name)
{
    // Empty parts are dropped, so "\\A\\B\\" becomes "A\\B".
    QStringList parts = name.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

const Key* findKey(const Hive& hive, const QString& fullName, QString& foundName)
{
    const QString wanted = normalized(fullName);
    // The first match in the map's order wins; foundName takes the hive's spelling, not the
    // caller's.
    for (const auto& [name, key] : hive)
        if (normalized(name).compare(wanted, Qt::CaseInsensitive) == 0) {
            foundName = normalized(name);
            return &key;
        }
    return nullptr;
}

}  // namespace

Value textValue(const QString& text)
{
    // Stored in the local 8-bit encoding with its terminating zero, so "ab" takes 3 bytes.
    QByteArray data = text.toLocal8Bit();
    data.append('\0');
    return {REG_SZ, data};
}

Value numberValue(std::uint32_t number)
{
    QByteArray data(4, '\0');
    // Least significant byte first: 0x01020304 gives the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return {REG_DWORD, data};
}

const QStringList& systemInformationPrograms()
{
    static const QStringList names = {
        QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
        QStringLiteral("cpu-x"),     QStringLiteral("i-nex"),
    };
    return names;
}

Hive platformHive()
{
    Hive hive;
    for (const QString& name : systemInformationPrograms()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            continue;
        Key key;
        key.values[QStringLiteral("PATH")] = textValue(QFileInfo(path).absoluteFilePath());
        // Only the first program found on PATH is used, in the order of
        // systemInformationPrograms().
        hive[QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO")] = key;
        break;
    }
    // No folder of shared tools holds the Windows viewer's file here: that key stays absent.
    return hive;
}

long RegOpenKeyExA(HKEY root, const QString& subKey, std::uint32_t options, std::uint32_t access, HKEY& result)
{
    result = 0;
    const QString rn = rootName(root);
    if (rn.isEmpty())
        return ERROR_INVALID_HANDLE;
    if (options != 0)
        return ERROR_INVALID_PARAMETER;
    State& s = state();
    // The platform hive is rebuilt on every open, so a change to PATH shows at the next open.
    const Hive hive = s.testHive ? *s.testHive : platformHive();
    QString found;
    const Key* key = findKey(hive, rn + QLatin1Char('\\') + subKey, found);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    // Every bit asked for must be granted: asking KEY_SET_VALUE of a key granting KEY_READ fails.
    if ((access & ~key->granted) != 0)
        return ERROR_ACCESS_DENIED;
    const HKEY handle = s.nextHandle++;
    s.open[handle] = {found, *key};
    result = handle;
    return ERROR_SUCCESS;
}

long RegQueryValueExA(HKEY key, const QString& valueName, std::uint32_t& type, QByteArray& data, std::uint32_t& size)
{
    State& s = state();
    auto it = s.open.find(key);
    if (it == s.open.end())
        return ERROR_INVALID_HANDLE;
    // Logged before the lookup, so names that are not found are logged too.
    s.log.push_back(it->second.name + QLatin1Char('\\') + valueName);
    const auto& values = it->second.key.values;
    auto v = std::find_if(values.begin(), values.end(), [&](const auto& entry) {
        return entry.first.compare(valueName, Qt::CaseInsensitive) == 0;
    });
    if (v == values.end())
        return ERROR_FILE_NOT_FOUND;
    const QByteArray& stored = v->second.data;
    // The capacity never exceeds data's real length: with size 10 and a 4-byte data it is 4, and a
    // 5-byte value then gives ERROR_MORE_DATA with size 5 and type unchanged.
    const std::uint32_t capacity = std::min<std::uint32_t>(size, static_cast<std::uint32_t>(data.size()));
    if (static_cast<std::uint32_t>(stored.size()) > capacity) {
        size = static_cast<std::uint32_t>(stored.size());
        return ERROR_MORE_DATA;
    }
    std::copy(stored.begin(), stored.end(), data.begin());
    size = static_cast<std::uint32_t>(stored.size());
    type = v->second.type;
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key)
{
    return state().open.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace testing {
void useHive(std::optional<Hive> hive) { state().testHive = std::move(hive); }
const std::vector<QString>& valuesRead() { return state().log; }
int openKeys() { return static_cast<int>(state().open.size()); }
void reset()
{
    State& s = state();
    s.testHive.reset();
    s.open.clear();
    s.log.clear();
}
}  // namespace testing

}  // namespace registry

namespace {
testing::ProgramLauncher& launcher()
{
    static testing::ProgramLauncher l;
    return l;
}
}  // namespace

bool startProgram(const QString& path, const QStringList& args)
{
    // With a launcher set, its answer is returned and nothing starts, even for an empty path.
    if (launcher())
        return launcher()(path, args);
    if (path.isEmpty())
        return false;
    // The program itself, by its path: no shell reads the path or the arguments.
    return QProcess::startDetached(path, args);
}

namespace testing {
void setProgramLauncher(ProgramLauncher l) { launcher() = std::move(l); }
}  // namespace testing

}  // namespace rt
