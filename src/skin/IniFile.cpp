/*
 * Parses INI bytes into an ordered list of sections, each holding its entries in file order, and
 * answers lookups from that list. Parse splits the input into lines, drops blank lines and ';'
 * comments, and merges a repeated section header into the first section of that name. Find, which
 * String and Int both go through, returns the first matching key of the first matching section.
 * ProfileInt turns a raw value into a 32-bit integer.
 */
#include "skin/IniFile.h"

#include <fstream>

namespace brio {
namespace {

// '\n' is not blank here, because lines are already split on it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// 99 exceeds every base, so any non-digit stops the digit loop.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile ini;
  if (bytes.size() > kMaxFileBytes) bytes = bytes.substr(0, kMaxFileBytes);
  // A UTF-8 byte-order mark written by an editor is not part of the first line.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  Section* current = nullptr;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    // A "\r\n" line ending loses its '\r' to the trim.
    std::string_view line = Trim(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // A header without ']' takes the rest of the line as its name; "[ Main ]" names the section
      // "Main".
      const std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      current = nullptr;
      for (auto& section : ini.sections_)
        if (SameName(section.name, name)) current = &section;
      if (!current) {
        ini.sections_.push_back({std::string(name), {}});
        current = &ini.sections_.back();
      }
      continue;
    }
    if (!current) continue;  // lines before the first section belong to none
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
    current->entries.push_back({std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1)))});
  }
  return ini;
}

IniFile IniFile::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  // Reads at most kMaxFileBytes; gcount then trims the buffer to the bytes actually read.
  std::string bytes(kMaxFileBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return Parse(bytes);
}

std::optional<std::string_view> IniFile::Find(std::string_view section, std::string_view key) const {
  for (const auto& s : sections_) {
    if (!SameName(s.name, Trim(section))) continue;
    for (const auto& e : s.entries)
      if (SameName(e.key, Trim(key))) return std::string_view(e.value);
    // Only the first section of a name is searched, so a key missing there counts as missing.
    return std::nullopt;
  }
  return std::nullopt;
}

std::string IniFile::String(std::string_view section, std::string_view key, std::string_view fallback) const {
  const auto found = Find(section, key);
  std::string_view value = found ? *found : fallback;
  // Quotes come off only a value found in the file, never the fallback: "abc" in double quotes
  // becomes abc.
  if (found && value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (value.size() > kBufferBytes - 1) value = value.substr(0, kBufferBytes - 1);
  return std::string(value);
}

std::int32_t IniFile::Int(std::string_view section, std::string_view key, std::int32_t fallback) const {
  const auto found = Find(section, key);
  if (!found || found->empty()) return fallback;
  // The value passes through the same 255-byte buffer as a text read.
  return ProfileInt(found->substr(0, kBufferBytes - 1));
}

std::int32_t ProfileInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && (IsBlank(value[i]) || value[i] == '\n')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  unsigned base = 10;
  // "0x1F" gives 31 and "-0b101" gives -5. A lone "0" stays decimal, because a prefix needs a
  // character after the zero.
  if (i + 1 < value.size() && value[i] == '0') {
    const char p = Lower(value[i + 1]);
    if (p == 'x') base = 16;
    if (p == 'o') base = 8;
    if (p == 'b') base = 2;
    if (base != 10) i += 2;
  }
  std::uint32_t result = 0;
  for (; i < value.size(); ++i) {
    const int d = DigitValue(value[i]);
    if (d < 0 || static_cast<unsigned>(d) >= base) break;
    result = result * base + static_cast<std::uint32_t>(d);
  }
  // Negation and overflow wrap in unsigned arithmetic, and the cast back gives the
  // two's-complement value, so "0xFFFFFFFF" reads as -1.
  if (negative) result = 0u - result;
  return static_cast<std::int32_t>(result);
}

}  // namespace brio
