// The main window as the message windows see it, and the message edit.
#pragma once

#include "messages/ComposeLogic.h"
#include "messages/MessagePorts.h"

#include <optional>
#include <string>
#include <vector>

namespace brio::messages::test {

// The fake host answers each query from a public field and records each action, so a test sets the
// fields to choose a case and reads them back afterwards. The defaults give a programme with a
// board and an unblocked host.
struct FakeHost final : MessageHost {
  std::optional<std::string> key = std::string("morning:2-a");
  bool onDemand = false;
  bool blocked = false;
  bool popup = false;
  bool menuDialog = false;
  int popupsClosed = 0;
  std::string userId = "listener";
  std::string displayName = "브리오 가족";
  std::string programmePage = "http://content.example/tool/schedule_data_v3/default/morning.html";
  std::vector<std::string> pagesShown;
  std::vector<std::string> memberPages;
  QRect main{300, 100, 440, 270};
  bool small = false;
  std::vector<QPoint> mainMoves;
  int redraws = 0;

  std::optional<std::string> ProgrammeKeyNow() const override { return key; }
  bool OnDemandMode() const override { return onDemand; }
  bool Blocked() const override { return blocked; }
  bool ChannelPopupOpen() const override { return popup; }
  // Closing the pop-up both clears the flag and counts the call.
  void CloseChannelPopup() override {
    popup = false;
    ++popupsClosed;
  }
  bool MenuDialogOpen() const override { return menuDialog; }
  std::string UserId() const override { return userId; }
  std::string DisplayName() const override { return displayName; }
  std::string ProgrammePageAddress() const override { return programmePage; }
  void ShowProgrammePage(const std::string& address) override { pagesShown.push_back(address); }
  void OpenMemberPage(const std::string& move) override { memberPages.push_back(move); }
  QRect MainWindowRect() const override { return main; }
  bool SmallLayout() const override { return small; }
  // A move is recorded and also applied to main, so later MainWindowRect calls see the new place.
  void MoveMainWindow(QPoint topLeft) override {
    mainMoves.push_back(topLeft);
    main.moveTopLeft(topLeft);
  }
  void RedrawTextDisplays() override { ++redraws; }
};

// The fake edit stores text exactly as given. No length cut or input rule applies here, so those
// checks rest on the logic alone.
struct FakeEdit final : ComposeView {
  std::string text;
  bool editable = true;
  int sendFocused = 0;
  std::string Text() const override { return text; }
  void SetText(const std::string& utf8) override { text = utf8; }
  void SetEditable(bool e) override { editable = e; }
  bool Editable() const override { return editable; }
  // Focus requests are only counted.
  void FocusSend() override { ++sendFocused; }
};

}  // namespace brio::messages::test
