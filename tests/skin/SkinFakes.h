// A window and a host for the skin engine that record what they are told.
#pragma once

#include "skin/SkinWindow.h"

#include <map>
#include <set>
#include <vector>

namespace brio::test {

// Records each SkinWindow call in the public fields below, keyed by control id, so a test can read
// back what the engine asked for. A second call for the same id overwrites the first, so only the
// last value is kept.
class RecordingSkinWindow final : public SkinWindow {
 public:
  // The picture sets and mode from the last SetButtonPictures call for one id.
  struct Button {
    std::vector<PictureSet> sets;
    int mode = 0;
  };
  // CreateSkinControls, FinishScrollPass and Redraw keep no arguments; they only bump a counter,
  // so tests check how many times each ran.
  void CreateSkinControls() override { ++created; }
  QRect WorkArea() const override { return workArea; }
  void SetBackgrounds(const QImage& n, const QImage& s) override {
    normalBackground = n;
    smallBackground = s;
  }
  void SetButtonPictures(int id, const std::vector<PictureSet>& sets, int mode) override { buttons[id] = {sets, mode}; }
  // Only the track image is kept; the second picture is dropped.
  void SetSliderPictures(int id, const QImage& track, const QImage&) override { sliders[id] = track; }
  void SetToolTip(int id, const std::string& text) override { tooltips[id] = text; }
  void SetPictureSet(int id, int set) override { pictureSets[id] = set; }
  void SetControlEnabled(int id, bool enabled) override { enabledState[id] = enabled; }
  void SetToggled(int id, bool toggled) override { toggledState[id] = toggled; }
  void SetSliderOrientation(int id, bool v) override { verticalState[id] = v; }
  void ShowLayout(bool normal) override { normalLayout = normal; }
  void MoveWindow(const QRect& g) override { geometry = g; }
  void SetShape(const std::optional<QRegion>& s, bool l, std::uint8_t o) override {
    shape = s;
    layered = l;
    opacity = o;
  }
  void PlaceControl(int id, const QRect& r) override { places[id] = r; }
  void ShowControl(int id, bool v) override { visible[id] = v; }
  void PlaceExplorer(const QRect& r, bool v) override {
    explorer = r;
    explorerVisible = v;
  }
  void SetTextStyle(int id, const TextStyle& s) override { styles[id] = s; }
  void ShowTextStatic(int id, bool clear) override { staticTexts[id] = clear; }
  void FinishScrollPass() override { ++scrollFinished; }
  void SetMessageTextColour(const SkinColour& c) override { messageColour = c; }
  void Redraw() override { ++redraws; }

  // An id that ShowControl never saw counts as hidden, the same as one shown with false.
  bool Visible(int id) const {
    const auto it = visible.find(id);
    return it != visible.end() && it->second;
  }

  // WorkArea returns this value, so a test can change it before the engine reads it.
  QRect workArea{0, 0, 1000, 800};
  int created = 0, scrollFinished = 0, redraws = 0;
  QImage normalBackground, smallBackground;
  std::map<int, Button> buttons;
  std::map<int, QImage> sliders;
  std::map<int, std::string> tooltips;
  std::map<int, int> pictureSets;
  std::map<int, bool> enabledState, toggledState, verticalState, visible, staticTexts;
  bool normalLayout = true;
  QRect geometry;
  std::optional<QRegion> shape;
  bool layered = false;
  std::uint8_t opacity = 0;
  std::map<int, QRect> places;
  QRect explorer;
  bool explorerVisible = false;
  std::map<int, TextStyle> styles;
  SkinColour messageColour;
};

// Answers each SkinHost query from the public fields below. SkinApplied appends the skin's name,
// so the order and any repeats of applications stay visible.
class FakeSkinHost final : public SkinHost {
 public:
  bool Muted() const override { return muted; }
  bool Playing() const override { return playing; }
  bool ProgrammeHasInfo() const override { return hasInfo; }
  bool MessagesAllowed() const override { return messages; }
  int CurrentChannel() const override { return channel; }
  // Numbers channels from one, so channel 0 yields the prefix followed by "1".
  std::string ChannelName(int c) const override { return "채널" + std::to_string(c + 1); }
  std::uint8_t Opacity() const override { return opacity; }
  bool TranslucencyAvailable() const override { return layered; }
  void SkinApplied(const Skin& skin) override { applied.push_back(skin.name); }

  bool muted = false, playing = false, hasInfo = false, messages = false, layered = false;
  int channel = -1;
  std::uint8_t opacity = 200;
  std::vector<std::string> applied;
};

// Counts RepairSkins calls and does nothing else.
class CountingRepair final : public SkinRepairPort {
 public:
  void RepairSkins() override { ++runs; }
  int runs = 0;
};

}  // namespace brio::test
