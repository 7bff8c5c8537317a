/*
 * Shows a MessageBoxRequest as a modal QMessageBox. ButtonsOf gives the Qt standard buttons in
 * order, each paired with its MsgResult. Show adds them in that order so defaultButton can index
 * them. After the box closes it maps the clicked button back to its result and falls back to
 * EscapeResult when none was clicked.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <vector>

namespace brio {
namespace {

QMessageBox::Icon ToQt(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
  }
  // MsgIcon::None, and any value outside the enum, gives no icon.
  return QMessageBox::NoIcon;
}

std::vector<std::pair<QMessageBox::StandardButton, MsgResult>> ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return {{QMessageBox::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel:
      return {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
    case MsgButtons::YesNoCancel:
      return {{QMessageBox::Yes, MsgResult::Yes},
              {QMessageBox::No, MsgResult::No},
              {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCancel:
      return {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
  }
  // A value outside the enum gets a single OK button.
  return {{QMessageBox::Ok, MsgResult::Ok}};
}

// What closing the box without a button (Esc, the window's close button) answers.
MsgResult EscapeResult(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    // Only YesNo answers No; Ok answers Ok, and every set with a Cancel button answers Cancel.
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
  }
}

}  // namespace

MsgResult QtMessageBoxes::Show(const MessageBoxRequest& request) {
  // There is no parent when withoutOwner is set or no owner function was given; owner_ itself may
  // also return null.
  QWidget* parent = request.withoutOwner || !owner_ ? nullptr : owner_();
  QMessageBox box(ToQt(request.icon), QString::fromStdString(request.caption),
                  QString::fromStdString(request.text), QMessageBox::NoButton, parent);
  const auto buttons = ButtonsOf(request.buttons);
  std::vector<std::pair<QAbstractButton*, MsgResult>> made;
  for (const auto& [standard, result] : buttons) made.emplace_back(box.addButton(standard), result);
  // A negative or too large index, such as 2 with OkCancel, leaves the focus to QMessageBox's own
  // choice.
  if (request.defaultButton >= 0 && static_cast<std::size_t>(request.defaultButton) < made.size()) {
    box.setDefaultButton(qobject_cast<QPushButton*>(made[static_cast<std::size_t>(request.defaultButton)].first));
  }
  if (request.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // exec blocks until the box is closed by a button, Esc or the window's close button.
  box.exec();
  for (const auto& [button, result] : made) {
    // The clicked button is matched by pointer against the buttons added above, which gives the
    // paired result.
    if (box.clickedButton() == button) return result;
  }
  return EscapeResult(request.buttons);
}

}  // namespace brio
