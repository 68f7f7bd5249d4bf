// Draws the program's SVG pictures at given pixel sizes, as the program itself would draw them,
// and writes each as uncompressed premultiplied ARGB words, for the build to compile in:
//
//     draw_pictures <folder> splash.svg@480x300 cover.svg@287x413 ...
//
// writes <folder>/splash.svg@480x300 and so on.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "runtime/Pictures.h"
#include "runtime/Runtime.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_pictures <folder> <picture>@<width>x<height> ...\n");
        return 2;
    }
    // The same environment and settings as the program's start, on a screen of its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    rt::initialize(app, false);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "draw_pictures: cannot make %s\n", argv[1]);
        return 1;
    }
    static const QRegularExpression form(QStringLiteral("^([^@]+)@([0-9]+)x([0-9]+)$"));
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QRegularExpressionMatch m = form.match(name);
        if (!m.hasMatch()) {
            std::fprintf(stderr, "draw_pictures: %s is not <picture>@<width>x<height>\n", argv[i]);
            return 2;
        }
        const QSize pixels(m.captured(2).toInt(), m.captured(3).toInt());
        const QImage image = rt::pictures::drawAfresh(QStringLiteral(":/") + m.captured(1), pixels);
        if (image.isNull() || image.size() != pixels) {
            std::fprintf(stderr, "draw_pictures: cannot draw %s\n", argv[i]);
            return 1;
        }
        QFile out(folder.filePath(name));
        if (!QFileInfo(out.fileName()).dir().mkpath(QStringLiteral(".")) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        for (int y = 0; y < image.height(); ++y)
            out.write(reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 4);
        if (!out.flush()) {
            std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
