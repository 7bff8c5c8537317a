// What a skinned control asks of the world around it. The control logic
// classes use only these, so tests drive them with fakes and no display.
#pragma once

#include <cstdint>
#include <string>

namespace brio::skin {

// The window that owns a control: it receives button commands, the private
// messages the sliders and the ticker post, and keeps timers the seek slider
// stops and re-arms. In the player the main window serves it.
class OwnerMessages {
 public:
  virtual ~OwnerMessages() = default;
  // A button was clicked (released over itself): the owner's command. It is
  // called from the button's mouse handler as its last act; an owner that
  // destroys the button in answer must do so later (deleteLater).
  virtual void Command(int controlId) = 0;
  // Posted: the owner handles it after the control's handler has returned.
  virtual void Post(int message, std::intptr_t wParam, std::intptr_t lParam) = 0;
  // The owner's own window timers (the seek slider's timer 190).
  virtual void StartTimer(int id, int periodMs) = 0;
  virtual void StopTimer(int id) = 0;
};

// An owner of push buttons only: a click is its command; it has no posted
// messages and no timers for its controls.
class ButtonOwner : public OwnerMessages {
 public:
  void Post(int, std::intptr_t, std::intptr_t) override {}
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
};

// Program-wide flags the controls read.
class UiFlags {
 public:
  virtual ~UiFlags() = default;
  // The main window shows one of its modal dialogs: no tooltip relays.
  virtual bool ModalDialogShown() const = 0;
  // The channel pop-up is open: buttons draw no hover pictures.
  virtual bool PopupOpen() const = 0;
};

// A control's tooltip. Relay is every mouse move over the control; the
// tooltip shows after kTooltipDelayMs without moves elsewhere.
class Tooltip {
 public:
  virtual ~Tooltip() = default;
  virtual void SetText(const std::string& utf8) = 0;
  virtual void Relay(int x, int y) = 0;
  virtual void Hide() = 0;
};

// The control's own window as its logic sees it.
class ControlSurface {
 public:
  virtual ~ControlSurface() = default;
  // Paint again; erase = the background under the control is redrawn first.
  virtual void Repaint(bool erase) = 0;
  // The pointer is over this control now (not over another window).
  virtual bool PointerInside() const = 0;
};

}  // namespace brio::skin
