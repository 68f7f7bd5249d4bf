// Fuzz target for the settings-file reader: any bytes (up to the 64 KiB the program reads) must
// give a path without a crash, a sanitizer report or a hang. Not part of the normal build; build
// and run it by hand from the top of the source tree:
//
//   clang++-14 -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
//       -I src $(pkg-config --cflags Qt6Core) tests/fuzz/settings_fuzz.cpp src/frame/IniFile.cpp \
//       $(pkg-config --libs Qt6Core) -o /tmp/settings_fuzz
//   mkdir -p /tmp/settings_corpus
//   /tmp/settings_fuzz -max_len=65536 -max_total_time=180 -timeout=10 /tmp/settings_corpus
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "frame/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)IniFile::parseDatabasePath(bytes);
    return 0;
}
