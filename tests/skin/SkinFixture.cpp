/*
 * Builds skin folders on disk for the skin tests. ControlPictureFiles lists every control picture
 * name. WriteSkin writes each of those pictures as a small solid BMP, then the normal and small
 * backgrounds, then the INI text converted from UTF-8 to CP949, using WriteBmp and WriteText.
 * WriteBmp throws when a save fails, so a broken fixture stops the test instead of leaving a
 * partial skin.
 */
#include "SkinFixture.h"

#include "platform/Cp949.h"

#include <QString>

#include <fstream>
#include <stdexcept>

namespace brio::test {

std::vector<std::string> ControlPictureFiles() {
  std::vector<std::string> files{"logo.bmp", "logoS.bmp", "alpha_progress0.bmp", "alpha_progress1.bmp",
                                 "Minimize_N.bmp", "MinimizeS_N.bmp", "Maximize_N.bmp", "Close_N.bmp",
                                 "CloseS_N.bmp", "ShowList_D.bmp", "Pira_D.bmp", "PiraS_D.bmp", "Write_D.bmp",
                                 "slider_back.bmp", "slider_bar.bmp", "sliderS_back.bmp", "sliderS_bar.bmp",
                                 "aodslider_back.bmp", "aodslider_bar.bmp", "aodsliderS_back.bmp",
                                 "aodsliderS_bar.bmp"};
  // Each stem adds an _N and a _P name, so the 19 stems give 38 files.
  for (const char* stem : {"ChUp", "ChDown", "ShowList", "Play", "Pause", "Stop", "Mute", "Pira", "Global", "Write",
                           "Contents", "Search", "ChUpS", "ChDownS", "PlayS", "PauseS", "StopS", "MuteS", "PiraS"}) {
    files.push_back(std::string(stem) + "_N.bmp");
    files.push_back(std::string(stem) + "_P.bmp");
  }
  // Eight channel numbers times four suffixes add 32 names, from CH1_N.bmp to CH8S_P.bmp.
  for (int n = 1; n <= 8; ++n) {
    for (const char* suffix : {"_N.bmp", "_P.bmp", "S_N.bmp", "S_P.bmp"})
      files.push_back("CH" + std::to_string(n) + suffix);
  }
  return files;
}

void WriteBmp(const std::filesystem::path& file, const QImage& image) {
  if (!image.save(QString::fromStdString(file.string()), "BMP")) throw std::runtime_error("cannot write " + file.string());
}

void WriteText(const std::filesystem::path& file, const std::string& bytes) {
  // Binary mode writes the bytes unchanged, so CP949 text and \r\n line ends reach the file as
  // given.
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

std::filesystem::path WriteSkin(const std::filesystem::path& base, const std::string& name, const std::string& iniUtf8,
                                QSize normal, QSize small) {
  // create_directories also makes base/skins_v3 when it is missing, and does not fail if the
  // folder already exists.
  const auto folder = base / "skins_v3" / name;
  std::filesystem::create_directories(folder);
  // The same 4 x 4 picture is written under every control file name.
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(QColor(10, 120, 200));
  for (const auto& file : ControlPictureFiles()) WriteBmp(folder / file, picture);
  QImage background(normal, QImage::Format_RGB32);
  background.fill(QColor(30, 30, 30));
  WriteBmp(folder / (name + ".bmp"), background);
  // An empty size, such as QSize() or one with a zero side, skips the small background file.
  if (!small.isEmpty()) {
    QImage smallBackground(small, QImage::Format_RGB32);
    smallBackground.fill(QColor(40, 40, 40));
    WriteBmp(folder / (name + "S.bmp"), smallBackground);
  }
  // Empty INI text writes no INI file at all, which gives a skin folder without one.
  if (!iniUtf8.empty()) WriteText(folder / (name + ".ini"), Utf8ToCp949(iniUtf8));
  return folder;
}

}  // namespace brio::test
