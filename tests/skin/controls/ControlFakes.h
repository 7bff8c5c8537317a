// Fakes for the skinned controls' small interfaces.
#pragma once

#include "skin/controls/ControlPorts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brio::skin::test {

// One call made on the owner interface; id, a and b mean different things per kind, and the
// defaulted equality compares every field so tests can compare whole event lists.
struct OwnerEvent {
  enum Kind { Command, Post, StartTimer, StopTimer } kind;
  int id = 0;  // control id, message or timer id
  std::intptr_t a = 0;  // wParam or period
  std::intptr_t b = 0;  // lParam
  bool operator==(const OwnerEvent&) const = default;
};

// Builds the expected form of a Post call, with the message in id.
inline OwnerEvent Posted(int message, std::intptr_t w, std::intptr_t l) { return {OwnerEvent::Post, message, w, l}; }

// Appends one event per call, in call order; StartTimer keeps the period in a, so an expected
// start with a of 0 means a period of 0 was passed.
class RecordingOwner final : public OwnerMessages {
 public:
  void Command(int controlId) override { events.push_back({OwnerEvent::Command, controlId, 0, 0}); }
  void Post(int message, std::intptr_t wParam, std::intptr_t lParam) override {
    events.push_back({OwnerEvent::Post, message, wParam, lParam});
  }
  void StartTimer(int id, int periodMs) override { events.push_back({OwnerEvent::StartTimer, id, periodMs, 0}); }
  void StopTimer(int id) override { events.push_back({OwnerEvent::StopTimer, id, 0, 0}); }
  std::vector<OwnerEvent> events;
};

// Counts repaints, and separately those that asked to erase; PointerInside reports whatever the
// test last stored.
class FakeSurface final : public ControlSurface {
 public:
  void Repaint(bool erase) override {
    ++repaints;
    if (erase) ++erasing;
  }
  bool PointerInside() const override { return pointerInside; }
  int repaints = 0;
  int erasing = 0;
  bool pointerInside = false;
};

// Keeps only the last text set and counts Relay and Hide calls, dropping Relay's arguments.
class FakeTooltip final : public Tooltip {
 public:
  void SetText(const std::string& utf8) override { text = utf8; }
  void Relay(int, int) override { ++relays; }
  void Hide() override { ++hides; }
  std::string text;
  int relays = 0;
  int hides = 0;
};

// Both flags start false, so nothing looks modal or open unless a test sets it.
class FakeFlags final : public UiFlags {
 public:
  bool ModalDialogShown() const override { return modal; }
  bool PopupOpen() const override { return popup; }
  bool modal = false;
  bool popup = false;
};

}  // namespace brio::skin::test
