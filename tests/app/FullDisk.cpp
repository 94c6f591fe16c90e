/*
 * Stands between SQLite and the platform's file layer by registering a changed copy of the default
 * VFS as the new default. Opening a file goes through Open, which opens the real file in memory
 * behind ours and gives SQLite our method table. Calls on that file are forwarded through Real,
 * except that Write first asks the owning FullDisk whether it is full.
 */
#include "FullDisk.h"

#include <cstddef>

namespace {
constexpr const char* kName = "kt-full-disk";
}  // namespace

// The real file lies right behind ours, in the space SQLite gives each open file.
struct FullDisk::File {
    // Has to stay the first member: SQLite passes around a sqlite3_file pointer, and the casts
    // back to File need both to share one address.
    sqlite3_file base;
    FullDisk* disk;
    sqlite3_file* real;
};

namespace {

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FullDisk::File*>(file)->real;
}

}  // namespace

FullDisk::FullDisk() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
    // SQLite allocates this many bytes per open file, so both parts must fit: three 8-byte
    // pointers make 24, and a real file of 120 would ask for 144.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = kName;
    vfs_.pNext = nullptr;
    // Only opening is replaced; the other VFS calls keep the copied pointers and run the
    // platform's code directly.
    vfs_.xOpen = &FullDisk::Open;
    sqlite3_vfs_register(&vfs_, 1);
}

// Makes the real VFS the default again, so later opens don't reach this object.
FullDisk::~FullDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

int FullDisk::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                   int* outFlags) {
    // SQLite hands back the address of vfs_, so stepping back by its offset finds the object
    // around it.
    FullDisk* disk =
        reinterpret_cast<FullDisk*>(reinterpret_cast<char*>(vfs) - offsetof(FullDisk, vfs_));
    auto* ours = reinterpret_cast<File*>(file);
    ours->disk = disk;
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int result = disk->real_->xOpen(disk->real_, name, ours->real, flags, outFlags);
    // SQLite closes a file whose pMethods is set even after a failed open, so ours is set exactly
    // when the real one is.
    ours->base.pMethods = ours->real->pMethods ? &kMethods : nullptr;
    return result;
}

namespace {

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, pointer);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    auto* ours = reinterpret_cast<FullDisk::File*>(file);
    // Checked before forwarding, so a refused write leaves the real file's bytes untouched.
    if (ours->disk->Full()) {
        ours->disk->NoteRefused();
        return SQLITE_FULL;
    }
    return ours->real->pMethods->xWrite(ours->real, data, amount, offset);
}

}  // namespace

// The entries go by position and must keep the order of sqlite3_io_methods; version 3 is the one
// that includes Fetch and Unfetch.
const sqlite3_io_methods FullDisk::kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};
