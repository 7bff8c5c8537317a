/*
 * Builds the request texts for posting a short listener message to the current programme's board
 * and drives the compose field around sending it. Free functions derive the board name, addresses
 * and form body, and ComposeLogic ties them to the view, host, transport, message boxes and a
 * timer. SetUp and ProgrammeChanged keep the field editable only when a board is available and the
 * host is neither on demand nor blocked. Send checks the text, posts it, then shows a confirmation
 * that the timer later turns back into the prompt.
 */
#include "messages/ComposeLogic.h"

#include "account/FormEncode.h"
#include "net/CurlTransport.h"
#include "net/Schedule.h"
#include "net/ServerRequest.h"
#include "platform/Cp949.h"

#include <QString>

namespace brio::messages {

std::string Utf8PercentEncode(std::string_view utf8) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size() * 3);
  // Every byte is escaped, ASCII included, in lowercase hex: "A" becomes "%41", and a byte 0xEA
  // becomes "%ea".
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

std::string BoardName(const std::optional<std::string>& programmeKey) {
  // No programme key gives an empty name, which BoardAvailable rejects just like "none".
  if (!programmeKey) return {};
  return account::FormEncode(net::KeyPage(*programmeKey));
}

bool BoardAvailable(std::string_view boardName) { return !boardName.empty() && boardName != "none"; }

std::string ImageAddressFor(std::string_view chosen, const net::HostPort& content) {
  const std::string server = "http://" + content.Text();
  // The server's own pictures only: the address goes on with a path (or
  // ends), so "http://host.other.example" is not taken for "http://host".
  const bool onServer = chosen.substr(0, server.size()) == server &&
                        (chosen.size() == server.size() || chosen[server.size()] == '/');
  if (onServer) return std::string(chosen);
  return server + kDefaultImageObject;
}

std::string MessageBody(const MessageFields& f) {
  // Only the display name and the text are percent-encoded here. The board name already comes
  // form-encoded from BoardName.
  return "boardName=" + f.boardName + "&imageUrl=" + f.imageUrl + "&registerKey=" + f.userId +
         "&registerName=" + Utf8PercentEncode(f.displayName) + "&contents=" + Utf8PercentEncode(f.text);
}

std::string ListAddress(const net::HostPort& board, const net::HostPort& content, std::string_view boardName) {
  const std::string name(boardName);
  // The board name appears twice: once as a parameter, and once at the end of the link address
  // built from the content server.
  return "http://" + board.Text() + kListObject + "?boardName=" + name + "&listCount=4&contentlimit=100&linkUrl=" +
         "http://" + content.Text() + kGoBbsObject + name;
}

std::string ImageBoardAddress(const net::HostPort& content, std::string_view userId) {
  // The ID as the wire carries it: its CP949 bytes, the ones an address
  // cannot hold percent-encoded.
  return "http://" + content.Text() + kImageBoardObject + net::EscapeObject(Utf8ToCp949(userId));
}

std::string PageAfterSend(std::string_view programmePage) {
  const std::string_view html = ".html";
  const bool endsInHtml = programmePage.size() >= html.size() &&
                          programmePage.substr(programmePage.size() - html.size()) == html;
  // For example, "p.html" becomes "p.html?para=2", while "p.asp?id=3" becomes "p.asp?id=3&para=2".
  return std::string(programmePage) + (endsInHtml ? "?" : "&") + "para=2";
}

std::string CutToCharacters(std::string_view utf8, std::size_t max) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::size_t count = 0;
  qsizetype end = 0;
  while (end < text.size() && count < max) {
    // A surrogate pair counts as one character, so a cut never splits it. With max 2, an emoji
    // followed by "ab" keeps the emoji and "a".
    end += (text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()) ? 2 : 1;
    ++count;
  }
  // When nothing is cut, the input bytes are returned unchanged rather than as a re-encoded copy.
  if (end == text.size()) return std::string(utf8);
  return text.left(end).toStdString();
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

ComposeLogic::ComposeLogic(Parts parts)
    : view_(parts.view),
      host_(parts.host),
      transport_(parts.transport),
      servers_(std::move(parts.servers)),
      boxes_(parts.boxes),
      timers_(parts.timers),
      sent_(std::move(parts.sent)) {
  // The handler calls back into this object through the captured pointer, and OnTimer filters for
  // its own timer id.
  timers_.SetHandler([this](int id) { OnTimer(id); });
}

std::string ComposeLogic::BoardNameNow() const { return BoardName(host_.ProgrammeKeyNow()); }

bool ComposeLogic::CanWrite() const {
  return BoardAvailable(BoardNameNow()) && !host_.OnDemandMode() && !host_.Blocked();
}

std::string ComposeLogic::ImageBoardAddress() const {
  return messages::ImageBoardAddress(servers_.content, host_.UserId());
}

void ComposeLogic::SetUp() {
  view_.SetText(kPrompt);
  view_.SetEditable(CanWrite());
}

void ComposeLogic::ProgrammeChanged() {
  const bool can = CanWrite();
  // When editability does not change, the field is left alone, so a programme change does not
  // disturb typing.
  if (can == view_.Editable()) return;
  // What the listener typed stays; an empty edit shows the prompt again.
  if (view_.Text().empty()) view_.SetText(kPrompt);
  view_.SetEditable(can);
}

SendOutcome ComposeLogic::Send() {
  const std::string text = view_.Text();
  // The prompt or the confirmation still showing, in any letter case, counts as nothing typed.
  if (text.empty() || SameTextNoCase(text, kPrompt) || SameTextNoCase(text, kConfirmation)) return SendOutcome::Ignored;
  const std::string board = BoardNameNow();
  if (!BoardAvailable(board)) return SendOutcome::NoBoard;
  if (SameTextNoCase(text, lastSent_)) {
    boxes_.Show({kDuplicateText, kBoxCaption});
    return SendOutcome::Duplicate;
  }
  const std::string body = MessageBody(
      {board, ImageAddressFor(imageAddress_, servers_.content), host_.UserId(), host_.DisplayName(), text});
  // The text counts as sent only once the board took it: after a failure the
  // listener may send it again.
  if (!Post(body)) return SendOutcome::Refused;
  lastSent_ = text;

  // After success the programme page loads with para=2, the sent callback runs, and the
  // confirmation shows until the timer fires.
  host_.ShowProgrammePage(PageAfterSend(host_.ProgrammePageAddress()));
  if (sent_) sent_();
  view_.FocusSend();
  view_.SetText(kConfirmation);
  timers_.Start(kConfirmationTimer, kConfirmationMs);
  return SendOutcome::Sent;
}

bool ComposeLogic::Post(const std::string& body) {
  try {
    net::ServerRequest request(transport_, net::Endpoint{servers_.board.host, servers_.board.port, false},
                               net::ClientSettings{kAgent, net::ProxyMode::Preconfigured});
    // Success needs both the OK status and a first reply line equal to SUCCESS by SameText. A
    // network error becomes false, just like a refusal.
    if (request.SendForm(kWriteObject, body) != net::kStatusOk) return false;
    std::string line;
    request.ReadLine(line);
    return net::SameText(line, "SUCCESS");
  } catch (const net::NetworkError&) {
    return false;
  }
}

void ComposeLogic::OnTimer(int id) {
  if (id != kConfirmationTimer) return;
  timers_.Stop(id);
  // Text the listener typed while the confirmation was showing is kept.
  if (view_.Text() == kConfirmation) view_.SetText(kPrompt);
}

bool ComposeLogic::Discard(EditInput input) {
  switch (input) {
    case EditInput::KeyWithControl:
      boxes_.Show({kControlKeyText, kBoxCaption});
      return true;
    case EditInput::InsertKey:
      boxes_.Show({kInsertKeyText, kBoxCaption});
      return true;
    case EditInput::RightPress:
      rightPressed_ = true;
      boxes_.Show({kRightMouseText, kBoxCaption});
      return true;
    // A press shows the box and marks itself, so its release stays quiet. A release with no
    // recorded press shows the box once.
    case EditInput::RightRelease:
      // The release of a press already answered needs no second box.
      if (!rightPressed_) boxes_.Show({kRightMouseText, kBoxCaption});
      rightPressed_ = false;
      return true;
    // Middle clicks are dropped without a box. A return of true means the input is dropped, and
    // false lets Other through to the edit.
    case EditInput::MiddleButton:
      return true;
    case EditInput::Other:
      return false;
  }
  return false;
}

}  // namespace brio::messages
