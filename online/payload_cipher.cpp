/*
 * Enciphers the form body by XOR with a repeating key, then complement, and writes the result as
 * hex; it also reverses this. Complement and XOR each undo themselves, so deciphering applies the
 * same two steps in the other order.
 */
#include "online/payload_cipher.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string encipherPayload(std::string_view plain, std::string_view key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(plain.size() * 2);
  for (size_t i = 0; i < plain.size(); ++i) {
    const unsigned char k = key.empty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
    const unsigned char byte =
        static_cast<unsigned char>(~(k ^ static_cast<unsigned char>(plain[i])));
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0f]);
  }
  return hex;
}

std::optional<std::string> decipherPayload(std::string_view hex, std::string_view key) {
  if (key.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string plain;
  plain.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexValue(hex[i]);
    const int low = hexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Each pair of digits is one plain byte, so the key is indexed by half the hex position.
    const size_t index = i / 2;
    const unsigned char k = static_cast<unsigned char>(key[index % key.size()]);
    const unsigned char byte = static_cast<unsigned char>((high << 4) | low);
    plain.push_back(static_cast<char>(static_cast<unsigned char>(~byte) ^ k));
  }
  return plain;
}
