// Sees every event meant for one window or the widgets inside it (the web
// views make their own child widgets late), before they get it; the filter
// returns true to swallow an event. Removed with the gate.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace brio::messages {

class InputGate final : public QObject {
 public:
  using Filter = std::function<bool(QObject* receiver, QEvent* event)>;
  InputGate(QWidget& window, Filter filter);
  ~InputGate() override;
  InputGate(const InputGate&) = delete;
  InputGate& operator=(const InputGate&) = delete;

  // Key, mouse, wheel, touch and tablet input, and the context menu.
  static bool IsInput(const QEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  Filter filter_;
};

}  // namespace brio::messages
