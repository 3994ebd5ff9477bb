/*
 * Builds the score-submission request on top of PHPBackend and parses the server's binary reply
 * into rows, the player's position and three text lines. submitScoreAndFetchList fills the form
 * through the backend's field calls and starts the exchange. After the reply arrives, the backend
 * calls parseReply, and PHPBackend turns any exception it throws into the Failed state with an
 * error text.
 */
#include "online/net_online_scores.h"

#include <cstdio>
#include <cstring>

#include "online/online_config.h"
#include "online/php_exceptions.h"

std::shared_ptr<NetOnlineScores> NetOnlineScores::create() {
  return create(ServerEndpoint{scoreServerHost(), scoreServerPort(), protocol::kReplyWaitMs});
}

std::shared_ptr<NetOnlineScores> NetOnlineScores::create(ServerEndpoint endpoint) {
  return std::make_shared<NetOnlineScores>(Passkey{}, std::move(endpoint));
}

NetOnlineScores::NetOnlineScores(Passkey, ServerEndpoint endpoint)
    : PHPBackend(std::move(endpoint), protocol::kPayloadKey, protocol::kScriptPath,
                 protocol::kUserAgent) {}

void NetOnlineScores::submitScoreAndFetchList(const ScoreSubmission& submission) {
  // While Busy, resetRequest would return early and the field calls would be ignored, so returning
  // here leaves the running exchange untouched.
  if (state() == RequestState::Busy) return;
  resetRequest();
  // This is kept now because parseReply, which runs later, picks the wording of the purge line
  // from it.
  dailyList_ = submission.daily;
  addTextField("gid", protocol::kGameId);
  addNumberField("dif", static_cast<uint32_t>(submission.gameMode));
  addNumberField("lvl", static_cast<uint32_t>(submission.level));
  addTextField("arg", submission.playerName.c_str());
  addNumberField("int", submission.score);
  if (!submission.record.empty()) addTextField(protocol::kRecordField, submission.record.c_str());
  startExchange();
}

void NetOnlineScores::parseReply() {
  if (readInt32() != protocol::kVersionWord) throw PHPProtocolException();
  const int32_t count = readInt32();
  entryCount_ = count;
  // The rejection count is checked before the range tests so that it gets its own exception, which
  // PHPBackend reports with code 99.
  if (count == protocol::kRejectedCount) throw PHPSubmissionRejectedException();
  if (count < 1) throw PHPServersideException();
  if (count > protocol::kMaxListRows) throw PHPProtocolException();

  // The rows are sized from the checked count, 1 to kMaxListRows, and each row is read in order
  // from the reply.
  entries_.assign(static_cast<size_t>(count), ScoreEntry{});
  for (ScoreEntry& entry : entries_) {
    if (readByte() != protocol::kRowMarker) throw PHPProtocolException();
    const int nameLength = readByte();
    if (nameLength > protocol::kMaxReplyNameLength) throw PHPProtocolException();
    // The name is zero-filled first, so bytes that readText does not write stay zero.
    std::memset(entry.name, 0, sizeof entry.name);
    readText(nameLength, entry.name, sizeof entry.name);
    entry.extra = readByte();
    entry.level = readByte();
    entry.score = readInt32();
  }
  if (readByte() != protocol::kRowsEndMarker) throw PHPProtocolException();
  playerPosition_ = readInt32();
  if (readByte() != protocol::kTextsMarker) throw PHPProtocolException();

  std::memset(noticeLine1_, 0, sizeof noticeLine1_);
  std::memset(noticeLine2_, 0, sizeof noticeLine2_);
  std::memset(purgeLine_, 0, sizeof purgeLine_);
  // One byte beyond the fixed date length holds the terminator.
  char purgeDate[protocol::kPurgeDateLength + 1] = {};
  readText(protocol::kPurgeDateLength, purgeDate, sizeof purgeDate);
  readText(readByte(), noticeLine1_, sizeof noticeLine1_);
  readText(readByte(), noticeLine2_, sizeof noticeLine2_);
  if (readByte() != protocol::kEndMarker) throw PHPProtocolException();
  // This is written only after the end marker has passed. A reply that fails its last marker
  // therefore leaves the purge line empty, since it was cleared above.
  std::snprintf(purgeLine_, sizeof purgeLine_,
                dailyList_ ? "Daily challenge of %s" : "List is purged weekly - Last Purge: %s",
                purgeDate);
}
