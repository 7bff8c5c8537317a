/*
 * Reads the player's form bodies in two ways. FieldValue splits on every "&", while OrderedFields
 * peels known fields from the right so values may hold "&". HtmlEscape prepares text for HTML
 * output.
 */
#include "Forms.h"

#include <iterator>

namespace demo {

// A pair without "=" is skipped, and the value runs to the next "&", keeping any further "=":
// FieldValue("a=1&b=x=y", "b") gives "x=y".
std::optional<std::string> FieldValue(std::string_view form, std::string_view name) {
  std::size_t at = 0;
  while (at <= form.size()) {
    std::size_t end = form.find('&', at);
    if (end == std::string_view::npos) end = form.size();
    const std::string_view pair = form.substr(at, end - at);
    const auto equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name)
      return std::string(pair.substr(equals + 1));
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> OrderedFields(std::string_view form,
                                                      std::initializer_list<std::string_view> names) {
  std::vector<std::string> values(names.size());
  std::size_t index = names.size();
  for (auto name = std::rbegin(names); name != std::rend(names); ++name) {
    --index;
    const std::string head = (index == 0 ? "" : "&") + std::string(*name) + "=";
    if (index == 0) {
      if (form.substr(0, head.size()) != head) return std::nullopt;
      values[0] = std::string(form.substr(head.size()));
    } else {
      // rfind takes the last occurrence, and cutting the form there leaves the earlier fields for
      // the next step leftward: with {"id", "pw"} on "id=x&pw=a&b", pw gets "a&b", then id gets
      // "x".
      const auto at = form.rfind(head);
      if (at == std::string_view::npos) return std::nullopt;
      values[index] = std::string(form.substr(at + head.size()));
      form = form.substr(0, at);
    }
  }
  return values;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace demo
