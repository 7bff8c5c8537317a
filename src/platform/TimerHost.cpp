/*
 * Backs each timer id with one QTimer, made on first Start and kept afterwards; every timeout
 * calls the shared handler with that id.
 */
#include "platform/TimerHost.h"

#include <QTimer>

namespace brio {

QtTimerHost::QtTimerHost(QObject* parent) : QObject(parent) {}
QtTimerHost::~QtTimerHost() = default;

void QtTimerHost::Start(int id, int periodMs) {
  auto& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] {
      // handler_ is read at each timeout, so a handler set after Start is still used.
      if (handler_) handler_(id);
    });
  }
  timer->start(periodMs);
}

void QtTimerHost::Stop(int id) {
  if (auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

bool QtTimerHost::IsActive(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

}  // namespace brio
