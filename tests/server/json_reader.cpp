#include "json_reader.h"

#include <cctype>

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Dispatches on the first character after whitespace. The literals are matched as prefixes, so
  // "truex" reads as true and then fails at the next separator or at atEnd. "null" only returns
  // true, so `out` keeps its default kind.
  bool value(JsonValue& out) {
    space();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return object(out);
    if (c == '[') return array(out);
    if (c == '"') {
      out.kind = JsonValue::Kind::String;
      return string(out.text);
    }
    if (word("true")) {
      out.kind = JsonValue::Kind::Bool;
      out.boolean = true;
      return true;
    }
    if (word("false")) {
      out.kind = JsonValue::Kind::Bool;
      return true;
    }
    if (word("null")) return true;
    return number(out);
  }

  bool atEnd() {
    space();
    return at_ == text_.size();
  }

 private:
  void space() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }
  bool take(char c) {
    space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Skips no whitespace; value() has already called space() before any word is tried.
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  bool digits() {
    const size_t start = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    return at_ > start;
  }
  // Accepts -?digits(.digits)?([eE][+-]?digits)?. For example, "-1.5e+3" is stored as the text
  // "-1.5e+3", while a bare "-", "1." or "2e" fails. Leading zeros such as "007" are accepted.
  bool number(JsonValue& out) {
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (!digits()) return false;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    out.kind = JsonValue::Kind::Number;
    out.text = std::string(text_.substr(start, at_ - start));
    return true;
  }
  // Expects `at_` on the opening quote. A raw control character below 0x20 or a missing closing
  // quote makes it return false.
  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      const std::string_view simple = "\"\\/bfnrt";
      const std::string_view meant = "\"\\/\b\f\n\r\t";
      if (const size_t i = simple.find(e); i != std::string_view::npos) {
        out += meant[i];
      } else if (e == 'u' && at_ + 4 <= text_.size()) {
        const std::string hex(text_.substr(at_, 4));
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        const unsigned code = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        out += code < 0x100 ? static_cast<char>(code) : '?';
        at_ += 4;
      } else {
        return false;
      }
    }
    return false;
  }
  // A trailing comma, as in "[1,]", fails: after the comma value() meets ']', which no branch
  // accepts.
  bool array(JsonValue& out) {
    out.kind = JsonValue::Kind::Array;
    ++at_;
    if (take(']')) return true;
    do {
      out.items.emplace_back();
      if (!value(out.items.back())) return false;
    } while (take(','));
    return take(']');
  }
  bool object(JsonValue& out) {
    out.kind = JsonValue::Kind::Object;
    ++at_;
    if (take('}')) return true;
    do {
      space();
      std::string key;
      if (at_ >= text_.size() || text_[at_] != '"' || !string(key) || !take(':')) return false;
      // A repeated key parses into the member already stored under that key.
      if (!value(out.members[key])) return false;
    } while (take(','));
    return take('}');
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

std::optional<JsonValue> readJson(std::string_view text) {
  Reader reader(text);
  JsonValue value;
  if (!reader.value(value) || !reader.atEnd()) return std::nullopt;
  return value;
}
