// The about dialog without its widgets: the lines it shows (version, two
// notice lines, the user), the home and help links with their keys, and the
// press on the background that ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brio {

inline constexpr int kAboutDialogTemplate = 170;

namespace aboutid {
inline constexpr int kVersionLine = 1029;
inline constexpr int kNoticeLine1 = 1032;
inline constexpr int kNoticeLine2 = 1033;
inline constexpr int kUserLine = 1034;
inline constexpr int kSeparator = 1035;
inline constexpr int kHomeLink = 1030;
inline constexpr int kHelpLink = 1031;
}  // namespace aboutid

inline constexpr char kAboutVersion[] = "3.2.1.09";
inline constexpr char kHomePagePath[] = "/radio/brio/";
inline constexpr char kHelpPagePath[] = "/radio/brio/help.html";

// One line of text over the background, in dialog pixels: its left edge and
// the top of its line.
struct AboutLine {
  enum class Style { Heading, Plain, Muted, Link, Separator };
  int id = 0;
  int x = 0;
  int y = 0;
  std::string text;  // UTF-8
  Style style = Style::Plain;
  bool operator==(const AboutLine&) const = default;
};

// Colours of the styles, 0xRRGGBB.
inline constexpr std::uint32_t kAboutInk = 0x263f5a;
inline constexpr std::uint32_t kAboutMuted = 0x5f748a;
inline constexpr std::uint32_t kAboutLink = 0x2a6cb0;
inline constexpr std::uint32_t kAboutSeparator = 0xb4b4b4;  // RGB(180, 180, 180)
std::uint32_t AboutColour(AboutLine::Style style);

class AboutView {
 public:
  virtual ~AboutView() = default;
  virtual void Finish() = 0;
};

class AboutLogic {
 public:
  struct Parts {
    bool korean = true;
    std::string userId;  // the logged-in user; empty when nobody is
    // The broadcaster's home page server, host[:port]; the links lead to
    // "http://" + it + the page's path.
    std::string homeServer;
    // Opens a member page with the login ticket (the move is the page's full
    // address).
    std::function<void(const std::string& move)> openMemberPage;
  };

  AboutLogic(AboutView& view, Parts parts);
  AboutLogic(const AboutLogic&) = delete;
  AboutLogic& operator=(const AboutLogic&) = delete;

  // Everything the window draws over its background, links included.
  std::vector<AboutLine> Lines() const;
  // A click on a link (1030, 1031).
  void Command(int controlId);
  // A key (Qt::Key values; the numeric pad's digits come as the digits).
  // True when the dialog used it.
  bool Key(int qtKey);
  // A left press on the background, not on a link.
  void BackgroundPressed();

  std::string HomeAddress() const;
  std::string HelpAddress() const;

 private:
  void Open(const std::string& address);

  AboutView& view_;
  Parts p_;
  bool finished_ = false;
};

}  // namespace brio
