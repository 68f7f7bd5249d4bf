#pragma once
// A disk that refuses every write while an instance lives: SQLite's file layer is given write
// system calls that fail with the error a full disk (ENOSPC) or a failing device (EIO) gives, so
// the database reports the failure exactly as it would on such a disk. Reads still work, and
// the real calls come back when the instance goes. Every connection of the process is affected.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <sys/types.h>

class RefusedWrites {
public:
    explicit RefusedWrites(int error) : vfs_(sqlite3_vfs_find(nullptr))
    {
        errorNumber() = error;
        EXPECT_EQ(vfs_->xSetSystemCall(vfs_, "write", reinterpret_cast<sqlite3_syscall_ptr>(&refusedWrite)),
                  SQLITE_OK);
        EXPECT_EQ(vfs_->xSetSystemCall(vfs_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&refusedPwrite)),
                  SQLITE_OK);
    }
    ~RefusedWrites()
    {
        vfs_->xSetSystemCall(vfs_, "write", nullptr);
        vfs_->xSetSystemCall(vfs_, "pwrite64", nullptr);
    }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    static int& errorNumber()
    {
        static int number = 0;
        return number;
    }
    static ssize_t refusedWrite(int, const void*, size_t)
    {
        errno = errorNumber();
        return -1;
    }
    static ssize_t refusedPwrite(int, const void*, size_t, off_t)
    {
        errno = errorNumber();
        return -1;
    }

    sqlite3_vfs* vfs_;
};
