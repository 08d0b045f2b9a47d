/*
 * Puts a layer between SQLite and the system's file access that can refuse writes as if the disk
 * were full, or kill the process at a chosen write. Constructing a FaultyVfs registers a changed
 * copy of the default vfs as the new default; its open wraps the system's file in a File whose
 * methods pass calls on, with write alone adding behaviour. The switches and the counter are
 * shared by all files opened this way, so use one FaultyVfs at a time. Connections opened before
 * it was constructed keep the vfs they started with.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <stdexcept>

namespace testing_support {

namespace {

bool failing = false;
// Number of the write to die at, counted from 1; 0 turns this off.
int killAt = 0;
// Counts writes handed on to the system, whatever the system answers; refused ones are not
// counted.
int written = 0;

sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs faultyVfs{};

// The system's file lives right behind ours in the block SQLite allocates.
struct File {
    // Must stay the first member: SQLite passes a pointer to it, and fileOf casts that back to the
    // whole File.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* fileOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* realOf(sqlite3_file* f) {
    return fileOf(f)->real();
}

// With killAt at 3, two writes go through and the third ends the process before any of its bytes
// are handed on. SIGKILL cannot be caught, so no handler or destructor gets to tidy up, as in a
// real crash.
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (killAt > 0 && written + 1 == killAt)
        std::raise(SIGKILL);
    if (failing)
        return SQLITE_FULL;
    ++written;
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}

// Closes the system's file and frees nothing, since the memory around both belongs to SQLite.
int close(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}

// Every other call goes straight through.
const sqlite3_io_methods kMethods = {
    3,
    close,
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
    },
    write,
    [](sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); },
    [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); },
    [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); },
    [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); },
    [](sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
    },
    [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); },
    [](sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
        return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
    },
};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = fileOf(f);
    // The system opens its file in the space behind ours and sets its own pMethods there, which
    // the forwarding functions then use.
    const int rc = systemVfs->xOpen(systemVfs, name, file->real(), flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so a failed open leaves it empty.
    file->base.pMethods = file->real()->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
}

} // namespace

FaultyVfs::FaultyVfs() {
    sqlite3_initialize();
    systemVfs = sqlite3_vfs_find(nullptr);
    if (systemVfs == nullptr || systemVfs->iVersion < 3)
        throw std::runtime_error("no usable default SQLite file layer");
    // The copy brings along the path limit, the version and the calls not replaced below.
    faultyVfs = *systemVfs;
    faultyVfs.zName = "skyturn-faulty";
    // SQLite allocates this many bytes per file, so it must cover our part and the system's part
    // behind it.
    faultyVfs.szOsFile = static_cast<int>(sizeof(File)) + systemVfs->szOsFile;
    faultyVfs.pNext = nullptr;
    faultyVfs.xOpen = open;
    // The system's other calls may read their own vfs: hand them that one.
    faultyVfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
        return systemVfs->xDelete(systemVfs, name, sync);
    };
    faultyVfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return systemVfs->xAccess(systemVfs, name, flags, out);
    };
    faultyVfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return systemVfs->xFullPathname(systemVfs, name, size, out);
    };
    // The 1 makes it the default, so code under test that names no vfs gets it without a change.
    sqlite3_vfs_register(&faultyVfs, 1);
    failing = false;
    killAt = 0;
    written = 0;
}

FaultyVfs::~FaultyVfs() {
    failing = false;
    killAt = 0;
    sqlite3_vfs_unregister(&faultyVfs);
    // Makes the system's vfs the default again; registering one that is already known is allowed.
    sqlite3_vfs_register(systemVfs, 1);
}

void FaultyVfs::failWrites(bool fail) {
    failing = fail;
}

// Restarts the count, so n is relative to this call and not to the construction.
void FaultyVfs::killAtWrite(int n) {
    killAt = n;
    written = 0;
}

// Counts since construction or the last killAtWrite, whichever came later.
int FaultyVfs::writes() {
    return written;
}

} // namespace testing_support
