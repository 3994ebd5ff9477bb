/*
 * Keeps one mode's (score, id) keys in a GNU order-statistics red-black tree reached through
 * tree_; insert, erase and positionOf all act on that one set.
 */
#include "server/rank_index.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace {

struct RankKey {
  uint32_t score;
  int64_t id;
};

struct RanksBefore {
  bool operator()(const RankKey& a, const RankKey& b) const {
    // Higher score ranks first, then smaller id: (500,7), (500,9), (400,1).
    if (a.score != b.score) return a.score > b.score;
    return a.id < b.id;
  }
};

}  // namespace

// A red-black tree whose nodes also count their subtree, from the GNU policy-based containers.
struct RankIndex::Tree {
  // null_type makes this a set, so inserting an equal (score, id) key again adds nothing.
  __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, RanksBefore, __gnu_pbds::rb_tree_tag,
                   __gnu_pbds::tree_order_statistics_node_update>
      keys;
};

RankIndex::RankIndex() : tree_(std::make_unique<Tree>()) {}
RankIndex::~RankIndex() = default;
RankIndex::RankIndex(RankIndex&&) noexcept = default;
RankIndex& RankIndex::operator=(RankIndex&&) noexcept = default;

void RankIndex::insert(uint32_t score, int64_t id) {
  tree_->keys.insert(RankKey{score, id});
}

void RankIndex::erase(uint32_t score, int64_t id) {
  tree_->keys.erase(RankKey{score, id});
}

void RankIndex::clear() {
  tree_->keys.clear();
}

int64_t RankIndex::size() const {
  return static_cast<int64_t>(tree_->keys.size());
}

int64_t RankIndex::positionOf(uint32_t score, int64_t id) const {
  // order_of_key counts the keys ordered strictly before, stored or not: with (500,7) and (400,1)
  // stored, positionOf(450,3) is 1 + 1 = 2.
  return static_cast<int64_t>(tree_->keys.order_of_key(RankKey{score, id})) + 1;
}
