// Fuzz target for the rich-text reader: any bytes must read and lay out without a crash,
// a sanitizer report or a hang. Not part of the normal build; build and run it by hand:
//
//   clang++-14 -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
//       -I src $(pkg-config --cflags Qt6Widgets Qt6Svg) tests/fuzz/rtf_fuzz.cpp \
//       src/runtime/RtfReader.cpp src/runtime/Runtime.cpp \
//       $(pkg-config --libs Qt6Widgets Qt6Svg) -o /tmp/rtf_fuzz
//   mkdir -p /tmp/rtf_corpus
//   LSAN_OPTIONS=suppressions=tests/fuzz/lsan.supp /tmp/rtf_fuzz -dict=tests/fuzz/rtf.dict \
//       -max_total_time=180 -timeout=10 /tmp/rtf_corpus tests/fuzz/seeds
//
// (from the top of the source tree; add -max_len=200000 to try long inputs such as deep nesting)
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

#include "runtime/RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);   // fonts for the layout
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    rt::readRtf(bytes, doc);
    doc.setTextWidth(300);
    (void)doc.size();
    return 0;
}
