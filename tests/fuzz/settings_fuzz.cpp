// Fuzz target for the settings-file reader: any bytes must give a path, or the error of a line
// that cannot be read, without a crash, a sanitizer report or a hang. Built with the option
// VELMORA_FUZZ; README.md says how to build and run it (with the dictionary settings.dict and the
// seeds in seeds/settings/).
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "base/Error.h"
#include "frame/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)IniFile::parseDatabasePath(bytes);
    } catch (const base::Error&) {
        // A key with nothing after it: the reader's own answer for such a file.
    }
    return 0;
}
