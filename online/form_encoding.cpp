/*
 * Builds and parses the URL-encoded form body of a submission. appendFormText and appendFormNumber
 * append values to a body in which the caller writes each name and '&'. parseFormBody splits such
 * a body back into name and value pairs, decoding only the values.
 */
#include "online/form_encoding.h"

namespace {

bool isPlainCharacter(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decodeValue(std::string_view text) {
  std::string value;
  value.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      value.push_back(' ');
    } else if (c == '%') {
      // A '%' needs two characters after it. For "a%4" the size is 3 and i is 1, so i+2 reaches
      // the end and the value is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // The two digits make one byte, high then low: "%4A" gives 4*16+10 = 74.
      value.push_back(static_cast<char>((high << 4) | low));
      i += 2;
    } else {
      value.push_back(c);
    }
  }
  return value;
}

}  // namespace

void appendFormText(std::string& body, std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (isPlainCharacter(byte)) {
      body.push_back(c);
    } else if (byte == ' ') {
      body.push_back('+');
    } else {
      body.push_back('%');
      // The high nibble is written first, then the low one, so byte 0xE9 becomes "%e9".
      body.push_back(kDigits[byte >> 4]);
      body.push_back(kDigits[byte & 0x0f]);
    }
  }
}

void appendFormNumber(std::string& body, uint32_t value) {
  body += std::to_string(value);
}

std::optional<FormFields> parseFormBody(std::string_view body) {
  FormFields fields;
  size_t start = 0;
  // The test uses <= so that the text after the last '&' is read too. An empty body or a trailing
  // '&' gives an empty field, which has no '=' and fails the whole parse.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view field = body.substr(start, end - start);
    const size_t equals = field.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    auto value = decodeValue(field.substr(equals + 1));
    if (!value) return std::nullopt;
    // Only the value is decoded, so a name such as "a+b" keeps its '+'.
    fields.emplace_back(std::string(field.substr(0, equals)), std::move(*value));
    start = end + 1;
  }
  return fields;
}
