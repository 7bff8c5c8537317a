/*
 * Loads one catalogue skin into a fresh Skin object: both backgrounds and their shapes, the INI
 * values, and the pictures of every control of both layouts. Loader keeps each decoded picture by
 * file name, so a file shared by several controls is read only once. It also remembers the first
 * file it could not find. LoadControls chains Loader::Button and Loader::Slider with "ok &&", so
 * loading stops at the first missing file. LoadSkin then turns that into a SkinLoadFailure
 * carrying Loader::Missing(). Skin::Control later finds a loaded control by id.
 */
#include "skin/Skin.h"

#include "skin/Region.h"
#include "skin/SkinBitmap.h"
#include "skin/SkinControlIds.h"
#include "skin/SkinPaths.h"
#include "skin/SkinTexts.h"

#include <map>

namespace brio {
namespace {

using namespace skinid;

// Files of one picture set: normal, pressed, hover.
struct SetFiles {
  std::string normal, pressed, hover;
};

// All three slots show the one file, so the button looks the same when it is pressed or hovered.
SetFiles Same(const std::string& file) { return {file, file, file}; }
// Normal "_N", pressed and hover "_P".
SetFiles PressHover(const std::string& stem) { return {stem + "_N.bmp", stem + "_P.bmp", stem + "_P.bmp"}; }
// Pressing shows the normal picture, hovering the "_P" one.
SetFiles HoverOnly(const std::string& stem) { return {stem + "_N.bmp", stem + "_N.bmp", stem + "_P.bmp"}; }

// Reads the pictures of one skin folder. It holds the per-skin cache and the name of the first
// file that was not found.
class Loader {
 public:
  Loader(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The file's picture, read once per skin; a missing file fails the load.
  bool Picture(const std::string& file, QImage& out) {
    // A cached entry is returned even when it is a null image from a file that existed but did not
    // decode, so that file is never read again.
    if (const auto it = cache_.find(file); it != cache_.end()) {
      out = it->second;
      return true;
    }
    const auto path = ReadableFile(folder_, file);
    if (!path) {
      // Only the first missing name is kept, so the failure names the earliest missing file in
      // load order.
      if (missing_.empty()) missing_ = file;
      return false;
    }
    // A file that exists but fails the header check or decoding still counts as success and is
    // cached as a null image; only a file that cannot be found fails the load.
    out = cache_[file] = LoadSkinBitmap(*path);
    return true;
  }

  // Builds one button with one PictureSet per SetFiles entry. The entry's position becomes the set
  // number that SetPictureSet selects: Play has set 0 "Play" and set 1 "Pause". When any file is
  // missing, it returns false and appends nothing, so out holds only complete controls.
  bool Button(std::vector<ControlPictures>& out, int id, int mode, std::string tooltip,
              const std::vector<SetFiles>& sets) {
    ControlPictures c;
    c.id = id;
    c.mode = mode;
    c.tooltip = std::move(tooltip);
    for (const auto& files : sets) {
      PictureSet set;
      if (!Picture(files.normal, set.normal) || !Picture(files.pressed, set.pressed) ||
          !Picture(files.hover, set.hover))
        return false;
      c.sets.push_back(std::move(set));
    }
    out.push_back(std::move(c));
    return true;
  }

  // A slider gets a track and a thumb picture and no picture sets; its mode stays at the default.
  bool Slider(std::vector<ControlPictures>& out, int id, std::string tooltip, const std::string& track,
              const std::string& thumb) {
    ControlPictures c;
    c.id = id;
    c.slider = true;
    c.tooltip = std::move(tooltip);
    if (!Picture(track, c.track) || !Picture(thumb, c.thumb)) return false;
    out.push_back(std::move(c));
    return true;
  }

  const std::string& Missing() const { return missing_; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, QImage> cache_;
  std::string missing_;
};

// Eight picture sets, one per channel, so a single channel button changes picture by set number.
// The suffix "" gives CH1_N.bmp for normal and pressed and CH1_P.bmp for hover, up to CH8; the
// suffix "S" gives CH1S_N.bmp and so on.
std::vector<SetFiles> ChannelSets(const char* suffix) {
  std::vector<SetFiles> sets;
  for (int n = 1; n <= 8; ++n) {
    const std::string stem = "CH" + std::to_string(n) + suffix;
    sets.push_back(HoverOnly(stem));  // normal and pressed "_N", hover "_P"
  }
  return sets;
}

// Every control picture of both layouts, in the order the skin lists them.
bool LoadControls(Loader& l, Skin& skin, const SkinLoadState& s) {
  auto& out = skin.controls;
  const bool k = s.korean;
  // Without a channelName callback every channel tooltip is empty.
  auto channelName = [&](int channel) { return s.channelName ? s.channelName(channel) : std::string(); };
  // A current channel outside 0..7, such as -1, gives the single channel buttons an empty tooltip.
  const std::string currentName = s.currentChannel >= 0 && s.currentChannel < 8 ? channelName(s.currentChannel) : "";
  // The tooltip describes the action a click would take, so a muted player gets kMuteOff.
  const Bilingual& mute = s.muted ? tip::kMuteOff : tip::kMuteOn;

  bool ok = l.Button(out, kLogo, kButtonLatch, tip::kLogo.Pick(k), {Same("logo.bmp")});
  switch (skin.channels) {
    case ChannelStyle::Eight:
      // Channel n counts from 0 but its files from 1: n = 0 uses CH1_N.bmp for normal and
      // CH1_P.bmp for pressed and hover. The loop stops at the first failure because ok is part of
      // its condition.
      for (int n = 0; ok && n < 8; ++n)
        ok = l.Button(out, kChannels[static_cast<std::size_t>(n)], kButtonLatch, channelName(n),
                      {PressHover("CH" + std::to_string(n + 1))});
      break;
    case ChannelStyle::Single:
      ok = ok && l.Button(out, kSingleChannel, kButtonLatch, currentName, ChannelSets(""));
      break;
    case ChannelStyle::SingleWithoutPictures:
      break;  // the single channel button is shown without pictures
  }
  ok = ok && l.Button(out, kNextChannel, kButtonLatch, tip::kNext.Pick(k), {PressHover("ChUp"), });
  ok = ok && l.Button(out, kPrevChannel, kButtonLatch, tip::kPrev.Pick(k), {PressHover("ChDown")});
  ok = ok && l.Slider(out, kAlphaBar, tip::kAlpha.Pick(k), "alpha_progress0.bmp", "alpha_progress1.bmp");
  ok = ok && l.Slider(out, kAlphaSlider, tip::kAlpha.Pick(k), "alpha_progress0.bmp", "alpha_progress1.bmp");
  ok = ok && l.Button(out, kMinimize, kButtonPush, tip::kToSmall.Pick(k), {Same("Minimize_N.bmp")});
  // The small layout's minimize picture is kept apart from the controls; Shape swaps it into
  // kMinimize when the small layout is shown.
  ok = ok && l.Picture("MinimizeS_N.bmp", skin.minimizeSmall);
  ok = ok && l.Button(out, kClose, kButtonPush, tip::kToTray.Pick(k), {Same("Close_N.bmp")});
  // Set 0 is the usable look and set 1 the "_D" picture in every slot. HandPictures and Shape
  // choose set 0 at first.
  ok = ok && l.Button(out, kShowList, kButtonLatch, (s.programmeHasInfo ? tip::kInfo : tip::kNoInfo).Pick(k),
                      {HoverOnly("ShowList"), Same("ShowList_D.bmp")});
  ok = ok && l.Button(out, kPlay, kButtonLatch, tip::kPlay.Pick(k), {PressHover("Play"), PressHover("Pause")});
  ok = ok && l.Button(out, kStop, kButtonLatch, tip::kStop.Pick(k), {PressHover("Stop")});
  ok = ok && l.Button(out, kMute, kButtonToggle, mute.Pick(k), {PressHover("Mute")});
  ok = ok && l.Slider(out, kVolume, tip::kVolume.Pick(k), "slider_back.bmp", "slider_bar.bmp");
  // HandPictures starts Pira in set 1, the "_D" picture, and disabled.
  ok = ok && l.Button(out, kPira, kButtonLatch, tip::kPira.Pick(k), {HoverOnly("Pira"), Same("Pira_D.bmp")});
  ok = ok && l.Button(out, kGlobal, kButtonLatch, tip::kGlobal.Pick(k), {PressHover("Global")});
  ok = ok && l.Button(out, kMessage, kButtonLatch, (s.messagesAllowed ? tip::kWrite : tip::kNoWrite).Pick(k),
                      {HoverOnly("Write"), Same("Write_D.bmp")});
  ok = ok && l.Button(out, kContents, kButtonLatch, tip::kContents.Pick(k), {PressHover("Contents")});
  ok = ok && l.Button(out, kSearch, kButtonLatch, tip::kSearch.Pick(k), {PressHover("Search")});
  ok = ok && l.Slider(out, kSeek, tip::kSeek.Pick(k), "aodslider_back.bmp", "aodslider_bar.bmp");
  // The small layout.
  ok = ok && l.Button(out, kSmallLogo, kButtonLatch, tip::kLogo.Pick(k), {Same("logoS.bmp")});
  ok = ok && l.Button(out, kSmallNext, kButtonLatch, tip::kNext.Pick(k), {PressHover("ChUpS")});
  ok = ok && l.Button(out, kSmallPrev, kButtonLatch, tip::kPrev.Pick(k), {PressHover("ChDownS")});
  // The small channel button always loads the eight channel sets, whatever the skin's ChannelStyle
  // is.
  ok = ok && l.Button(out, kSmallChannel, kButtonLatch, currentName, ChannelSets("S"));
  ok = ok && l.Button(out, kSmallPlay, kButtonLatch, tip::kPlay.Pick(k), {PressHover("PlayS"), PressHover("PauseS")});
  ok = ok && l.Button(out, kSmallStop, kButtonLatch, tip::kStop.Pick(k), {PressHover("StopS")});
  ok = ok && l.Button(out, kSmallMute, kButtonToggle, mute.Pick(k), {PressHover("MuteS")});
  ok = ok && l.Slider(out, kSmallVolume, tip::kVolume.Pick(k), "sliderS_back.bmp", "sliderS_bar.bmp");
  ok = ok && l.Slider(out, kSmallAlphaBar, tip::kAlpha.Pick(k), "alpha_progress0.bmp", "alpha_progress1.bmp");
  ok = ok && l.Slider(out, kSmallAlphaSlider, tip::kAlpha.Pick(k), "alpha_progress0.bmp", "alpha_progress1.bmp");
  ok = ok && l.Button(out, kMaximize, kButtonPush, tip::kToNormal.Pick(k), {Same("Maximize_N.bmp")});
  ok = ok && l.Button(out, kSmallClose, kButtonPush, tip::kToTray.Pick(k), {Same("CloseS_N.bmp")});
  ok = ok && l.Button(out, kSmallPira, kButtonLatch, tip::kPira.Pick(k), {HoverOnly("PiraS"), Same("PiraS_D.bmp")});
  ok = ok && l.Slider(out, kSmallSeek, tip::kSeek.Pick(k), "aodsliderS_back.bmp", "aodsliderS_bar.bmp");
  return ok;
}

}  // namespace

// Returns the first control with this id in load order. It returns null when the id was not
// loaded, such as kSingleChannel in the Eight style.
const ControlPictures* Skin::Control(int id) const {
  for (const auto& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

std::variant<Skin, SkinLoadFailure> LoadSkin(const SkinCatalogue& catalogue, int index, const SkinLoadState& state) {
  // An index outside the catalogue fails with an empty missingFile.
  if (index < 0 || static_cast<std::size_t>(index) >= catalogue.entries.size()) return SkinLoadFailure{};
  Skin skin;
  skin.index = index;
  skin.name = catalogue.entries[static_cast<std::size_t>(index)].name;
  // Folder finds the skin's folder in any letter case on disk.
  skin.folder = catalogue.Folder(skin.name);
  Loader loader(skin.folder);

  // The backgrounds: the normal one must be there, the small one may be missing.
  if (!loader.Picture(skin.name + ".bmp", skin.background)) return SkinLoadFailure{loader.Missing()};
  // A normal background that does not decode leaves no window to show.
  if (skin.background.isNull()) return SkinLoadFailure{skin.name + ".bmp"};
  // The small background is read outside Loader, so a missing file neither fails the load nor
  // becomes Missing(); smallBackground stays null.
  if (const auto small = ReadableFile(skin.folder, skin.name + "S.bmp")) skin.smallBackground = LoadSkinBitmap(*small);
  skin.normalShape = RegionFromBitmap(skin.background);
  skin.smallShape = RegionFromBitmap(skin.smallBackground);

  const auto iniPath = ReadableFile(skin.folder, skin.name + ".ini");
  // Without an INI file, an empty IniFile makes every reader fall back to its defaults. SkinType
  // "A", for example, gives eight channel buttons.
  const IniFile ini = iniPath ? IniFile::Load(*iniPath) : IniFile{};
  skin.general = ReadGeneral(ini);
  // skin.channels must be set before LoadControls, which picks the channel buttons from it.
  skin.channels = ChannelStyleOf(skin.general.skinType);
  skin.normal = ReadMainKeys(ini);
  skin.small = ReadSmallKeys(ini);
  skin.pira = ReadPiraAdjust(ini);

  // Missing() is the first absent control file, including the separate small minimize picture.
  if (!LoadControls(loader, skin, state)) return SkinLoadFailure{loader.Missing()};
  return skin;
}

}  // namespace brio
