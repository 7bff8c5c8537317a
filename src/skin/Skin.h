// One skin, loaded whole: its INI values, both backgrounds with their
// shapes, and the pictures of every control of both layouts. A skin is
// loaded into a fresh object and replaces the current one only when the
// load succeeded, so a failed load never leaves a half-skinned window.
#pragma once

#include "skin/SkinCatalogue.h"
#include "skin/SkinFormat.h"

#include <QImage>
#include <QRegion>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace brio {

// Button behaviours.
inline constexpr int kButtonPush = 1, kButtonToggle = 2, kButtonLatch = 3;

// The three picture slots of a button's picture set.
struct PictureSet {
  QImage normal, pressed, hover;
};

struct ControlPictures {
  int id = 0;
  bool slider = false;
  // Buttons: picture sets and behaviour.
  std::vector<PictureSet> sets;
  int mode = kButtonLatch;
  // Sliders and level bars: the track and the filled part or thumb.
  QImage track, thumb;
  std::string tooltip;  // in the user's language
};

// What the tooltips depend on when the pictures are loaded.
struct SkinLoadState {
  bool korean = true;
  bool muted = false;
  bool programmeHasInfo = false;
  bool messagesAllowed = false;
  int currentChannel = -1;  // 0..7, or -1
  // The name of channel 0..7 as the channel table has it; none gives "".
  std::function<std::string(int)> channelName;
};

struct Skin {
  int index = 0;
  std::string name;
  std::filesystem::path folder;
  GeneralInfo general;
  ChannelStyle channels = ChannelStyle::Eight;
  LayoutKeys normal, small;
  PiraAdjust pira;
  QImage background, smallBackground;  // null when the file did not decode
  std::optional<QRegion> normalShape, smallShape;
  QImage minimizeSmall;  // the minimize button's picture in the small layout
  std::vector<ControlPictures> controls;  // in load order

  const ControlPictures* Control(int id) const;
};

struct SkinLoadFailure {
  std::string missingFile;  // the first file that could not be opened
};

// Loads catalogue entry `index`: a missing file of the normal background or
// of any control is a damaged skin. A missing small background is allowed
// (the small window then has none).
std::variant<Skin, SkinLoadFailure> LoadSkin(const SkinCatalogue& catalogue, int index, const SkinLoadState& state);

}  // namespace brio
