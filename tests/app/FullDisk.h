#pragma once
// A disk that fills up on demand, for the tests of what the game does when it cannot save:
// while it lives, every SQLite file opened in this process goes through it, and once filled
// every write to those files fails as on a full disk (SQLITE_FULL) while reads go on. Files
// must be closed before it goes.

#include <sqlite3.h>

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void Fill() { full_ = true; }
    void Free() { full_ = false; }
    bool Full() const { return full_; }
    // Writes refused since it was made.
    int RefusedWrites() const { return refused_; }
    void NoteRefused() { ++refused_; }

    // One open file: ours in front, the real one behind it.
    struct File;

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags);
    static const sqlite3_io_methods kMethods;

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    bool full_ = false;
    int refused_ = 0;
};
