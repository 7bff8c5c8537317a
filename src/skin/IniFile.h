// A read-only INI file with the semantics of the classic profile functions:
// section and key names compare case-insensitively (ASCII), the first section
// and the first key of a name win, text values are cut to a 255-byte buffer,
// integers are read the way GetPrivateProfileInt reads them. Values are the
// file's own bytes (skin files are CP949); callers convert at their edge.
// No Qt here, so the reader builds and fuzzes on its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

class IniFile {
 public:
  // The buffer every text read goes through, terminating NUL included.
  static constexpr std::size_t kBufferBytes = 255;
  // Larger files are read only this far: an INI file is never this big.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  IniFile() = default;
  static IniFile Parse(std::string_view bytes);
  // A file that cannot be read gives an empty INI (every read gets its default).
  static IniFile Load(const std::filesystem::path& file);

  // GetPrivateProfileString: the value (at most kBufferBytes - 1 bytes) or
  // the default when the section or key is missing. A value in matching
  // quotes loses the quotes.
  std::string String(std::string_view section, std::string_view key, std::string_view fallback) const;
  // GetPrivateProfileInt: the default when the key is missing or its value is
  // empty; otherwise optional white space, an optional sign, an optional base
  // prefix ("0x" hexadecimal, "0o" octal, "0b" binary) and digits up to the
  // first non-digit, no digits giving 0; the value wraps to 32 bits.
  std::int32_t Int(std::string_view section, std::string_view key, std::int32_t fallback) const;

  // The raw value, untruncated, or none.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Section> sections_;
};

// The integer rule of GetPrivateProfileInt on a present, non-empty value.
std::int32_t ProfileInt(std::string_view value);

}  // namespace brio
