// What the skin engine asks of the main window. Geometry is in skin pixels;
// the window draws at its whole-number scale. The window only places, shows
// and draws: every decision is taken by the engine.
#pragma once

#include "skin/Skin.h"
#include "skin/SkinFormat.h"

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <string>
#include <vector>

namespace brio {

class SkinWindow {
 public:
  virtual ~SkinWindow() = default;
  // Creates the skinned controls (once; later calls do nothing).
  virtual void CreateSkinControls() = 0;
  // The desktop's work area, in skin pixels.
  virtual QRect WorkArea() const = 0;

  // Pictures: the backgrounds of both layouts (a null image: none).
  virtual void SetBackgrounds(const QImage& normal, const QImage& small) = 0;
  virtual void SetButtonPictures(int id, const std::vector<PictureSet>& sets, int mode) = 0;
  virtual void SetSliderPictures(int id, const QImage& track, const QImage& thumb) = 0;
  virtual void SetToolTip(int id, const std::string& text) = 0;
  virtual void SetPictureSet(int id, int set) = 0;
  virtual void SetControlEnabled(int id, bool enabled) = 0;
  virtual void SetToggled(int id, bool toggled) = 0;
  virtual void SetSliderOrientation(int id, bool vertical) = 0;

  // Layout.
  virtual void ShowLayout(bool normal) = 0;  // which background is painted
  virtual void MoveWindow(const QRect& geometry) = 0;
  // The window's shape; none leaves it rectangular. With layered windows the
  // opacity is applied too.
  virtual void SetShape(const std::optional<QRegion>& shape, bool layered, std::uint8_t opacity) = 0;
  virtual void PlaceControl(int id, const QRect& rect) = 0;
  virtual void ShowControl(int id, bool visible) = 0;
  virtual void PlaceExplorer(const QRect& rect, bool visible) = 0;

  // Text lines: style, then shown still and centred with their current text
  // (the date line with an empty one); the scrolling line ends its pass.
  virtual void SetTextStyle(int id, const TextStyle& style) = 0;
  virtual void ShowTextStatic(int id, bool clearText) = 0;
  virtual void FinishScrollPass() = 0;
  virtual void SetMessageTextColour(const SkinColour& colour) = 0;
  virtual void Redraw() = 0;
};

// What the engine reads of the main window's state, and the steps of a skin
// application that belong to the window's own subsystems.
class SkinHost {
 public:
  virtual ~SkinHost() = default;
  virtual bool Muted() const = 0;
  virtual bool Playing() const = 0;
  virtual bool ProgrammeHasInfo() const = 0;
  virtual bool MessagesAllowed() const = 0;
  virtual int CurrentChannel() const = 0;
  virtual std::string ChannelName(int channel) const = 0;
  virtual std::uint8_t Opacity() const = 0;
  // Translucency works (a compositing manager runs).
  virtual bool TranslucencyAvailable() const = 0;
  // A new skin is in place: the programme page address, the title lines and
  // the companion windows follow it.
  virtual void SkinApplied(const Skin& skin) = 0;
};

// Runs the skin repair (download of the skin set); it returns when done.
class SkinRepairPort {
 public:
  virtual ~SkinRepairPort() = default;
  virtual void RepairSkins() = 0;
};

// Repairs nothing: for running the engine without a server (tests, tools).
// The player repairs through SkinUpdater (skin/SkinUpdate.h).
class NoSkinRepair final : public SkinRepairPort {
 public:
  void RepairSkins() override {}
};

}  // namespace brio
