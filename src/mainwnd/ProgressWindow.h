// The small window that shows the start-up's progress: a bar 0..100, the
// step's text (first "Please wait ...") and "Brio", in white.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace brio {

class ProgressWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);
  void SetStep(int percent, const QString& text);
  int Percent() const;
  QString Text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QProgressBar* bar_;
  QLabel* text_;
};

}  // namespace brio
