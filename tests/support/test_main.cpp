// Test entry: every window test runs on Qt's offscreen platform with its own settings folders,
// so a test never touches a real user's settings or needs a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "runtime/Runtime.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Each test process has a settings store of its own: tests run in parallel.
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir(home.path()).mkdir("run");
        QFile::setPermissions(QDir(home.path()).filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QDir(home.path()).filePath("run").toUtf8());
    }
    rt::prepareEnvironment();
    QApplication app(argc, argv);
    rt::initialize(app, /*testMode=*/true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
