/*
 * Owns the compose and list windows for the main window. It creates each window on first use,
 * wires the windows' callbacks back into itself, and passes the main window's programme, move,
 * visibility and skin events to whichever windows exist. A window is visible only while shown_ is
 * set and suppressed_ is clear.
 */
#include "messages/MessageWindows.h"

namespace brio::messages {

MessageWindows::MessageWindows(Parts parts)
    : web_(parts.web),
      host_(parts.host),
      transport_(parts.transport),
      servers_(std::move(parts.servers)),
      boxes_(parts.boxes),
      skin_(std::move(parts.skin)) {}

MessageWindows::~MessageWindows() {
  // The list asks the message window for its place: it goes first.
  list_.reset();
  compose_.reset();
}

void MessageWindows::OpenCompose() {
  if (!compose_) {
    // The callbacks, in order, open the list, refresh the list if one exists, and report the
    // compose window's close.
    compose_ = std::make_unique<ComposeWindow>(ComposeWindow::Parts{
        web_, host_, transport_, servers_, boxes_, skin_, [this] { OpenList(); },
        [this] {
          if (list_) list_->Refresh();
        },
        [this] { ComposeClosed(); }});
  }
  compose_->Open();
}

void MessageWindows::SendComposed() {
  if (compose_) compose_->Send();
}

void MessageWindows::OpenList() {
  // Without an available board for the programme on air, no list window is created or opened.
  if (!BoardAvailable(BoardName(host_.ProgrammeKeyNow()))) return;
  if (!list_) {
    list_ = std::make_unique<MessageListWindow>(MessageListWindow::Parts{
        web_, host_, servers_, skin_,
        [this]() -> std::optional<ComposeFrame> {
          if (!compose_) return std::nullopt;
          return ComposeFrame{compose_->geometry(), compose_->SkinOffset(), compose_->Docked()};
        },
        [this] { ListClosed(); }});
  }
  list_->Open();
}

void MessageWindows::ProgrammeRefreshed() {
  const bool onAir = host_.ProgrammeKeyNow().has_value();
  if (!onAir) {
    // suppressed_ keeps a later SetShown(true) from showing the windows until a programme is on
    // air again.
    suppressed_ = true;
    if (compose_) compose_->hide();
    if (list_) list_->hide();
  } else if (suppressed_) {
    suppressed_ = false;
    // When something comes back on air, the windows reappear only if SetShown has not hidden them
    // meanwhile.
    if (Visible()) {
      if (compose_) compose_->show();
      if (list_) list_->show();
    }
  }
  if (compose_) compose_->ProgrammeChanged();
  // The compose window hears of every refresh; the list refreshes only while something is on air.
  if (list_ && onAir) list_->Refresh();
}

void MessageWindows::MainWindowMoved() {
  if (compose_) compose_->FollowMain();
  if (list_) list_->FollowMain();
}

void MessageWindows::SetShown(bool shown) {
  shown_ = shown;
  for (QWidget* window : {static_cast<QWidget*>(compose_.get()), static_cast<QWidget*>(list_.get())}) {
    if (window) window->setVisible(Visible());
  }
  // Windows that just became visible are placed against the main window's current position.
  if (Visible()) MainWindowMoved();
}

void MessageWindows::SkinChanged(const MessageSkin& skin) {
  skin_ = skin;
  if (compose_) compose_->ApplySkin(skin_);
  if (list_) list_->ApplySkin(skin_);
}

// The windows close from inside their own handlers: they are freed later.
void MessageWindows::ComposeClosed() {
  // release() gives up ownership first, so the unique_ptr never deletes the window while its own
  // handler is still running.
  if (compose_) compose_.release()->deleteLater();
  // With the compose window gone, the list is placed again against the main window.
  if (list_) list_->FollowMain();
  host_.RedrawTextDisplays();
}

void MessageWindows::ListClosed() {
  if (list_) list_.release()->deleteLater();
  host_.RedrawTextDisplays();
}

}  // namespace brio::messages
