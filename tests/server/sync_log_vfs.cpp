/*
 * Registers, as SQLite's default, a VFS that wraps the previous default. Each file it opens sits
 * in front of the real file and passes every call through. Successful writes and syncs on
 * write-ahead log files are counted in the SyncLogVfs constructed last, and while failWrites is
 * set every write returns SQLITE_IOERR_WRITE without reaching the file. The counters are kept
 * under a mutex because the server's thread writes while the test reads. A database must be opened
 * after the SyncLogVfs is built to go through it.
 */
#include "sync_log_vfs.h"

#include <sqlite3.h>

#include <memory>

namespace {

// writeFile and syncFile report to this instance, so it must outlive every file opened through the
// VFS.
SyncLogVfs* active = nullptr;

// The file object SQLite allocates for this VFS. base comes first so SQLite's sqlite3_file* can be
// cast back to it. The real file's storage follows directly after it in the same block, as sized
// by szOsFile.
struct LoggedFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool log;  // a write-ahead log
};

// Recovers the wrapped file from the pointer SQLite hands in.
sqlite3_file* real(sqlite3_file* file) {
  return reinterpret_cast<LoggedFile*>(file)->real;
}

int closeFile(sqlite3_file* f) {
  return real(f)->pMethods->xClose(real(f));
}
int readFile(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int writeFile(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // Checked before the write is passed on, so a failing write leaves the file untouched. SQLite
  // reports this code as "disk I/O error", which the sick-store test looks for.
  if (active->writesFail()) return SQLITE_IOERR_WRITE;
  const int result = real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
  // Only writes that succeed are counted, and wrote ignores them unless they are to a log file.
  if (result == SQLITE_OK) active->wrote(reinterpret_cast<LoggedFile*>(f)->log);
  return result;
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
  return real(f)->pMethods->xTruncate(real(f), size);
}
int syncFile(sqlite3_file* f, int flags) {
  const int result = real(f)->pMethods->xSync(real(f), flags);
  // A successful sync of a log file resets the unsynced count to zero.
  if (result == SQLITE_OK) active->synced(reinterpret_cast<LoggedFile*>(f)->log);
  return result;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return real(f)->pMethods->xFileSize(real(f), size);
}
int lockFile(sqlite3_file* f, int level) {
  return real(f)->pMethods->xLock(real(f), level);
}
int unlockFile(sqlite3_file* f, int level) {
  return real(f)->pMethods->xUnlock(real(f), level);
}
int checkReserved(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
  return real(f)->pMethods->xSectorSize(real(f));
}
int deviceCharacteristics(sqlite3_file* f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
  real(f)->pMethods->xShmBarrier(real(f));
}
int shmUnmap(sqlite3_file* f, int remove) {
  return real(f)->pMethods->xShmUnmap(real(f), remove);
}

// Memory-mapped reads are declined, so that every byte goes through the calls above.
int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int unfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// Version 3 includes the shared-memory and fetch entries. The functions are listed in the order of
// sqlite3_io_methods' fields.
const sqlite3_io_methods kLoggedMethods = {3,
                                           closeFile,
                                           readFile,
                                           writeFile,
                                           truncateFile,
                                           syncFile,
                                           fileSize,
                                           lockFile,
                                           unlockFile,
                                           checkReserved,
                                           fileControl,
                                           sectorSize,
                                           deviceCharacteristics,
                                           shmMap,
                                           shmLock,
                                           shmBarrier,
                                           shmUnmap,
                                           fetch,
                                           unfetch};

// pAppData holds the VFS that was the default when this one was built.
sqlite3_vfs* base(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int openFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* logged = reinterpret_cast<LoggedFile*>(file);
  // The real file lives in the bytes right after the LoggedFile, in the buffer whose size szOsFile
  // sets.
  logged->real = reinterpret_cast<sqlite3_file*>(logged + 1);
  // SQLite passes SQLITE_OPEN_WAL when opening a write-ahead log, so only those files are counted.
  logged->log = (flags & SQLITE_OPEN_WAL) != 0;
  const int result = base(vfs)->xOpen(base(vfs), name, logged->real, flags, outFlags);
  // If the real open left no methods, this file gets none either, so SQLite does not call xClose
  // on it. Otherwise every call goes through kLoggedMethods.
  logged->base.pMethods = logged->real->pMethods != nullptr ? &kLoggedMethods : nullptr;
  return result;
}
int deleteFile(sqlite3_vfs* vfs, const char* name, int sync) {
  return base(vfs)->xDelete(base(vfs), name, sync);
}
int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return base(vfs)->xAccess(base(vfs), name, flags, out);
}
int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return base(vfs)->xFullPathname(base(vfs), name, size, out);
}
int randomness(sqlite3_vfs* vfs, int size, char* out) {
  return base(vfs)->xRandomness(base(vfs), size, out);
}
int sleepFor(sqlite3_vfs* vfs, int microseconds) {
  return base(vfs)->xSleep(base(vfs), microseconds);
}
int currentTime(sqlite3_vfs* vfs, double* out) {
  return base(vfs)->xCurrentTime(base(vfs), out);
}
int lastError(sqlite3_vfs* vfs, int size, char* out) {
  return base(vfs)->xGetLastError(base(vfs), size, out);
}
int currentTime64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return base(vfs)->xCurrentTimeInt64(base(vfs), out);
}

}  // namespace

SyncLogVfs::SyncLogVfs() {
  sqlite3_initialize();
  sqlite3_vfs* original = sqlite3_vfs_find(nullptr);
  vfs_ = new sqlite3_vfs{};
  vfs_->iVersion = 2;
  // SQLite gives xOpen a buffer of this size: room for the LoggedFile plus the real file behind
  // it.
  vfs_->szOsFile = static_cast<int>(sizeof(LoggedFile)) + original->szOsFile;
  vfs_->mxPathname = original->mxPathname;
  vfs_->zName = "tx_sync_log";
  vfs_->pAppData = original;
  vfs_->xOpen = openFile;
  vfs_->xDelete = deleteFile;
  vfs_->xAccess = access;
  vfs_->xFullPathname = fullPathname;
  vfs_->xRandomness = randomness;
  vfs_->xSleep = sleepFor;
  vfs_->xCurrentTime = currentTime;
  vfs_->xGetLastError = lastError;
  vfs_->xCurrentTimeInt64 = currentTime64;
  // The second argument makes this the default, so databases opened afterwards without naming a
  // VFS use it.
  active = this;
  sqlite3_vfs_register(vfs_, 1);
}

SyncLogVfs::~SyncLogVfs() {
  // Unregistered before its memory is freed, so SQLite keeps no pointer to the deleted structure.
  sqlite3_vfs_unregister(vfs_);
  active = nullptr;
  delete vfs_;
}

void SyncLogVfs::wrote(bool log) {
  if (!log) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ++unsynced_;
  ++writes_;
}

void SyncLogVfs::synced(bool log) {
  if (!log) return;
  std::lock_guard<std::mutex> lock(mutex_);
  unsynced_ = 0;
  ++syncs_;
}

// Zero when every log write so far has been followed by a successful log sync.
long SyncLogVfs::unsyncedLogWrites() {
  std::lock_guard<std::mutex> lock(mutex_);
  return unsynced_;
}

long SyncLogVfs::logWrites() {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

long SyncLogVfs::logSyncs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return syncs_;
}
