// What the message windows read of the active skin, and the small helpers
// they share.
#pragma once

#include "messages/MessagePlacement.h"

#include <QPixmap>
#include <QRect>

#include <filesystem>
#include <string>
#include <string_view>

namespace brio {
class IniFile;
}

namespace brio::messages {

struct MessageSkin {
  std::filesystem::path folder;  // the active skin's folder
  std::string iniName;           // its INI file's name
  bool korean = true;            // the tooltips' language
};

// The picture of the skin folder (file names compare case-insensitively);
// a null picture when it is missing or does not load.
QPixmap LoadSkinPicture(const MessageSkin& skin, std::string_view name);
// The skin's INI file; empty (every key its default) when it cannot be read.
IniFile LoadSkinIni(const MessageSkin& skin);
// A section's "Adjust_X", "Adjust_Y", "AdjustS_X", "AdjustS_Y".
Adjust ReadAdjust(const IniFile& ini, std::string_view section);
// A key group: Name_X, Name_Y, Name_CX, Name_CY (missing keys read as -1).
QRect ReadRect(const IniFile& ini, std::string_view section, std::string_view group);

}  // namespace brio::messages
