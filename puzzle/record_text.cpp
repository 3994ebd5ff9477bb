// The text form of a game record. Every byte is one of 62 symbols, the digits, the capital and
// the small letters, read as the values 0..61:
//   version     two decimal digits ("01")
//   mode        one digit, 1..3
//   daily mark  "N" for an ordinary game, or "D" and the date as eight digits yyyymmdd
//   level count two symbols, base 62, most significant first
//   each level  its seed as six symbols, base 62, most significant first; its actions; "z"
// An action is one symbol v: v = 0..58 is a removal marked from cell 99 - v (the lower rows,
// where the blocks gather as the board settles); v = 59 ("x") is followed by a symbol w = 0..40
// for a removal marked from cell 40 - w; v = 60 ("y") is an undo; v = 61 ("z") ends the level.
#include <array>

#include "puzzle/game_record.h"

namespace {

constexpr char kSymbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kSingleCells = 59;
constexpr int kTwoSymbolMark = 59;
constexpr int kUndoSymbol = 60;
constexpr int kLevelEndSymbol = 61;
constexpr int kSeedSymbols = 6;
constexpr int kCountSymbols = 2;

int symbolValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

void appendBase62(std::string& out, uint64_t value, int width) {
  std::array<char, 8> digits{};
  for (int i = width - 1; i >= 0; --i) {
    digits[static_cast<size_t>(i)] = kSymbols[value % 62];
    value /= 62;
  }
  out.append(digits.data(), static_cast<size_t>(width));
}

void appendDecimal(std::string& out, int32_t value, int width) {
  std::string digits(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i) {
    digits[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out += digits;
}

bool plausibleDate(int32_t date) {
  const int32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Reads the text symbol by symbol, stopping at the first fault.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  size_t offset() const { return pos_; }
  bool atEnd() const { return pos_ == text_.size(); }

  // The next symbol's value, or -1 (with the error set) at the end or on a foreign byte.
  int next(RecordError& error) {
    if (pos_ >= text_.size()) {
      error = RecordError::Truncated;
      return -1;
    }
    const int value = symbolValue(text_[pos_]);
    if (value < 0) {
      error = RecordError::BadCharacter;
      return -1;
    }
    ++pos_;
    return value;
  }

  // A number of `width` symbols in base `base` (each symbol below it); false on an error.
  bool number(int width, int base, uint64_t& value, RecordError& error) {
    value = 0;
    for (int i = 0; i < width; ++i) {
      const int symbol = next(error);
      if (symbol < 0) return false;
      if (symbol >= base) {
        --pos_;
        error = RecordError::BadCharacter;
        return false;
      }
      value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(symbol);
    }
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

RecordError readHeader(Reader& in, GameRecord& record, size_t& levelCount) {
  RecordError error = RecordError::None;
  uint64_t value = 0;
  if (!in.number(2, 10, value, error)) {
    return error == RecordError::BadCharacter ? RecordError::UnknownVersion : error;
  }
  if (value != kGameRecordVersion) return RecordError::UnknownVersion;
  const int mode = in.next(error);
  if (mode < 0) return error;
  if (mode < 1 || mode > 3) return RecordError::BadMode;
  record.gameMode = mode;
  const int mark = in.next(error);
  if (mark < 0) return error;
  if (mark == symbolValue('N')) {
    record.daily = false;
    record.dailyDate = 0;
  } else if (mark == symbolValue('D')) {
    if (!in.number(8, 10, value, error)) return error;
    record.daily = true;
    record.dailyDate = static_cast<int32_t>(value);
    if (!plausibleDate(record.dailyDate)) return RecordError::BadDailyMark;
  } else {
    return RecordError::BadDailyMark;
  }
  if (!in.number(kCountSymbols, 62, value, error)) return error;
  if (value == 0) return RecordError::NoLevels;
  if (value > kGameRecordMaxLevels) return RecordError::TooManyLevels;
  levelCount = static_cast<size_t>(value);
  return RecordError::None;
}

RecordError readLevel(Reader& in, RecordedLevel& level) {
  RecordError error = RecordError::None;
  uint64_t seed = 0;
  if (!in.number(kSeedSymbols, 62, seed, error)) return error;
  if (seed > UINT32_MAX) return RecordError::BadSeed;
  level.seed = static_cast<uint32_t>(seed);
  while (true) {
    const int symbol = in.next(error);
    if (symbol < 0) return error;
    if (symbol == kLevelEndSymbol) return RecordError::None;
    if (level.actions.size() >= kGameRecordMaxActionsPerLevel) return RecordError::TooManyActions;
    if (symbol == kUndoSymbol) {
      level.actions.push_back(RecordedAction{true, 0});
    } else if (symbol == kTwoSymbolMark) {
      const int low = in.next(error);
      if (low < 0) return error;
      const int cell = kGameRecordCells - 1 - kSingleCells - low;
      if (cell < 0) return RecordError::CellOutsideBoard;
      level.actions.push_back(RecordedAction{false, cell});
    } else {
      level.actions.push_back(RecordedAction{false, kGameRecordCells - 1 - symbol});
    }
  }
}

}  // namespace

std::string encodeGameRecord(const GameRecord& record) {
  std::string out;
  out.reserve(kGameRecordMaxHeaderBytes + 8 * record.levels.size());
  appendDecimal(out, kGameRecordVersion, 2);
  appendDecimal(out, record.gameMode, 1);
  if (record.daily) {
    out += 'D';
    appendDecimal(out, record.dailyDate, 8);
  } else {
    out += 'N';
  }
  appendBase62(out, record.levels.size(), kCountSymbols);
  for (const RecordedLevel& level : record.levels) {
    appendBase62(out, level.seed, kSeedSymbols);
    for (const RecordedAction& action : level.actions) {
      if (action.undo) {
        out += kSymbols[kUndoSymbol];
        continue;
      }
      const int v = kGameRecordCells - 1 - action.cell;
      if (v < kSingleCells) {
        out += kSymbols[v];
      } else {
        out += kSymbols[kTwoSymbolMark];
        out += kSymbols[v - kSingleCells];
      }
    }
    out += kSymbols[kLevelEndSymbol];
  }
  return out;
}

RecordError decodeGameRecord(std::string_view text, GameRecord& record, size_t* offset) {
  record = GameRecord{};
  Reader in(text);
  size_t levelCount = 0;
  RecordError error = readHeader(in, record, levelCount);
  for (size_t i = 0; error == RecordError::None && i < levelCount; ++i) {
    record.levels.emplace_back();
    error = readLevel(in, record.levels.back());
  }
  if (error == RecordError::None && !in.atEnd()) error = RecordError::TrailingBytes;
  if (offset != nullptr) *offset = in.offset();
  return error;
}
