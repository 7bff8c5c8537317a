/*
 * Turns a parsed skin into a LayoutPlan for either main-window layout: the control ids to hide and
 * then show, where each control goes, the adjust values, the transparency control and the
 * text-line styles. Both layout planners follow the same order: hide lists, show lists, adjust
 * values, placements in key-reading order, then text settings. Planner shifts each group's
 * rectangle by the plan's clamped adjust values, so Adjust must run before any placement.
 * PlanWindow separately picks the window's place on the desktop.
 */
#include "skin/MainLayout.h"

#include "skin/SkinControlIds.h"

#include <algorithm>

namespace brio {
namespace {

using namespace skinid;

// A skin rectangle at (100, 40) with adjust (10, 5) lands at (90, 35) and keeps its size.
QRect Shifted(const SkinRect& r, int ax, int ay) { return QRect(r.x - ax, r.y - ay, r.cx, r.cy); }

TextStyle Faced(TextStyle style, bool legacyFaces) {
  if (legacyFaces) style.face = std::string(kLegacyFace);
  return style;
}

class Planner {
 public:
  // Holds references to both the keys and the plan, so both must outlive it. It reads the plan's
  // adjust values at each Place call.
  Planner(const LayoutKeys& keys, LayoutPlan& plan) : keys_(keys), plan_(plan) {}
  void Place(std::string_view group, int id) {
    plan_.placements.push_back({id, Shifted(keys_.Rect(group), plan_.adjustX, plan_.adjustY)});
  }

 private:
  const LayoutKeys& keys_;
  LayoutPlan& plan_;
};

void Adjust(LayoutPlan& plan, const LayoutKeys& keys, std::int32_t piraX, std::int32_t piraY) {
  // The Pira view gets the raw sums; the window itself the clamped values.
  plan.piraSumX = keys.adjustX + piraX;
  plan.piraSumY = keys.adjustY + piraY;
  plan.adjustX = ClampAdjust(keys.adjustX);
  plan.adjustY = ClampAdjust(keys.adjustY);
}

void ChooseAlpha(LayoutPlan& plan, const LayoutKeys& keys, int bar, int slider) {
  // A non-zero alphaP picks the bar, otherwise the slider; the chosen id is both shown and placed
  // at the "Alpha" rectangle.
  plan.alphaControl = keys.alphaP != 0 ? bar : slider;
  plan.alphaVertical = keys.alphaV != 0;
}

// The title and date lines are hidden in the small layout, yet they keep
// their settings in both.
void TitleAndDateTexts(LayoutPlan& plan, const LayoutKeys& normal, bool legacyFaces) {
  for (std::size_t n = 0; n < kTitles.size(); ++n)
    plan.texts.push_back({kTitles[n], Faced(normal.titles[n], legacyFaces), false});
  plan.texts.push_back({kDate, Faced(normal.timer, legacyFaces), true});
}

}  // namespace

LayoutPlan PlanLayoutNormal(const Skin& skin, bool legacyFaces) {
  LayoutPlan plan;
  const LayoutKeys& keys = skin.normal;
  // 1. Everything of the small layout, both transparency controls and the
  // next/previous buttons (placed below, yet hidden in this layout).
  plan.hide.assign(kSmallLayout.begin(), kSmallLayout.end());
  for (int id : {kSmallAlphaBar, kSmallAlphaSlider, kAlphaBar, kAlphaSlider, kNextChannel, kPrevChannel})
    plan.hide.push_back(id);
  // 2. The controls of this layout.
  const bool eight = skin.channels == ChannelStyle::Eight;
  // Eight-channel skins show one button per channel and hide the single channel button; any other
  // channel style shows only the single button.
  if (eight) {
    plan.hide.push_back(kSingleChannel);
    plan.show.assign(kChannels.begin(), kChannels.end());
  } else {
    plan.hide.insert(plan.hide.end(), kChannels.begin(), kChannels.end());
    plan.show.push_back(kSingleChannel);
  }
  for (int id : kNormalLayout)
    if (id != kNextChannel && id != kPrevChannel) plan.show.push_back(id);
  plan.show.push_back(kScroll);

  // 3. Adjust values.
  Adjust(plan, keys, skin.pira.x, skin.pira.y);
  ChooseAlpha(plan, keys, kAlphaBar, kAlphaSlider);
  // Both normal transparency controls were hidden in step 1; only the chosen one joins show here.
  plan.show.push_back(plan.alphaControl);

  // 4. Placement, in the order the keys are read.
  Planner p(keys, plan);
  // The explorer is not a control id: its rectangle is kept separately in the plan, and it is
  // shown.
  plan.explorer = Shifted(keys.Rect("Explorer"), plan.adjustX, plan.adjustY);
  plan.explorerVisible = true;
  p.Place("Alpha", plan.alphaControl);
  p.Place("Minimize", kMinimize);
  p.Place("Close", kClose);
  if (eight) {
    for (std::size_t n = 0; n < kChannels.size(); ++n) p.Place("CH" + std::to_string(n + 1), kChannels[n]);
  } else {
    p.Place("CH1", kSingleChannel);
  }
  p.Place("CH_UP", kNextChannel);
  p.Place("CH_DOWN", kPrevChannel);
  p.Place("PIRA", kPira);
  p.Place("WBBS", kGlobal);
  p.Place("Slider", kVolume);
  p.Place("ShowList", kShowList);
  p.Place("Play", kPlay);
  p.Place("Stop", kStop);
  p.Place("Mute", kMute);
  p.Place("ScrollMsg", kScroll);
  p.Place("MsgDlg", kMessage);
  p.Place("ContentsDlg", kContents);
  p.Place("SearchDlg", kSearch);
  p.Place("SeekSlider", kSeek);
  p.Place("Date", kDate);
  p.Place("TextTitle", kTitles[0]);
  p.Place("TextTitle2", kTitles[1]);
  p.Place("TextTitle3", kTitles[2]);
  p.Place("Logo", kLogo);

  // 6. Text settings.
  plan.texts.push_back({kScroll, Faced(keys.scroll, legacyFaces), false});
  plan.messageTextColour = keys.textColour;
  TitleAndDateTexts(plan, keys, legacyFaces);
  return plan;
}

LayoutPlan PlanLayoutSmall(const Skin& skin, int option5, bool legacyFaces) {
  LayoutPlan plan;
  const LayoutKeys& keys = skin.small;
  // 1. Everything of the normal layout hides; the explorer is parked.
  plan.hide.assign(kChannels.begin(), kChannels.end());
  plan.hide.push_back(kSingleChannel);
  plan.hide.insert(plan.hide.end(), kNormalLayout.begin(), kNormalLayout.end());
  for (int id : {kAlphaBar, kAlphaSlider, kSmallAlphaBar, kSmallAlphaSlider}) plan.hide.push_back(id);
  // The explorer is parked at a fixed place and marked invisible, not placed from the small
  // layout's keys.
  plan.explorer = QRect(kParkedExplorerX, kParkedExplorerY, kParkedExplorerSide, kParkedExplorerSide);
  plan.explorerVisible = false;
  plan.show.assign(kSmallLayout.begin(), kSmallLayout.end());
  plan.show.push_back(kScroll);
  // With option5 0, kMaximize moves from show to hide and kMinimize is shown. Both are placed at
  // the "Maximize" rectangle below, so whichever one is shown sits there.
  if (option5 == 0) {
    // The minimize button (to the tray) stands where the maximize button would.
    plan.show.erase(std::remove(plan.show.begin(), plan.show.end(), kMaximize), plan.show.end());
    plan.hide.push_back(kMaximize);
    plan.show.push_back(kMinimize);
    plan.minimizeOnMaximize = true;
  }

  // 2. Adjust values.
  Adjust(plan, keys, skin.pira.smallX, skin.pira.smallY);
  ChooseAlpha(plan, keys, kSmallAlphaBar, kSmallAlphaSlider);
  plan.show.push_back(plan.alphaControl);

  // 3. Placement.
  Planner p(keys, plan);
  p.Place("Alpha", plan.alphaControl);
  p.Place("CH_UP", kSmallNext);
  p.Place("CH_DOWN", kSmallPrev);
  p.Place("CH1", kSmallChannel);
  p.Place("PIRA", kSmallPira);
  p.Place("Slider", kSmallVolume);
  p.Place("Maximize", kMaximize);
  p.Place("Maximize", kMinimize);
  p.Place("Close", kSmallClose);
  p.Place("ScrollMsg", kScroll);
  p.Place("Play", kSmallPlay);
  p.Place("Stop", kSmallStop);
  p.Place("Mute", kSmallMute);
  p.Place("SeekSlider", kSmallSeek);
  p.Place("Logo", kSmallLogo);

  // 4. Text settings.
  plan.texts.push_back({kScroll, Faced(keys.scroll, legacyFaces), false});
  // No message text colour is set in this layout; only the scroll line takes the small layout's
  // style.
  TitleAndDateTexts(plan, skin.normal, legacyFaces);
  return plan;
}

QRect PlanWindow(QSize size, std::int32_t& left, std::int32_t& top, const QRect& workArea, bool normalLayout,
                 bool hidden) {
  // A place is computed only when both values are -1; any other pair, even one with a single -1,
  // is used as stored.
  if (left == -1 && top == -1) {
    // For a work area of (0, 0, 1920, 1040) and a 300 x 200 window, centring gives (810, 420) and
    // the small layout's corner gives (1620, 840).
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (normalLayout) {
      // Centred in the work area (on a desktop whose work area starts at the
      // origin this is right / 2 - width / 2).
      left = workArea.x() + workArea.width() / 2 - size.width() / 2;
      top = workArea.y() + workArea.height() / 2 - size.height() / 2;
    } else {
      left = right - size.width();
      top = bottom - size.height();
    }
  }
  // A computed left and top have been written back through the references, so the next call uses
  // them as stored. Hidden keeps the place and only zeroes the size.
  return QRect(QPoint(left, top), hidden ? QSize(0, 0) : size);
}

}  // namespace brio
