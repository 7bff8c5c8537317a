// The player's settings: values of the key SOFTWARE\miniQIV of the
// HKEY_LOCAL_MACHINE hive, read once when the main window is made and written
// once at save-and-exit. A value that cannot be read is written back with its
// default at once.
#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brio {

inline constexpr std::string_view kSettingsKeyPath = "SOFTWARE\\miniQIV";

// Value names.
namespace setting {
inline constexpr std::string_view kPosX = "posx", kPosY = "posy", kPosX2 = "posx2", kPosY2 = "posy2";
inline constexpr std::string_view kSkinIndex = "skin_v3", kSkinName = "skin_name_v3";
inline constexpr std::string_view kId = "id", kPasswd = "passwd";
inline constexpr std::string_view kVolume = "volume", kChannel = "channel";
inline constexpr std::string_view kOption0 = "option0", kOption1 = "option1", kOption2 = "option2",
                                  kOption3 = "option3", kOption4 = "option4", kOption5 = "option5",
                                  kOption6 = "option6", kOption7 = "option7", kOption8 = "option8",
                                  kOption9 = "option9", kOption10 = "option10", kOption11 = "option11",
                                  kOption12 = "option12";
inline constexpr std::string_view kUpdaterVersion = "up_ver_v3", kInstallPath = "installpath";
inline constexpr std::string_view kNaverSuffix = "_naver";
}  // namespace setting

// Buffer sizes of the texts, terminating NUL included.
inline constexpr std::size_t kSkinNameBuffer = 255;
inline constexpr std::size_t kCredentialBuffer = 21;

// The stored password is scrambled; the account code supplies the scrambler.
class CredentialScrambler {
 public:
  virtual ~CredentialScrambler() = default;
  virtual std::string Scramble(std::string_view plain) = 0;
  virtual std::string Unscramble(std::string_view scrambled) = 0;
};

struct Settings {
  std::int32_t posx = -1, posy = -1, posx2 = -1, posy2 = -1;
  std::int32_t skinIndex = 0;
  std::string skinName;
  std::string id;
  std::string passwd;  // plain text in memory
  std::int32_t volume = 80;
  std::int32_t channel = 1;
  std::int32_t option0 = 1;   // secure login connection
  std::int32_t option1 = 0;   // remember the user id
  std::int32_t option2 = 0;   // automatic login
  std::int32_t option3 = 0;   // always on top
  std::int32_t option4 = 1;   // skin update check at start-up
  std::int32_t option5 = 1;   // minimise = small layout, close = tray
  std::int32_t option6 = 0;   // kept, no behaviour
  std::int32_t option7 = 0;   // hidden at the last exit
  std::int32_t option8 = 0;   // small layout at the last exit
  std::int32_t option9 = 0;   // compose window open at the last exit
  std::uint8_t opacity = 255; // option10
  std::int32_t option12 = 0;  // no opacity change by mouse wheel
  std::int32_t updaterVersion = 0;  // up_ver_v3; 0 when never written

  bool operator==(const Settings&) const = default;
};

class SettingsStore {
 public:
  SettingsStore(RegistryKey key, CredentialScrambler& scrambler)
      : key_(std::move(key)), scrambler_(scrambler) {}

  // Reads every value read at construction (not option7..option9, their
  // twins, or option11). In gadget mode the _naver positions and skin values
  // replace the plain ones. Defaults of missing values are written back.
  Settings Load(bool gadgetMode);
  // option7..option9 and their twins: read, created with 0 when missing.
  std::int32_t ReadOrCreate(std::string_view name);
  void WriteInstallPath(const std::string& path);
  void WriteUpdaterVersion(std::int32_t version);
  // Save-and-exit: every value in the order the exit writes them; automatic
  // login forces option1 on in `s`.
  void Store(Settings& s, bool gadgetMode);
  bool Flush();

  const RegistryKey& Key() const { return key_; }

 private:
  std::int32_t ReadNumber(std::string_view name, std::int32_t fallback);
  std::string ReadText(std::string_view name, std::size_t bufferBytes);
  void WriteNumber(std::string_view name, std::int32_t value);

  RegistryKey key_;
  CredentialScrambler& scrambler_;
};

}  // namespace brio
