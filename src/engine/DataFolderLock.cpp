#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The holder writes its process id into the file, so that the copy refused can name it.
pid_t HolderOf(int fd) {
    char text[32] = {};
    const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    pid_t pid = 0;
    if (length > 0) {
        std::from_chars(text, text + length, pid);
    }
    return pid;
}

void WriteHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Only a help for the message of a refused copy: the lock holds without it.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

DataFolderLock::Taken DataFolderLock::Take(const std::filesystem::path& file) {
    Taken taken;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        taken.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return taken;
    }
    // flock, not fcntl: its lock belongs to this open file, so nothing else in the process
    // that opens and closes the same file can drop it by accident.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        taken.inUse = error == EWOULDBLOCK;
        taken.holder = taken.inUse ? HolderOf(fd) : 0;
        taken.error = taken.inUse ? file.string() + " is locked by another process"
                                  : "cannot lock " + file.string() + ": " + std::strerror(error);
        ::close(fd);
        return taken;
    }
    WriteHolder(fd);
    taken.lock.reset(new DataFolderLock(fd));
    return taken;
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace engine
