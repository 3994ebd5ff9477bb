// Feeds arbitrary bytes to the game record's reader and replays what it accepts, as the game
// does with a save and a server with a submitted record: nothing may crash, a record that reads
// must write back to the same bytes, and a replay must end within the bounds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "puzzle/game_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GameRecord record;
  size_t offset = 0;
  const RecordError error = decodeGameRecord(text, record, &offset);
  if (offset > size) std::abort();
  if (error != RecordError::None) return 0;
  if (encodeGameRecord(record) != text) std::abort();
  if (size > kGameRecordMaxTextBytes) std::abort();

  auto board = std::make_unique<Board>();
  PuzzleState state;
  const ReplayOutcome outcome = replayGameRecord(record, *board, state);
  if (outcome.gameMode != record.gameMode) std::abort();
  if (outcome.error == RecordError::None && outcome.level < 1) std::abort();
  return 0;
}
