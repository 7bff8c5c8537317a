/*
 * Queues tasks on the context's event loop; drops them once the context is gone.
 */
#include "platform/Poster.h"

#include <QMetaObject>

namespace brio {

void QtPoster::Post(std::function<void()> task) {
  if (!context_) return;
  QMetaObject::invokeMethod(context_.data(), std::move(task), Qt::QueuedConnection);
}

}  // namespace brio
