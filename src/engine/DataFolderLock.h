#pragma once
// Keeps a data folder to one running copy of the game: an exclusive lock on a file in the
// folder, held for as long as this object lives. The operating system lets go of the lock when
// the process ends, however it ends, so a crash never leaves the folder locked.

#include <sys/types.h>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    struct Taken {
        std::unique_ptr<DataFolderLock> lock;  // null when the lock was not taken
        bool inUse = false;                    // another process holds it
        pid_t holder = 0;                      // that process, when its file says so
        std::string error;                     // why not, for the log
    };

    // Takes the lock on `file`, making the file when it is missing. Never waits.
    static Taken Take(const std::filesystem::path& file);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}

    int fd_;
};

}  // namespace engine
