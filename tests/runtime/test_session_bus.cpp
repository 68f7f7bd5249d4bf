// The start tells the session bus library there is no bus only where its own search could find
// none; wherever a bus may be found (an address, the per-user socket, a dbus-launch program), the
// library searches as always, so accessibility reaches users who have a bus.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "runtime/Runtime.h"

namespace {

// A fresh runtime folder (optionally holding a "bus") and a program folder (optionally holding
// an executable "dbus-launch").
struct Places {
    QTemporaryDir runtime, programs;
    rt::SessionBusPlaces make(bool busSocket, bool launcher, bool launcherExecutable = true)
    {
        if (busSocket) {
            QFile bus(runtime.filePath("bus"));
            EXPECT_TRUE(bus.open(QIODevice::WriteOnly));
        }
        if (launcher) {
            QFile program(programs.filePath("dbus-launch"));
            EXPECT_TRUE(program.open(QIODevice::WriteOnly));
            program.close();
            QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
            if (launcherExecutable)
                p |= QFile::ExeOwner;
            program.setPermissions(p);
        }
        rt::SessionBusPlaces places;
        places.display = ":0";
        places.runtimeDir = runtime.path();
        places.programDirs = {QDir(programs.path()).filePath("none here"), programs.path()};
        return places;
    }
};

TEST(SessionBus, IsDeclaredMissingOnlyWhereTheLibraryCouldFindNone)
{
    struct Case {
        const char* what;
        const char* address;
        const char* display;
        bool busSocket, launcher, launcherExecutable;
        bool cannotBeFound;
    };
    const Case cases[] = {
        {"nothing to find a bus with, on an X display", "", ":0", false, false, false, true},
        {"an address given", "unix:path=/run/user/1000/bus", ":0", false, false, false, false},
        {"the per-user bus socket", "", ":0", true, false, false, false},
        {"a dbus-launch program", "", ":0", false, true, true, false},
        {"a dbus-launch file that cannot run", "", ":0", false, true, false, true},
        {"no X display: the library launches nothing", "", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        Places folders;
        rt::SessionBusPlaces places = folders.make(c.busSocket, c.launcher, c.launcherExecutable);
        places.address = c.address;
        places.display = c.display;
        EXPECT_EQ(rt::sessionBusCannotBeFound(places), c.cannotBeFound) << c.what;
    }
}

// Restores an environment variable as it was, set or not.
struct KeptVariable {
    const char* name;
    bool wasSet = qEnvironmentVariableIsSet(name);
    QByteArray value = qgetenv(name);
    ~KeptVariable() { wasSet ? qputenv(name, value) : qunsetenv(name); }
};

TEST(SessionBus, IsLookedForWhereTheLibraryLooks)
{
    KeptVariable address{"DBUS_SESSION_BUS_ADDRESS"}, path{"PATH"};
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/some bus");
    qputenv("PATH", "/opt/a/bin::/opt/b/bin:");
    const rt::SessionBusPlaces places = rt::SessionBusPlaces::current();
    EXPECT_EQ(places.address, "unix:path=/tmp/some bus");
    // Its own installation's folder first; an empty entry of the PATH is the current folder.
    EXPECT_EQ(places.programDirs, QStringList({"/usr/bin", "/opt/a/bin", ".", "/opt/b/bin", "."}));
}

}  // namespace
