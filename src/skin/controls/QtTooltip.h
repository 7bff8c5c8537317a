// A control's tooltip on Qt: shown kTooltipDelayMs after the last relayed
// move, hidden on a press and when the pointer leaves.
#pragma once

#include "skin/controls/ControlPorts.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace brio::skin {

class QtTooltip final : public QObject, public Tooltip {
  Q_OBJECT
 public:
  // Points are relayed in the control's device pixels.
  explicit QtTooltip(QWidget* control);

  void SetText(const std::string& utf8) override;
  void Relay(int x, int y) override;
  void Hide() override;
  QString Text() const { return text_; }
  // Someone else shows the text (the main window's hover balloon, which
  // closes on its own timer); leaving the control does not close it.
  void SetPresenter(std::function<void(const std::string&)> presenter) { presenter_ = std::move(presenter); }

 private:
  void Show();

  QPointer<QWidget> control_;
  QString text_;
  QPoint at_;
  QTimer delay_;
  std::function<void(const std::string&)> presenter_;
};

}  // namespace brio::skin
