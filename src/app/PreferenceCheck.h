// The media player's network preferences: with the classic player versions 8
// to 11 some settings keep streams from playing, so the player offers to set
// them right at every start.
#pragma once

#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <string_view>

namespace brio {

// True when the version text's part before the first "." is 8, 9, 10 or 11.
bool NeedsPreferenceCheck(std::string_view versionText);

class PreferenceCheck {
 public:
  PreferenceCheck(RegistryHive& currentUser, MessageBoxes& boxes) : hive_(currentUser), boxes_(boxes) {}
  // Asks when a value differs from the wanted one and writes all of them on
  // Yes. Returns true when it wrote.
  bool Run();

 private:
  RegistryHive& hive_;
  MessageBoxes& boxes_;
};

}  // namespace brio
