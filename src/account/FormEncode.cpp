/*
 * MustEscape tests each byte, and escaped bytes become "%" followed by two upper-case hexadecimal
 * digits. FormEncode converts to CP949 first.
 */
#include "account/FormEncode.h"

#include "platform/Cp949.h"

namespace brio::account {
namespace {

bool MustEscape(unsigned char byte) {
  if (byte <= 0x20 || byte >= 0x7F) return true;  // controls, the space, DEL and above
  constexpr std::string_view kDelimiters = "{}[]|\\^~`#;/?=%&@";
  return kDelimiters.find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string FormEncodeBytes(std::string_view bytes) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (MustEscape(byte)) {
      out += '%';
      // The high nibble comes first: a space (0x20) becomes "%20" and "&" (0x26) becomes "%26".
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string FormEncode(std::string_view utf8) { return FormEncodeBytes(Utf8ToCp949(utf8)); }

}  // namespace brio::account
