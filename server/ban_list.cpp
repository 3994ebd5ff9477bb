/*
 * Validates the bans an operator writes and checks a submission's name and address against a list
 * of them. Name bans are stored upper-cased and limited to the game's name characters, so a plain
 * string comparison later suffices. Address bans are validated and matched by building a one-range
 * TrustedProxies each time.
 */
#include "server/ban_list.h"

#include <cctype>

#include "server/client_address.h"
#include "server/trusted_proxies.h"

namespace {

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '!';
}

// An address range matches exactly as a trusted proxy range does.
bool inRange(std::string_view range, const ClientAddress& address) {
  TrustedProxies one;
  return one.add(range) && one.trusts(address);
}

}  // namespace

std::optional<Ban> makeBan(Ban::Kind kind, std::string_view text) {
  Ban ban{kind, {}};
  if (kind == Ban::Kind::Name) {
    // Empty names and names longer than the 14 characters a stored name holds are refused.
    if (text.empty() || text.size() > 14) return std::nullopt;
    for (const char c : text) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!isNameCharacter(upper)) return std::nullopt;
      ban.value += upper;
    }
    return ban;
  }
  TrustedProxies check;
  if (!check.add(text)) return std::nullopt;
  ban.value = std::string(text);
  return ban;
}

bool isBanned(const std::vector<Ban>& bans, const std::string& name, const std::string& address) {
  // Parsed once for the whole list; an address that does not parse can still match a name ban but
  // no address ban.
  const std::optional<ClientAddress> client = ClientAddress::parse(address);
  for (const Ban& ban : bans) {
    if (ban.kind == Ban::Kind::Name && ban.value == name) return true;
    if (ban.kind == Ban::Kind::Address && client && inRange(ban.value, *client)) return true;
  }
  return false;
}
