// The text display controls: the ticker line, the title line, the message
// box and the link label. They look transparent: each keeps a copy of its
// parent's background under itself and draws its text over that copy.
//
// Texts are UTF-8. The ticker and title lines render their text once into an
// image and move it on their step timer; nothing is laid out again per step.
// Positions and sizes are skin pixels drawn at a whole-number scale.
#pragma once

#include "skin/controls/ControlPorts.h"
#include "skin/controls/QtTooltip.h"
#include "skin/controls/TextLineLogic.h"
#include "platform/TimerHost.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>

#include <memory>
#include <string>

namespace brio::skin {

// What the ticker and the title line share: font, colour, the rendered text,
// the background copy and the timers.
class TextLineWidget : public QWidget, protected ControlSurface {
  Q_OBJECT
 public:
  ~TextLineWidget() override;

  void SetColor(const QColor& color);
  void StartScroll() { logic_.StartScroll(); }
  void ShowStatic(int alignment) { logic_.ShowStatic(alignment); }
  void Finish(int code) { logic_.Finish(code); }
  // Discards the background copy; the next paint takes a new one.
  void RefreshBackground();

  void SetScale(int scale);
  int Scale() const { return scale_; }
  void Place(int left, int top, int width, int height);

  QString Text() const { return text_; }
  QFont TextFont() const { return font_; }
  QColor Color() const { return color_; }
  bool HasBackgroundCopy() const { return !background_.isNull(); }
  const TextLineLogic& Logic() const { return logic_; }

 protected:
  // `owner` null: the line never posts (title line).
  TextLineWidget(OwnerMessages* owner, QWidget* parent);
  // Stores the font from the skin's face, height and weight.
  void StoreFont(const std::string& face, int height, int weight);
  void StoreText(const std::string& utf8);
  // Measures and renders the text for the current font and colour.
  int Measure();
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  void Repaint(bool erase) override;
  bool PointerInside() const override;

  TextLineLogic& logic() { return logic_; }

 private:
  void Render();

  int scale_ = 1;
  QString text_;
  QFont font_;
  QColor color_{0, 0, 0};
  QImage rendered_;  // the text at the drawing scale, transparent around it
  QPixmap background_;
  QtTimerHost timers_;
  TextLineLogic logic_;
};

// The scrolling message line: posts 0x468 to its owner when a pass ends.
class TickerLine final : public TextLineWidget {
  Q_OBJECT
 public:
  explicit TickerLine(OwnerMessages& owner, QWidget* parent = nullptr);

  void SetText(const std::string& utf8, int fontHeight, int moveDelay, int moveStep);
  void SetFont(int fontHeight, int moveDelay, int moveStep, const std::string& face, int weight);
  void StartHold(int x0) { logic().StartHold(x0); }

 private:
  int height_ = 12;
  std::string face_ = "arial";
  int weight_ = 100;
};

// A programme-title or date line: loops by itself, never posts.
class TitleLine final : public TextLineWidget {
  Q_OBJECT
 public:
  explicit TitleLine(QWidget* parent = nullptr);

  void SetText(const std::string& utf8, int fontHeight, int moveDelay, int moveStep,
               const std::string& face, int weight);
};

// The transparent text box of the message window with its placeholder.
class MessageEdit final : public QPlainTextEdit {
  Q_OBJECT
 public:
  // `flags` may be null.
  explicit MessageEdit(const UiFlags* flags, QWidget* parent = nullptr);
  ~MessageEdit() override;

  void SetTextColor(const QColor& color);
  void AddTooltip(const std::string& utf8) { tooltip_.SetText(utf8); }
  // Marks the background copy stale; the next paint takes a new one.
  void RefreshBackground();
  void SetText(const std::string& utf8);
  std::string Text() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Follow();

  const UiFlags* flags_;
  QtTooltip tooltip_;
  QPixmap background_;
  bool stale_ = true;
};

// A text link: its colour changes under the mouse; a click emits Clicked.
class LinkLabel final : public QWidget, private ControlSurface {
  Q_OBJECT
 public:
  explicit LinkLabel(QWidget* parent = nullptr);
  ~LinkLabel() override;

  // Resizes the label to the text's width in "arial" 9 pt, keeping its height.
  void SetText(const std::string& utf8, const QColor& color);
  void SetHoverColor(const QColor& color, bool enabled);
  QColor CurrentColor() const;
  QString Text() const { return text_; }

  Q_SIGNAL void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Repaint(bool erase) override;
  bool PointerInside() const override;

  QString text_;
  QPixmap background_;
  QtTimerHost timers_;
  LinkLabelLogic logic_;
};

}  // namespace brio::skin
