#pragma once

#include <string>

#include "server/score_store.h"

// What replaying a stored row's record says about the row.
struct RecordCheck {
  enum class Verdict {
    Unrecorded,  // the row has no record
    Matches,     // the record replays to the row's mode, level and score
    Refused,     // the record does not read or the rules refuse one of its steps
    Differs,     // the record replays, to another mode, level or score
  };
  Verdict verdict = Verdict::Unrecorded;
  std::string why;  // for Refused and Differs, a sentence for the operator
};

// Replays the row's record through the rules of play and compares the outcome with the row.
RecordCheck checkStoredRecord(const StoredScore& row);
