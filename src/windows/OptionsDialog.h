// The options dialog's window: the background picture for the user's
// language shapes it through the red key, the check boxes, radios, tabs and
// push buttons are bitmap buttons over it. It only draws and forwards input;
// OptionsLogic decides.
//
// Modal use: construct, exec(), then redraw the main window's text displays.
// Result() tells whether OK (or the reset's "Yes") closed it.
#pragma once

#include "skin/controls/ControlPorts.h"
#include "windows/OptionsLogic.h"

#include <QDialog>
#include <QPixmap>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace brio::skin {
class SkinButton;
}

namespace brio {

class OptionsDialog final : public QDialog, public OptionsView, private skin::ButtonOwner {
  Q_OBJECT
 public:
  struct Setup {
    OptionsLogic::Parts parts;
    std::filesystem::path resourceDir;  // the program folder's res/
    // Centred on this; the work area of the owner's screen (or the primary
    // screen) when not given.
    std::optional<QRect> workArea;
  };
  explicit OptionsDialog(Setup setup, QWidget* owner = nullptr);
  ~OptionsDialog() override;

  OptionsLogic& Logic() { return *logic_; }
  skin::SkinButton* Button(int controlId) const;
  bool Accepted() const { return accepted_; }
  bool StaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

  // OptionsView
  void PlaceControl(int controlId, const ControlRect& rect) override;
  void ShowSelected(int controlId, bool selected) override;
  void StayOnTop(bool topmost) override;
  void Repaint() override { update(); }
  void Finish(bool accepted) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  // skin::ButtonOwner
  void Command(int controlId) override;

  void BuildControls(const std::filesystem::path& resourceDir, bool korean);

  QPixmap background_;
  std::map<int, skin::SkinButton*> buttons_;  // owned by the dialog (Qt parent)
  std::unique_ptr<OptionsLogic> logic_;
  bool accepted_ = false;
  QPoint dragOffset_;
};

}  // namespace brio
