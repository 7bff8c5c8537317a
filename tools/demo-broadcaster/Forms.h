// Reading the player's form bodies and queries, and writing HTML safely.
#pragma once

#include "platform/PercentCoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

namespace demo {

// Undoes the player's percent-encoding ("+" stays "+": the player's form
// encoding leaves it unchanged).
using brio::PercentDecode;

// The value of `name` in "a=1&b=2" (first match, not decoded).
std::optional<std::string> FieldValue(std::string_view form, std::string_view name);

// The values of a form whose fields come in a known order and may hold "&"
// themselves because the player sends them unencoded: the first field must
// open the text, each later one is found from the right. For example
// OrderedFields("id=a&b&channel=3", {"id", "channel"}) gives {"a&b", "3"}.
// Nothing when a field is missing.
std::optional<std::vector<std::string>> OrderedFields(std::string_view form,
                                                      std::initializer_list<std::string_view> names);

std::string HtmlEscape(std::string_view text);

}  // namespace demo
