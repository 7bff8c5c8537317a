// Small skins written into a temporary folder: every picture a skin needs,
// as real BMP files, and an INI file given as text.
#pragma once

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace brio::test {

// Every control picture of the main window (both layouts), backgrounds aside.
std::vector<std::string> ControlPictureFiles();

// Writes base/skins_v3/<name>/ with all control pictures (4 x 4 each), the
// normal background (w x h, no red), the small background, and the INI text
// (UTF-8 here, written as CP949).
std::filesystem::path WriteSkin(const std::filesystem::path& base, const std::string& name, const std::string& iniUtf8,
                                QSize normal = {60, 40}, QSize small = {30, 10});
void WriteBmp(const std::filesystem::path& file, const QImage& image);
void WriteText(const std::filesystem::path& file, const std::string& bytes);

}  // namespace brio::test
