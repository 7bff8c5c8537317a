// The broadcaster's text is CP949 on the wire and in skin files; inside the
// player every text is UTF-8. These helpers convert at those edges (glibc
// iconv, which converts every Hangul syllable exactly).
#pragma once

#include <string>
#include <string_view>

namespace brio {

// Invalid or truncated CP949 sequences become U+FFFD; nothing is dropped silently.
std::string Cp949ToUtf8(std::string_view cp949);
// Characters CP949 cannot hold become '?', as the Windows ANSI conversion does;
// invalid UTF-8 bytes become '?' too.
std::string Utf8ToCp949(std::string_view utf8);
// The length in bytes the text has in CP949.
std::size_t Cp949Length(std::string_view utf8);

// The C atoi rule: leading white space, an optional sign, then decimal digits
// up to the first non-digit; no digits give 0; values beyond the 32-bit range
// are held at INT_MIN / INT_MAX.
int CAtoi(std::string_view text);

}  // namespace brio
