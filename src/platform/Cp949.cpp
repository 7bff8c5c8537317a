#include "platform/Cp949.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>

namespace brio {
namespace {

// An iconv descriptor that closes itself.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; returns false on an invalid or incomplete
  // sequence (errno tells which), leaving in/inLeft at the offending byte.
  bool Convert(const char*& in, std::size_t& inLeft, std::string& out) {
    char buffer[1024];
    while (inLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      char* src = const_cast<char*>(in);
      const std::size_t rc = iconv(cd_, &src, &inLeft, &dst, &dstLeft);
      const int err = errno;
      in = src;
      out.append(buffer, sizeof buffer - dstLeft);
      if (rc == static_cast<std::size_t>(-1)) {
        if (err == E2BIG) continue;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Converts `text` from `from` to `to`, writing `replacement` for every byte
// that cannot be converted and going on after it.
std::string ConvertLossy(std::string_view text, const char* to, const char* from,
                         std::string_view replacement) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  Converter conv(to, from);
  if (!conv.Valid()) {
    // No converter at all: keep plain ASCII, replace the rest.
    for (const char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) out.push_back(c);
      else out.append(replacement);
    }
    return out;
  }
  const char* in = text.data();
  std::size_t left = text.size();
  while (!conv.Convert(in, left, out)) {
    out.append(replacement);
    // glibc's CP949 decoder can report a bad sequence after taking in the
    // last bytes already: nothing is left to skip then.
    if (left == 0) break;
    ++in;
    --left;
    // Skip the continuation bytes of an unconvertible UTF-8 character at once,
    // so one character gives one replacement.
    if (std::string_view(from) == "UTF-8") {
      while (left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
        ++in;
        --left;
      }
    }
  }
  return out;
}

}  // namespace

std::string Cp949ToUtf8(std::string_view cp949) {
  return ConvertLossy(cp949, "UTF-8", "CP949", "\xEF\xBF\xBD");
}

std::string Utf8ToCp949(std::string_view utf8) {
  return ConvertLossy(utf8, "CP949", "UTF-8", "?");
}

std::size_t Cp949Length(std::string_view utf8) {
  bool ascii = true;
  for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  return ascii ? utf8.size() : Utf8ToCp949(utf8).size();
}

int CAtoi(std::string_view text) {
  std::size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<std::int64_t>(INT_MAX) + 1) {
      value = static_cast<std::int64_t>(INT_MAX) + 1;
    }
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace brio
