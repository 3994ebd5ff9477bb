/*
 * Keeps the game in progress on disk. Each recorded step encodes the whole record and hands it to
 * a SaveWriter made on first use. Start-up reads the save back, checks it by replaying it on
 * scratch objects, and renames a bad file aside. A good record waits in game.gameRecord with
 * savedGameWaiting set until the title's Play replays it on the real board. writeSavedGame and
 * removeSavedGame act on the calling thread instead.
 */
#include "game/saved_game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "game/daily_challenge.h"
#include "game/game_context.h"
#include "game/save_writer.h"
#include "game/ui/music_track.h"
#include "media/tools/file_write.h"
#include "media/tools/program_folder.h"

namespace {

// A failing disk would otherwise say so after every action.
bool writeFailureReported = false;

// lstat counts a link as present even when its target is missing.
bool fileExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The first free name of the form save.rejected-N.
std::string asideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string name = path + ".rejected-" + std::to_string(n);
    // Once 999 names are taken, the 1000th is returned whether it is free or not.
    if (!fileExists(name) || n >= 1000) return name;
  }
}

void setAside(const std::string& path, const char* why) {
  const std::string aside = asideName(path);
  // If the rename fails, the file stays where it is and the message says why.
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr, "tessellix: the saved game %s cannot be resumed (%s); kept as %s\n",
                 path.c_str(), why, aside.c_str());
  } else {
    std::fprintf(stderr, "tessellix: the saved game %s cannot be resumed (%s) nor moved: %s\n",
                 path.c_str(), why, std::strerror(errno));
  }
}

// Up to one byte more than the longest save, so that a longer file is known as such.
bool readWholeFile(const std::string& path, std::string& text, bool& found) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // Any failure other than a missing file, such as a permission error, counts as found, so the
  // save is set aside rather than ignored.
  found = file != nullptr || errno != ENOENT;
  if (file == nullptr) return false;
  text.resize(kGameRecordMaxTextBytes + 1);
  size_t size = 0;
  // fread may return fewer bytes than asked for, so it is called until the buffer is full or it
  // returns nothing.
  while (size < text.size()) {
    const size_t n = std::fread(text.data() + size, 1, text.size() - size, file);
    if (n == 0) break;
    size += n;
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  text.resize(size);
  return ok;
}

// The game's saves are written off the frame loop; the process lives as long as the writer.
SaveWriter& writer() {
  // Made on first use; its destructor at exit runs stop, which writes any pending save first.
  static SaveWriter instance;
  return instance;
}

void saveGameRecord() {
  queueSavedGame(game.gameRecord);
}

}  // namespace

std::string savedGamePath() {
  return getStateFolder() + '/' + kSavedGameFileName;
}

bool writeSavedGame(const GameRecord& record) {
  if (record.pastBounds) {
    removeSavedGame();
    return false;
  }
  const std::string text = encodeGameRecord(record);
  const std::string path = savedGamePath();
  if (prepareStateFolder() && writeFileAtomically(path.c_str(), text.data(), text.size())) {
    return true;
  }
  if (!writeFailureReported) {
    std::fprintf(stderr, "tessellix: cannot save the game in progress to %s: %s\n", path.c_str(),
                 std::strerror(errno));
    writeFailureReported = true;
  }
  return false;
}

void removeSavedGame() {
  std::remove(savedGamePath().c_str());
}

void removeSavedGameLeftovers() {
  const std::string prefix = std::string(kSavedGameFileName) + ".tmp";
  std::error_code error;
  // With the error_code form, a missing folder ends the loop at once instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(getStateFolder(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) std::filesystem::remove(entry.path(), error);
  }
}

SavedGameRead readSavedGame(GameRecord& record, Board& board, PuzzleState& state) {
  const std::string path = savedGamePath();
  std::string text;
  bool found = false;
  if (!readWholeFile(path, text, found)) {
    if (!found) return SavedGameRead::None;
    setAside(path, "unreadable");
    return SavedGameRead::SetAside;
  }
  // A size of max + 1 bytes can only mean that the file is longer than any save.
  if (text.size() > kGameRecordMaxTextBytes) {
    setAside(path, "too long");
    return SavedGameRead::SetAside;
  }
  const ReplayOutcome outcome = loadGameRecord(text, record, board, state);
  if (outcome.error != RecordError::None) {
    setAside(path, describeRecordError(outcome.error));
    return SavedGameRead::SetAside;
  }
  return SavedGameRead::Good;
}

void loadSavedGameAtStart() {
  writeFailureReported = false;
  removeSavedGameLeftovers();
  // The replay runs on a scratch board and state that are dropped on return; only the record is
  // kept.
  auto board = std::make_unique<Board>();
  PuzzleState state;
  game.savedGameWaiting = readSavedGame(game.gameRecord, *board, state) == SavedGameRead::Good;
}

ScreenState screenAfterTitle(ScreenState usual) {
  if (!game.savedGameWaiting) return usual;
  // Cleared first, so a replay that fails here is not tried again on the next Play.
  game.savedGameWaiting = false;
  const ReplayOutcome outcome = replayGameRecord(game.gameRecord, game.board, game.puzzle);
  if (outcome.error != RecordError::None) return usual;  // checked at start-up already
  dealResumedGameSeeds(game.gameRecord);
  game.puzzle.nameEntryActive = false;
  switchMusicTrack("theme2.ogg");
  return Playing;
}

void recordNewGame() {
  beginGameRecord(game.gameRecord, game.puzzle.gameMode);
  markDailyRecord(game.gameRecord);
  recordLevel(game.gameRecord, game.puzzle.levelSeedUsed);
  saveGameRecord();
}

void recordNextLevel() {
  recordLevel(game.gameRecord, game.puzzle.levelSeedUsed);
  saveGameRecord();
}

void recordBoardPress(BoardPress press) {
  // Only a press that starts a removal changes the record; other presses leave the save as it is.
  if (press != BoardPress::RemovalStarted) return;
  recordRemoval(game.gameRecord, game.puzzle.markingCell);
  saveGameRecord();
}

void recordUndoPress() {
  recordUndo(game.gameRecord);
  saveGameRecord();
}

void forgetSavedGame() {
  // Because it goes through the writer, the removal replaces any write still pending instead of
  // racing it.
  writer().remove(savedGamePath());
  game.savedGameWaiting = false;
}

void queueSavedGame(const GameRecord& record) {
  if (record.pastBounds) {
    writer().remove(savedGamePath());
  } else if (prepareStateFolder()) {
    writer().write(savedGamePath(), encodeGameRecord(record));
  }
}

void flushSavedGame() {
  writer().flush();
}

void stopSavedGameWriter() {
  writer().stop();
}
