// The user's language: Korean texts when the locale's language is Korean,
// English otherwise.
#pragma once

#include <string>
#include <string_view>

namespace brio {

// From LC_ALL, then LC_MESSAGES, then LANG (the first one set and non-empty).
bool UserLanguageIsKorean();
// The language part of a locale name is "ko" ("ko", "ko_KR.UTF-8", "ko_KR@x").
bool LocaleNameIsKorean(std::string_view localeName);

}  // namespace brio
