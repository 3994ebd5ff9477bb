#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A strict reader of JSON text for the tests of machine-readable output: the whole grammar
// (objects, arrays, strings with their escapes, numbers, true, false, null), nothing after the
// value but white space. Numbers are kept as written.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // a number as written, or a string's value
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  const JsonValue& operator[](const std::string& key) const { return members.at(key); }
  long long number() const { return std::stoll(text); }
};

// Nothing when the text is not one JSON value.
std::optional<JsonValue> readJson(std::string_view text);
