// What the message windows ask of the main window. The player's main window
// serves it; tests use a fake.
#pragma once

#include <QPoint>
#include <QRect>

#include <optional>
#include <string>

namespace brio::messages {

class MessageHost {
 public:
  virtual ~MessageHost() = default;

  // The programme key of the programme on air on the current channel (weekday,
  // channel and broadcast time of the main window); none when nothing is on air.
  virtual std::optional<std::string> ProgrammeKeyNow() const = 0;
  // The main window plays the on-demand slot.
  virtual bool OnDemandMode() const = 0;
  // The main window's blocking state: the message windows take no input.
  virtual bool Blocked() const = 0;
  // The channel pop-up and the main window's menu dialogs: while one is open
  // the list window takes no input; a left click on it closes the pop-up.
  virtual bool ChannelPopupOpen() const = 0;
  virtual void CloseChannelPopup() = 0;
  virtual bool MenuDialogOpen() const = 0;

  // The login's ID as typed and the display name the login answered.
  virtual std::string UserId() const = 0;
  virtual std::string DisplayName() const = 0;

  // The programme page of the main window's content view.
  virtual std::string ProgrammePageAddress() const = 0;
  // The content view back at its normal place, navigated to the address
  // without the click sound and without the HTTP cache.
  virtual void ShowProgrammePage(const std::string& address) = 0;
  // The system browser through the broadcaster's select page (NetServices::OpenMemberPage).
  virtual void OpenMemberPage(const std::string& move) = 0;

  // The main window's place and size in its current layout.
  virtual QRect MainWindowRect() const = 0;
  virtual bool SmallLayout() const = 0;
  // Moves the main window (docked companions follow it as after a drag).
  virtual void MoveMainWindow(QPoint topLeft) = 0;
  // A message window closed: the main window redraws its text displays.
  virtual void RedrawTextDisplays() = 0;
};

}  // namespace brio::messages
