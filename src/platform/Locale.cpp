/*
 * Chooses Korean texts from the first locale variable that is set and non-empty.
 */
#include "platform/Locale.h"

#include <cstdlib>

namespace brio {

bool LocaleNameIsKorean(std::string_view name) {
  const auto end = name.find_first_of("_.@");
  return name.substr(0, end) == "ko";
}

bool UserLanguageIsKorean() {
  // A set non-Korean LC_ALL decides alone; LANG is not consulted then.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(var); value && *value) return LocaleNameIsKorean(value);
  }
  return false;
}

}  // namespace brio
