#pragma once

#include <atomic>
#include <mutex>

struct sqlite3_vfs;

// An SQLite file system that passes every call on to the default one and keeps a log of the
// write-ahead log's writes and syncs, so a test can see whether a commit was synced before the
// server answered. It can also be made to fail every write, as a disk remounted read-only does.
// Installed as the default file system while it lives.
class SyncLogVfs {
 public:
  SyncLogVfs();
  ~SyncLogVfs();
  SyncLogVfs(const SyncLogVfs&) = delete;
  SyncLogVfs& operator=(const SyncLogVfs&) = delete;

  // Writes to a write-ahead log since its last sync, and syncs of write-ahead logs in all.
  long unsyncedLogWrites();
  long logWrites();
  long logSyncs();
  void failWrites(bool fail) { failWrites_ = fail; }

  // For the file system's C callbacks.
  void wrote(bool log);
  void synced(bool log);
  bool writesFail() const { return failWrites_; }

 private:
  std::mutex mutex_;
  long unsynced_ = 0;
  long writes_ = 0;
  long syncs_ = 0;
  std::atomic<bool> failWrites_{false};
  sqlite3_vfs* vfs_ = nullptr;
};
