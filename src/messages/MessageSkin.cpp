/*
 * Reads the active skin's pictures and INI values for the message windows. Each reader falls back
 * instead of failing: a null picture, an empty INI, or -1 for each missing key.
 */
#include "messages/MessageSkin.h"

#include "skin/IniFile.h"
#include "skin/SkinPaths.h"

namespace brio::messages {

QPixmap LoadSkinPicture(const MessageSkin& skin, std::string_view name) {
  const auto file = FindEntryNoCase(skin.folder, name);
  return file ? QPixmap(QString::fromStdString(file->string())) : QPixmap();
}

IniFile LoadSkinIni(const MessageSkin& skin) {
  if (const auto file = ReadableFile(skin.folder, skin.iniName)) return IniFile::Load(*file);
  return {};
}

// Missing keys read as -1 here, not the zero defaults of Adjust itself; the values fill x, y, sx,
// sy in that order.
Adjust ReadAdjust(const IniFile& ini, std::string_view section) {
  return {ini.Int(section, "Adjust_X", -1), ini.Int(section, "Adjust_Y", -1), ini.Int(section, "AdjustS_X", -1),
          ini.Int(section, "AdjustS_Y", -1)};
}

// QRect's four-int constructor takes left, top, width, height, so _CX and _CY are width and
// height; with no keys at all the result is (-1, -1) with width and height -1.
QRect ReadRect(const IniFile& ini, std::string_view section, std::string_view group) {
  const std::string g(group);
  return {ini.Int(section, g + "_X", -1), ini.Int(section, g + "_Y", -1), ini.Int(section, g + "_CX", -1),
          ini.Int(section, g + "_CY", -1)};
}

}  // namespace brio::messages
