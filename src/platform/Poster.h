// Posting work to the GUI thread's queue: the posted call runs later, from the
// event loop, never inside the caller. This is how the main window's private
// messages travel.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace brio {

class Poster {
 public:
  virtual ~Poster() = default;
  virtual void Post(std::function<void()> task) = 0;
};

// Posts to the event loop of `context`'s thread; dropped if `context` is gone.
class QtPoster final : public Poster {
 public:
  explicit QtPoster(QObject* context) : context_(context) {}
  void Post(std::function<void()> task) override;

 private:
  QPointer<QObject> context_;
};

}  // namespace brio
