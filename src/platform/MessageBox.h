// Message boxes: a fixed text, a caption, an icon, a set of buttons and the
// button that has the focus, answered modally. The player's logic asks through
// MessageBoxes so tests can record the boxes and answer them.
#pragma once

#include <QPointer>

#include <functional>
#include <string>

class QWidget;

namespace brio {

enum class MsgIcon { None, Information, Exclamation, Stop, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Numbered like the classic dialog results.
enum class MsgResult { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  // The focused button: 0 = the first, 1 = the second, 2 = the third.
  int defaultButton = 0;
  bool topmost = false;
  bool withoutOwner = false;  // shown on its own, not over the player's window

  bool operator==(const MessageBoxRequest&) const = default;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MsgResult Show(const MessageBoxRequest& request) = 0;
};

// QMessageBox, over the window `owner()` returns (or none).
class QtMessageBoxes final : public MessageBoxes {
 public:
  explicit QtMessageBoxes(std::function<QWidget*()> owner = {}) : owner_(std::move(owner)) {}
  MsgResult Show(const MessageBoxRequest& request) override;

 private:
  std::function<QWidget*()> owner_;
};

}  // namespace brio
