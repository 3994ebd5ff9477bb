#pragma once

#include <string>

#include "server/score_store.h"

// The data part of a reply, in the byte grammar the game reads: version word, row count, the
// rows, the position, the purge date and two notices, and the closing 99. The HTTP layer sends
// it after a first line of its own and follows it with CR LF.
std::string writeListReply(const SubmitResult& result, const std::string& playerName);

// A refused submission: the version word and the row count -2.
std::string writeRefusedReply();
