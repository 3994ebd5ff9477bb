#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/score_store.h"

// A ban as the operator writes it: a name as the game sends names (letters are taken in upper
// case), or an address or range "ADDRESS/BITS" (IPv4 or IPv6). Nothing for anything else.
std::optional<Ban> makeBan(Ban::Kind kind, std::string_view text);

// True when a submission under `name` from `address` (the resolved client address) falls under
// one of the bans: the same name, or an address inside a banned address or range.
bool isBanned(const std::vector<Ban>& bans, const std::string& name, const std::string& address);
