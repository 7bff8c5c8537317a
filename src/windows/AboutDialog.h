// The about dialog's window: the background picture for the user's language
// shapes it through the red key; the version, notice and user lines and the
// two links are drawn over it. A press on a link opens its page, a left press
// anywhere else ends the dialog. AboutLogic decides.
//
// Modal use: construct, exec().
#pragma once

#include "windows/AboutLogic.h"

#include <QDialog>
#include <QPixmap>

#include <filesystem>
#include <memory>
#include <optional>

namespace brio {

class AboutDialog final : public QDialog, public AboutView {
  Q_OBJECT
 public:
  struct Setup {
    AboutLogic::Parts parts;
    std::filesystem::path resourceDir;  // the program folder's res/
    // Centred on this; the work area of the owner's screen (or the primary
    // screen) when not given.
    std::optional<QRect> workArea;
  };
  explicit AboutDialog(Setup setup, QWidget* owner = nullptr);
  ~AboutDialog() override;

  AboutLogic& Logic() { return *logic_; }
  // Where a line is drawn (its text's box), in dialog pixels; empty for an
  // unknown id.
  QRect LineRect(int id) const;

  // AboutView
  void Finish() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  struct Drawn {
    AboutLine line;
    QRect box;
  };
  int LinkAt(const QPoint& point) const;

  QPixmap background_;
  std::unique_ptr<AboutLogic> logic_;
  std::vector<Drawn> lines_;
};

}  // namespace brio
