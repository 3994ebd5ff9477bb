// Feeds arbitrary bytes to the score server's check of a game record, its reader and its replay,
// as the server meets them in the record of a submission:
//  - the bytes as a text form: read, and when they read, replayed and written again (the text
//    written must read back as the same record), then the server's whole check of a score;
//  - the bytes as the actions of a record made directly (a byte a removal's cell, 255 an undo,
//    254 the end of a level), replayed from fixed seeds: random bytes seldom form a text that
//    reads, and this way they still reach deep into the replay.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "puzzle/board.h"
#include "puzzle/game_record.h"
#include "puzzle/puzzle_state.h"
#include "server/submission_verifier.h"

namespace {

constexpr int64_t kNow = 1'800'000'000;

void replay(const GameRecord& record) {
  auto board = std::make_unique<Board>();
  PuzzleState state;
  const ReplayOutcome outcome = replayGameRecord(record, *board, state);
  if (outcome.error == RecordError::None && outcome.gameMode != record.gameMode) std::abort();
  if (outcome.gameOver && !outcome.levelOver) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  GameRecord record;
  if (decodeGameRecord(text, record) == RecordError::None) {
    GameRecord again;
    if (decodeGameRecord(encodeGameRecord(record), again) != RecordError::None) std::abort();
    if (!(again == record)) std::abort();
    replay(record);
    Submission submission{record.gameMode, 1, 0, "FUZZ", std::string(text)};
    verifySubmission(submission, kNow, 14 * 24 * 60 * 60);
  }

  GameRecord made;
  beginGameRecord(made, size > 0 ? 1 + data[0] % 3 : 1);
  recordLevel(made, 1'799'990'000u);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 254) {
      if (!recordLevel(made, 1'799'990'000u + static_cast<uint32_t>(i))) break;
    } else if (data[i] == 255) {
      if (!recordUndo(made)) break;
    } else if (!recordRemoval(made, data[i] % kGameRecordCells)) {
      break;
    }
  }
  replay(made);
  return 0;
}
