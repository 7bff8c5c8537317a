/*
 * Checks the media player's preference values in the current user's registry hive against a fixed
 * table. When any differ, a Yes/No box lists each differing item, and on Yes every wanted value is
 * written. Keys are opened with CreateSubKey, so they exist afterwards either way. The hive is
 * flushed after the check and again after writing.
 */
#include "app/PreferenceCheck.h"

#include <string>

namespace brio {
namespace {

// One DWORD value to check, and the report line added when it is not the wanted value.
struct Preference {
  const char* subKey;  // below the preferences key, empty for the key itself
  const char* name;
  std::uint32_t wanted;
  const char* line;
};

constexpr char kPreferencesKey[] = "Software\\Microsoft\\MediaPlayer\\Preferences";

constexpr Preference kPreferences[] = {
    {"", "ForceOnline", 1, "[인터넷에 연결] 항목이 선택되어있지 않습니다.\n"},
    {"", "UseMulticast", 1, "[멀티캐스트] 항목이 선택되어있지 않습니다.\n"},
    {"", "UseUDP", 0, "[UDP] 항목이 선택되어있습니다.\n"},
    {"", "UseTCP", 1, "[TCP] 항목이 선택되어있지 않습니다.\n"},
    {"", "UseHTTP", 1, "[HTTP] 항목이 선택되어있지 않습니다.\n"},
    {"ProxySettings\\HTTP", "ProxyStyle", 0, "[프록시 서버 사용 안 함] 항목이 선택되어있지 않습니다.\n"},
};

}  // namespace

// The major version is the text before the first dot, or the whole text when there is none:
// "12.0.1" gives false, "9" gives true, "" gives false.
bool NeedsPreferenceCheck(std::string_view versionText) {
  const std::string_view major = versionText.substr(0, versionText.find('.'));
  return major == "11" || major == "10" || major == "9" || major == "8";
}

bool PreferenceCheck::Run() {
  const RegistryKey preferences = RegistryKey(&hive_, {}).CreateSubKey(kPreferencesKey);
  std::string report;
  for (const Preference& p : kPreferences) {
    // An empty sub key means the value sits on the preferences key itself.
    const RegistryKey key = *p.subKey ? preferences.CreateSubKey(p.subKey) : preferences;
    std::uint32_t value = 0;
    // A value that cannot be read is not set as wanted.
    if (key.QueryDword(p.name, value) != RegStatus::Success || value != p.wanted) report += p.line;
  }
  hive_.Flush();  // the keys are created even when nothing differs
  if (report.empty()) return false;

  const std::string text = "다음 항목의 설정이 최적화 되지 않습니다.\n\n" + report +
                           "\n최적화를 하지 않으시면 브리오을 정상적으로 들으실 수 없을 수 있습니다.\n"
                           "최적화를 진행 하시겠습니까?";
  const MsgResult answer = boxes_.Show({text, "BRIO - Windows Media Player 설정을 최적화 합니다.",
                                        MsgIcon::Question, MsgButtons::YesNo, 0, true, false});
  // Any answer but Yes leaves the values untouched and returns false, as does an empty report.
  if (answer != MsgResult::Yes) return false;
  for (const Preference& p : kPreferences) {
    const RegistryKey key = *p.subKey ? preferences.CreateSubKey(p.subKey) : preferences;
    // All six values are written, including those that were already right.
    key.SetDword(p.name, p.wanted);
  }
  hive_.Flush();
  return true;
}

}  // namespace brio
