// The arithmetic of the main window's two layouts: where each control goes,
// which are shown, the window's place on the desktop. Plain values only;
// the engine hands the result to the window.
#pragma once

#include "skin/Skin.h"

#include <QRect>
#include <QSize>

#include <vector>

namespace brio {

struct ControlPlacement {
  int id;
  QRect rect;  // skin pixels, relative to the window
  bool operator==(const ControlPlacement&) const = default;
};

struct TextLineSettings {
  int id;
  TextStyle style;
  bool clearText;  // the date line starts empty
};

struct LayoutPlan {
  std::vector<int> hide;  // hidden first
  std::vector<int> show;  // then shown
  std::vector<ControlPlacement> placements;  // in the order the keys are read
  int adjustX = 0, adjustY = 0;      // clamped
  int piraSumX = 0, piraSumY = 0;    // raw main + [Pira] values, for the Pira view
  QRect explorer;
  bool explorerVisible = false;
  int alphaControl = 0;
  bool alphaVertical = false;
  std::vector<TextLineSettings> texts;
  std::optional<SkinColour> messageTextColour;  // normal layout only
  // The minimize button takes the maximize button's place (small layout, option5 0).
  bool minimizeOnMaximize = false;
};

// `legacyFaces`: every skin face becomes the fallback face.
LayoutPlan PlanLayoutNormal(const Skin& skin, bool legacyFaces);
LayoutPlan PlanLayoutSmall(const Skin& skin, int option5, bool legacyFaces);

// The window's place: the stored left/top, or, when both are -1, centred in
// the work area (normal layout) or in its bottom-right corner (small layout),
// which is then stored. Hidden places it with size 0 x 0.
QRect PlanWindow(QSize size, std::int32_t& left, std::int32_t& top, const QRect& workArea, bool normalLayout,
                 bool hidden);

}  // namespace brio
