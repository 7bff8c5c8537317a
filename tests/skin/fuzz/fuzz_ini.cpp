// libFuzzer target: any bytes as a skin INI file, read as the skin reads it.
#include "skin/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const brio::IniFile ini = brio::IniFile::Parse(bytes);
  for (const char* section : {"General", "Main", "MAINS", "pira", ""}) {
    for (const char* key : {"Title", "Version", "Play_X", "adjust_x", "SkinType", ""}) {
      const auto text = ini.String(section, key, "default");
      if (text.size() >= brio::IniFile::kBufferBytes) __builtin_trap();
      (void)ini.Int(section, key, -1);
    }
  }
  (void)brio::ProfileInt(bytes);
  return 0;
}
