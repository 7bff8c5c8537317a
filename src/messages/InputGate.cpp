/*
 * Watches events at the application level, so widgets created late inside the window, such as a
 * web view's children, are still covered. eventFilter gives the filter each event meant for the
 * window or one of its descendants, and a true answer stops the event from being delivered. The
 * QPointer becomes null when the window is destroyed; from then on every event passes.
 */
#include "messages/InputGate.h"

#include <QCoreApplication>
#include <QEvent>

namespace brio::messages {

InputGate::InputGate(QWidget& window, Filter filter) : window_(&window), filter_(std::move(filter)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

InputGate::~InputGate() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool InputGate::IsInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
  // Non-widget receivers and events for other windows never reach the filter.
  if (window_ && filter_ && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if ((widget == window_ || window_->isAncestorOf(widget)) && filter_(watched, event)) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace brio::messages
