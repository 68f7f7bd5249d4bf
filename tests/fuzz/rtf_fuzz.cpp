// Fuzz target for the rich-text reader: any bytes must read and lay out without a crash,
// a sanitizer report or a hang. Built with the option VELMORA_FUZZ; README.md says how to build
// and run it (with the dictionary rtf.dict and the seeds in seeds/rtf/).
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
