// Window timers: numbered timers of one window, each firing periodically until
// stopped. A one-shot timer is one whose handler stops it on entry and starts
// it again when it wants another round. Starting a running id restarts it with
// the new period.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace brio {

class TimerHost {
 public:
  using Handler = std::function<void(int id)>;
  virtual ~TimerHost() = default;

  virtual void SetHandler(Handler handler) = 0;
  virtual void Start(int id, int periodMs) = 0;
  virtual void Stop(int id) = 0;
  virtual bool IsActive(int id) const = 0;
};

// Timers of the Qt event loop.
class QtTimerHost final : public QObject, public TimerHost {
  Q_OBJECT
 public:
  explicit QtTimerHost(QObject* parent = nullptr);
  ~QtTimerHost() override;

  void SetHandler(Handler handler) override { handler_ = std::move(handler); }
  void Start(int id, int periodMs) override;
  void Stop(int id) override;
  bool IsActive(int id) const override;

 private:
  Handler handler_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace brio
