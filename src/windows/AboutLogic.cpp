/*
 * Lays out the about dialog's seven lines at fixed pixel places, with the link columns chosen by
 * language. Link presses and keys become page openings through openMemberPage. A background press
 * ends the dialog once, and after that the links do nothing.
 */
#include "windows/AboutLogic.h"

#include <Qt>

namespace brio {
namespace {

constexpr int kTextLeft = 24;
constexpr int kVersionTop = 64;
constexpr int kNotice1Top = 86;
constexpr int kNotice2Top = 108;
constexpr int kUserTop = 130;
constexpr int kLinkTop = 177;

struct LinkPlaces {
  int home, separator, help;
};
// Each set gives the left edges of the home link, the separator and the help link on the link row.
constexpr LinkPlaces kKoreanLinks{195, 249, 255};
constexpr LinkPlaces kEnglishLinks{174, 244, 250};

}  // namespace

// Heading and plain lines share the ink colour.
std::uint32_t AboutColour(AboutLine::Style style) {
  switch (style) {
    case AboutLine::Style::Muted: return kAboutMuted;
    case AboutLine::Style::Link: return kAboutLink;
    case AboutLine::Style::Separator: return kAboutSeparator;
    case AboutLine::Style::Heading:
    case AboutLine::Style::Plain: break;
  }
  return kAboutInk;
}

AboutLogic::AboutLogic(AboutView& view, Parts parts) : view_(view), p_(std::move(parts)) {}

std::vector<AboutLine> AboutLogic::Lines() const {
  using Style = AboutLine::Style;
  const bool ko = p_.korean;
  const LinkPlaces& links = ko ? kKoreanLinks : kEnglishLinks;
  // With an empty userId the user line shows only its label.
  return {
      {aboutid::kVersionLine, kTextLeft, kVersionTop, std::string("Version : ") + kAboutVersion, Style::Heading},
      {aboutid::kNoticeLine1, kTextLeft, kNotice1Top,
       ko ? "QIV 청취자를 위한 인터넷 라디오 플레이어" : "The internet radio player for QIV listeners", Style::Muted},
      {aboutid::kNoticeLine2, kTextLeft, kNotice2Top, "Copyright © QIV. All rights reserved.", Style::Muted},
      {aboutid::kUserLine, kTextLeft, kUserTop, (ko ? "사용자 : " : "User : ") + p_.userId, Style::Plain},
      {aboutid::kHomeLink, links.home, kLinkTop, ko ? "브리오 HOME" : "Brio HOME", Style::Link},
      {aboutid::kSeparator, links.separator, kLinkTop, "|", Style::Separator},
      {aboutid::kHelpLink, links.help, kLinkTop, ko ? "브리오 FAQ" : "Brio FAQ", Style::Link},
  };
}

// The address is the fixed prefix, then homeServer as given (a host with an optional port), then
// the page path.
std::string AboutLogic::HomeAddress() const { return "http://" + p_.homeServer + kHomePagePath; }
std::string AboutLogic::HelpAddress() const { return "http://" + p_.homeServer + kHelpPagePath; }

void AboutLogic::Command(int controlId) {
  if (controlId == aboutid::kHomeLink) Open(HomeAddress());
  // Ids other than the two links, such as the separator's, are ignored.
  if (controlId == aboutid::kHelpLink) Open(HelpAddress());
}

bool AboutLogic::Key(int qtKey) {
  switch (qtKey) {
    // Qt key codes do not tell case apart, so h and H both open the home page.
    case Qt::Key_1:
    case Qt::Key_H: Command(aboutid::kHomeLink); return true;
    case Qt::Key_2:
    case Qt::Key_F: Command(aboutid::kHelpLink); return true;
    default: return false;
  }
}

// The links leave the dialog open.
void AboutLogic::Open(const std::string& address) {
  // Nothing opens once the dialog is finished or when no callback was given.
  if (finished_ || !p_.openMemberPage) return;
  p_.openMemberPage(address);
}

void AboutLogic::BackgroundPressed() {
  // finished_ lets Finish reach the view only once.
  if (finished_) return;
  finished_ = true;
  view_.Finish();
}

}  // namespace brio
