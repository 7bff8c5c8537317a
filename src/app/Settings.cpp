/*
 * Reads and writes the player's settings under a registry-style key. A number or text that fails
 * to read has its fallback written back, so a missing value is created on first load. Load fills a
 * Settings from the plain names; in gadget mode it then overrides position and skin with the twin
 * names. Store writes them back the same way. The password passes through the scrambler in both
 * directions, and Load, Store and the single-value writers end with Flush.
 */
#include "app/Settings.h"

namespace brio {
namespace {

// The gadget-mode twin is the plain name with kNaverSuffix appended.
std::string Twin(std::string_view name) {
  return std::string(name) + std::string(setting::kNaverSuffix);
}

}  // namespace

// Any status but Success writes the fallback and returns it. The raw value is reinterpreted as
// signed, so 0xFFFFFFFF reads as -1.
std::int32_t SettingsStore::ReadNumber(std::string_view name, std::int32_t fallback) {
  std::uint32_t raw = 0;
  if (key_.QueryDword(name, raw) != RegStatus::Success) {
    WriteNumber(name, fallback);
    return fallback;
  }
  return static_cast<std::int32_t>(raw);
}

// On failure the value is reset to an empty string and empty is returned. bufferBytes bounds the
// read.
std::string SettingsStore::ReadText(std::string_view name, std::size_t bufferBytes) {
  std::string text;
  if (key_.QueryString(name, bufferBytes, text) != RegStatus::Success) {
    key_.SetString(name, "");
    return {};
  }
  return text;
}

void SettingsStore::WriteNumber(std::string_view name, std::int32_t value) {
  key_.SetDword(name, static_cast<std::uint32_t>(value));
}

Settings SettingsStore::Load(bool gadgetMode) {
  using namespace setting;
  Settings s;
  s.posx = ReadNumber(kPosX, -1);
  s.posy = ReadNumber(kPosY, -1);
  s.posx2 = ReadNumber(kPosX2, -1);
  s.posy2 = ReadNumber(kPosY2, -1);
  s.skinIndex = ReadNumber(kSkinIndex, 0);
  s.skinName = ReadText(kSkinName, kSkinNameBuffer);
  // The plain names are read first, so both sets are created when missing, but the twin values
  // win.
  if (gadgetMode) {
    s.posx = ReadNumber(Twin(kPosX), -1);
    s.posy = ReadNumber(Twin(kPosY), -1);
    s.posx2 = ReadNumber(Twin(kPosX2), -1);
    s.posy2 = ReadNumber(Twin(kPosY2), -1);
    s.skinIndex = ReadNumber(Twin(kSkinIndex), 0);
    s.skinName = ReadText(Twin(kSkinName), kSkinNameBuffer);
  }
  s.id = ReadText(kId, kCredentialBuffer);
  s.passwd = ReadText(kPasswd, kCredentialBuffer);
  // Only a non-empty stored password is unscrambled.
  if (!s.passwd.empty()) s.passwd = scrambler_.Unscramble(s.passwd);

  // Both are compared as unsigned numbers: a negative channel reads as 7.
  const auto volume = static_cast<std::uint32_t>(ReadNumber(kVolume, 80));
  // A stored -5 becomes 4294967291 as unsigned, which exceeds 100, so the volume clamps to 100.
  s.volume = volume > 100 ? 100 : static_cast<std::int32_t>(volume);
  const auto channel = static_cast<std::uint32_t>(ReadNumber(kChannel, 1));
  s.channel = channel > 7 ? 7 : static_cast<std::int32_t>(channel);

  s.option0 = ReadNumber(kOption0, 1);
  s.option1 = ReadNumber(kOption1, 0);
  s.option2 = ReadNumber(kOption2, 0);
  s.option3 = ReadNumber(kOption3, 0);
  s.option4 = ReadNumber(kOption4, 1);
  s.option5 = ReadNumber(kOption5, 1);
  s.option6 = ReadNumber(kOption6, 0);
  // Only the low byte is kept: a stored 300 gives an opacity of 44.
  s.opacity = static_cast<std::uint8_t>(ReadNumber(kOption10, 255) & 0xFF);
  s.option12 = ReadNumber(kOption12, 0);

  // The updater's version is only read: it is written after an updater download.
  std::uint32_t updater = 0;
  // Nothing is written on failure, so updaterVersion keeps its Settings default.
  if (key_.QueryDword(kUpdaterVersion, updater) == RegStatus::Success) {
    s.updaterVersion = static_cast<std::int32_t>(updater);
  }
  Flush();
  return s;
}

// A missing value is created as 0 and flushed at once.
std::int32_t SettingsStore::ReadOrCreate(std::string_view name) {
  const std::int32_t value = ReadNumber(name, 0);
  Flush();
  return value;
}

void SettingsStore::WriteInstallPath(const std::string& path) {
  key_.SetString(setting::kInstallPath, path);
  Flush();
}

void SettingsStore::WriteUpdaterVersion(std::int32_t version) {
  WriteNumber(setting::kUpdaterVersion, version);
  Flush();
}

void SettingsStore::Store(Settings& s, bool gadgetMode) {
  using namespace setting;
  WriteNumber(kOption7, s.option7);
  WriteNumber(kOption8, s.option8);
  if (gadgetMode) {
    WriteNumber(Twin(kOption7), s.option7);
    WriteNumber(Twin(kOption8), s.option8);
  }
  WriteNumber(kPosX, s.posx);
  WriteNumber(kPosY, s.posy);
  WriteNumber(kPosX2, s.posx2);
  WriteNumber(kPosY2, s.posy2);
  WriteNumber(kSkinIndex, s.skinIndex);
  key_.SetString(kSkinName, s.skinName);
  if (gadgetMode) {
    WriteNumber(Twin(kPosX), s.posx);
    WriteNumber(Twin(kPosY), s.posy);
    WriteNumber(Twin(kPosX2), s.posx2);
    WriteNumber(Twin(kPosY2), s.posy2);
    WriteNumber(Twin(kSkinIndex), s.skinIndex);
    key_.SetString(Twin(kSkinName), s.skinName);
  }
  // A set option2 forces option1 to 1 in the caller's Settings, so the id below is saved along
  // with the scrambled password. Otherwise the password is cleared.
  if (s.option2) {
    key_.SetString(kPasswd, s.passwd.empty() ? std::string() : scrambler_.Scramble(s.passwd));
    s.option1 = 1;
  } else {
    key_.SetString(kPasswd, "");
  }
  // The id is stored only when option1 is set, and cleared otherwise.
  key_.SetString(kId, s.option1 ? s.id : std::string());
  // Volume is clamped only from above, so a negative value is stored as it is.
  WriteNumber(kVolume, s.volume > 100 ? 100 : s.volume);
  WriteNumber(kChannel, s.channel);
  WriteNumber(kOption1, s.option1);
  WriteNumber(kOption2, s.option2);
  WriteNumber(kOption3, s.option3);
  WriteNumber(kOption0, s.option0);
  WriteNumber(kOption4, s.option4);
  WriteNumber(kOption5, s.option5);
  key_.SetDword(kOption10, s.opacity);  // the byte, zero-extended
  WriteNumber(kOption12, s.option12);
  WriteNumber(kOption9, s.option9);
  Flush();
}

// Returns false when the key has no hive, and otherwise the hive's own result.
bool SettingsStore::Flush() { return key_.Hive() ? key_.Hive()->Flush() : false; }

}  // namespace brio
