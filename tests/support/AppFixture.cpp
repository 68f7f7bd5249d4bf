/*
 * Builds each test's sample database by copying one cached build, resets the shared program state
 * around every test, and runs setup SQL either through a separate connection or on the open shared
 * connection g_db. SetUp clears windows, scripted replies, settings and the shared globals before
 * pointing the program at the test's own folder. TearDown destroys the windows and drains their
 * deferred deletes so that none outlives its test. databasePath creates the file on first use, so
 * exec and openSampleDatabase both work whatever ran before them.
 */
#include "AppFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include "DatabaseBuilder.h"
#include "SampleDatabase.h"
#include "frame/General.h"
#include "runtime/Form.h"

void buildSampleDatabase(const QString& path)
{
    // The sources are built once per test run and copied for each test.
    static QString cached;
    // This function-static folder lives until the process ends, so the cached build is made once
    // and every later test copies it.
    static QTemporaryDir cacheDir;
    if (cached.isEmpty()) {
        cached = QDir(cacheDir.path()).filePath("sample.mdb");
        databuilder::buildDatabase(sampleSourceDir(), cached.toStdString());
    }
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(cached, path))
        throw std::runtime_error("cannot copy the sample database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void AppFixture::SetUp()
{
    ASSERT_TRUE(programDir.isValid());
    rt::Forms::destroyAllForTest();
    rt::testing::reset();
    rt::testing::clearSettings();
    rt::Screen::setWidthPixelsForTest(0);
    rt::App::setPath(programDir.path());
    General::resetForTest();
}

void AppFixture::TearDown()
{
    rt::Forms::destroyAllForTest();
    General::resetForTest();
    processEvents();
}

QString AppFixture::databasePath()
{
    const QString path = QDir(programDir.path()).filePath("duvoz2iz.mdb");
    if (!QFile::exists(path))
        buildSampleDatabase(path);
    return path;
}

engine::Database& AppFixture::openSampleDatabase()
{
    General::g_DatabasePath = databasePath();
    General::g_Workspace = 0;
    General::g_db = engine::Database::open(General::g_DatabasePath);
    return General::g_db;
}

void AppFixture::exec(const QString& sql)
{
    if (!General::g_db.isOpen()) {
        EXPECT_NO_THROW(addRows(databasePath().toStdString(), sql.toStdString())) << sql.toStdString();
        return;
    }
    // On the open shared database, so that its result sets see the rows.
    char* err = nullptr;
    const int rc = sqlite3_exec(General::g_db.handle(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql.toStdString();
    sqlite3_free(err);
}

void AppFixture::exec(const engine::Query& q)
{
    // On the open shared database, so that its result sets see the rows.
    if (General::g_db.isOpen())
        EXPECT_NO_THROW(General::g_db.Execute(q)) << q.sql.toStdString();
    else
        EXPECT_NO_THROW(engine::Database::open(databasePath()).Execute(q)) << q.sql.toStdString();
}

void AppFixture::processEvents()
{
    // Deferred deletes are sent explicitly, because processEvents alone may leave windows closed
    // with deleteLater still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
