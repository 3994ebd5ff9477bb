#pragma once

#include <cstdint>
#include <memory>

// The order of one mode's scores, best first (higher score; on equal scores the earlier
// submission, that is the smaller id). Answers "how many scores rank before this one" in
// logarithmic time, so that a submission's position never scans the table.
class RankIndex {
 public:
  RankIndex();
  ~RankIndex();
  RankIndex(RankIndex&&) noexcept;
  RankIndex& operator=(RankIndex&&) noexcept;

  void insert(uint32_t score, int64_t id);
  // Takes the score out; nothing happens when it is not in the index.
  void erase(uint32_t score, int64_t id);
  void clear();
  int64_t size() const;
  // The 1-based position of the score with this id and score (it needs not be stored yet:
  // then it is the position it would take).
  int64_t positionOf(uint32_t score, int64_t id) const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};
