// Listener messages: the rules of composing and sending a message to the
// board of the programme on air, and the address of the board's list page.
// Plain logic: the windows show and forward, everything is decided here and
// tested without a display.
#pragma once

#include "messages/MessagePorts.h"
#include "net/HttpTransport.h"
#include "net/ServerConfig.h"
#include "platform/MessageBox.h"
#include "platform/TimerHost.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brio::messages {

inline constexpr char kComposeCaption[] = "QIV Brio - Message View";
inline constexpr char kListCaption[] = "QIV Brio - Message List View";
inline constexpr char kBoxCaption[] = "QIV Brio";

inline constexpr char kPrompt[] = "여기에 사연을 입력해주세요. ~ ^^ *";
inline constexpr char kConfirmation[] = "사연 전송이 완료되었습니다.~ ^^*";
inline constexpr char kDuplicateText[] = "같은 메세지를 연속으로 전송할 수 없습니다.";
inline constexpr char kControlKeyText[] = "컨트롤 키는 사용하실 수 없습니다.";
inline constexpr char kInsertKeyText[] = "INSERT 키는 사용하실 수 없습니다.";
inline constexpr char kRightMouseText[] = "오른쪽 마우스는 사용하실 수 없습니다.";

inline constexpr char kWriteObject[] = "/board/message/brio.write.do";
inline constexpr char kListObject[] = "/board/message/brio.list.app.do";
inline constexpr char kImageBoardObject[] = "/image_board/input.php?ID=";
inline constexpr char kDefaultImageObject[] = "/image_board/default/default.gif";
inline constexpr char kGoBbsObject[] = "/tool/go_bbs.php?para=";
inline constexpr char kAgent[] = "brio_v3";

// The confirmation stays this long, then the prompt comes back.
inline constexpr int kConfirmationTimer = 140;
inline constexpr int kConfirmationMs = 30000;
// The message edit holds at most this many characters.
inline constexpr std::size_t kMaxMessageChars = 200;

// Every byte of the UTF-8 text as "%" and two lower-case hexadecimal digits,
// letters and digits included: "가" gives "%ea%b0%80", "A" gives "%41".
std::string Utf8PercentEncode(std::string_view utf8);

// The board of a programme: the key's page (before its last ":"), form
// encoded; empty without a programme.
std::string BoardName(const std::optional<std::string>& programmeKey);
// A board that takes messages: neither empty nor "none".
bool BoardAvailable(std::string_view boardName);

// The picture sent with a message: the chosen address when it lies on the
// content server, else the board's default picture.
std::string ImageAddressFor(std::string_view chosen, const net::HostPort& content);

struct MessageFields {
  std::string boardName;   // form encoded already
  std::string imageUrl;    // sent as it is
  std::string userId;      // sent as it is
  std::string displayName;
  std::string text;
};
// boardName=...&imageUrl=...&registerKey=...&registerName=...&contents=...
std::string MessageBody(const MessageFields& fields);

// The board's page of the latest messages, with the board's full page on the
// content server as its link address.
std::string ListAddress(const net::HostPort& board, const net::HostPort& content, std::string_view boardName);

// The image board of the content server for the logged-in ID (in CP949).
std::string ImageBoardAddress(const net::HostPort& content, std::string_view userId);

// The programme page with "para=2" (the page thanks the listener).
std::string PageAfterSend(std::string_view programmePage);

// The text cut to at most `max` characters (code points).
std::string CutToCharacters(std::string_view utf8, std::size_t max);

// Texts compared as the board compares them: letters of any case alike.
bool SameTextNoCase(std::string_view a, std::string_view b);

// The message edit as the logic sees it.
class ComposeView {
 public:
  virtual ~ComposeView() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& utf8) = 0;
  virtual void SetEditable(bool editable) = 0;
  virtual bool Editable() const = 0;
  virtual void FocusSend() = 0;
};

enum class SendOutcome {
  Ignored,    // nothing to send: empty, the prompt or the confirmation
  NoBoard,    // no programme board to send to
  Duplicate,  // the text last sent; the box said so
  Refused,    // the server answered otherwise, or could not be reached
  Sent,
};

// Input that reaches the message edit.
enum class EditInput {
  KeyWithControl,  // any key while a Control key is down
  InsertKey,
  RightPress,
  RightRelease,
  MiddleButton,  // the X selection paste
  Other,
};

class ComposeLogic {
 public:
  struct Parts {
    ComposeView& view;
    MessageHost& host;
    net::HttpTransport& transport;
    net::ServerConfig servers;
    MessageBoxes& boxes;
    TimerHost& timers;
    // Runs after a message was sent (the list window refreshes).
    std::function<void()> sent;
  };
  explicit ComposeLogic(Parts parts);
  ComposeLogic(const ComposeLogic&) = delete;
  ComposeLogic& operator=(const ComposeLogic&) = delete;

  // The opening: the prompt in the edit, editable only when the programme on
  // air has a board.
  void SetUp();
  // The programme may have changed: the edit follows whether it can write.
  void ProgrammeChanged();
  // The programme on air has a board and the main window lets the listener write.
  bool CanWrite() const;
  std::string BoardNameNow() const;
  std::string ImageBoardAddress() const;

  SendOutcome Send();
  // The image board opened a picture.
  void PictureChosen(const std::string& address) { imageAddress_ = address; }
  const std::string& ImageAddress() const { return imageAddress_; }
  const std::string& LastSent() const { return lastSent_; }

  // True when the input is discarded (a box told the listener why, except
  // for the middle button).
  bool Discard(EditInput input);

 private:
  void OnTimer(int id);
  bool Post(const std::string& body);

  ComposeView& view_;
  MessageHost& host_;
  net::HttpTransport& transport_;
  net::ServerConfig servers_;
  MessageBoxes& boxes_;
  TimerHost& timers_;
  std::function<void()> sent_;
  std::string lastSent_;
  std::string imageAddress_;
  bool rightPressed_ = false;
};

}  // namespace brio::messages
