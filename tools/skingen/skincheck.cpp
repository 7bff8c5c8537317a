// skingen_check <dist-dir>: checks the shipped skins and pictures the way the
// player will use them, from the files alone:
//  - every skin folder has its INI with every section and key the player
//    reads, and every bitmap the player requires, as 24-bit uncompressed BMP;
//  - every control rectangle lies inside its window's background, and the
//    pictures a control shows have the size of its rectangle;
//  - backgrounds are cut by the pure red key with no reddish fringe;
//  - the program's own pictures exist with the sizes their windows expect.
// Prints one line per fault and "N passed, N failed" at the end.
#include "SkinIni.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

using skingen::IniReader;

// Counts every check, passing or not, and prints a FAIL line for each failing one, so the final
// totals count checks rather than files.
struct Report {
  int passed = 0;
  int failed = 0;
  void Check(bool ok, const QString& what) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      std::printf("FAIL: %s\n", what.toUtf8().constData());
    }
  }
};

QString L(const char* s) { return QString::fromLatin1(s); }

// Reads the BMP header: 24 bits per pixel, no compression.
bool Is24BitBmp(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // 54 bytes is the 14-byte file header plus the 40-byte info header; a shorter file, or one not
  // starting with BM, is rejected.
  const QByteArray h = f.read(54);
  if (h.size() < 54 || h[0] != 'B' || h[1] != 'M') return false;
  // Header fields are little-endian: u16(o) joins byte o with byte o+1 shifted up by 8.
  const auto u16 = [&](int o) { return static_cast<unsigned char>(h[o]) | (static_cast<unsigned char>(h[o + 1]) << 8); };
  // Offset 28 holds bits per pixel. Offset 30 holds the 32-bit compression field, built from two
  // 16-bit halves, where 0 means uncompressed RGB.
  const int bpp = u16(28);
  const int compression = u16(30) | (u16(32) << 16);
  return bpp == 24 && compression == 0;
}

// A background must be cut by the exact key, and the window's own pixels next
// to the cut must not be blended toward red.
void CheckKeyed(Report& r, const QString& path, const QImage& img) {
  const QRgb key = qRgb(255, 0, 0);
  // Only the RGB bits are compared, so an alpha byte in the loaded pixel does not stop a match.
  auto isKey = [&](int x, int y) { return (img.pixel(x, y) & 0xFFFFFFu) == (key & 0xFFFFFFu); };
  // Only the top-left and bottom-right corners are tested, and a failure there counts as one fault
  // for the picture.
  r.Check(isKey(0, 0) && isKey(img.width() - 1, img.height() - 1), path + L(": corners are not the key colour"));
  int fringe = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (isKey(x, y)) continue;
      // A non-key pixel is on the outline when any of its eight neighbours that lies inside the
      // image is key.
      bool nearKey = false;
      for (int dy = -1; dy <= 1 && !nearKey; ++dy) {
        for (int dx = -1; dx <= 1 && !nearKey; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < img.width() && ny < img.height() && isKey(nx, ny)) nearKey = true;
        }
      }
      if (!nearKey) continue;
      const QColor c(img.pixel(x, y));
      // Reddish means red exceeds both green and blue by more than 80. (200, 100, 100) counts;
      // (200, 130, 100) does not, since 200 is not above 210.
      if (c.red() > c.green() + 80 && c.red() > c.blue() + 80) ++fringe;
    }
  }
  // All outline pixels are summed into one check whose message gives the count.
  r.Check(fringe == 0, path + QStringLiteral(": %1 reddish pixels along the key outline").arg(fringe));
}

// Makes up to three checks: existence, 24-bit format and loading. A missing file adds one failure
// and returns a null image, which callers use to skip their size checks instead of reporting the
// same file again.
QImage LoadBmp(Report& r, const QString& path) {
  const bool exists = QFile::exists(path);
  r.Check(exists, path + L(": missing"));
  if (!exists) return {};
  r.Check(Is24BitBmp(path), path + L(": not a 24-bit uncompressed BMP"));
  QImage img(path);
  r.Check(!img.isNull(), path + L(": does not load"));
  return img;
}

bool Inside(const QRect& r, const QSize& s) {
  // The rectangle must have a positive size and lie within 0..width and 0..height, with its far
  // edge allowed to touch the border; (309, 372, 28, 18) needs a picture at least 337 by 390.
  return r.width() > 0 && r.height() > 0 && r.x() >= 0 && r.y() >= 0 && r.x() + r.width() <= s.width() &&
         r.y() + r.height() <= s.height();
}

// One control: its key group and the pictures that fill exactly its rectangle.
struct Control {
  // Key group name passed to IniReader::Group; an empty file list checks only that the rectangle
  // exists and fits.
  const char* group;
  std::vector<QString> files;
};

std::vector<QString> Files(std::initializer_list<const char*> names) {
  std::vector<QString> out;
  for (const char* n : names) out.push_back(L(n));
  return out;
}

void CheckWindow(Report& r, const QString& dir, const IniReader& ini, const QString& section, const QImage& bg,
                 const std::vector<Control>& controls) {
  for (const Control& c : controls) {
    const QString where = section + u'/' + L(c.group);
    // A missing group is one failure and skips the control's pictures, since there is no size to
    // compare them with.
    const auto rect = ini.Group(section, L(c.group));
    r.Check(rect.has_value(), dir + L(": [") + section + L("] lacks the key group ") + L(c.group));
    if (!rect) continue;
    // [Main]/[MainS] rectangles are measured on the background bitmap, the
    // secondary windows' in client coordinates: both on the background.
    r.Check(bg.isNull() || Inside(*rect, bg.size()), dir + L(": ") + where + L(" lies outside the background"));
    // Every listed picture must equal the rectangle's size exactly. A null background passes the
    // placement check above, so its absence stays the only fault.
    for (const QString& f : c.files) {
      const QImage img = LoadBmp(r, dir + u'/' + f);
      if (img.isNull()) continue;
      r.Check(img.size() == rect->size(),
              dir + L(": ") + f + QStringLiteral(" is %1x%2, its control %3 is %4x%5")
                                      .arg(img.width()).arg(img.height()).arg(where).arg(rect->width()).arg(rect->height()));
    }
  }
}

void CheckKeys(Report& r, const QString& dir, const IniReader& ini, const QString& section,
               const std::vector<QString>& keys) {
  for (const QString& k : keys) {
    // Only the key's presence is checked, not its value.
    r.Check(ini.Get(section, k).has_value(), dir + L(": [") + section + L("] lacks ") + k);
  }
}

// Builds the eight keys of one text style, with the suffix after each part: TextKeys("Title", "2")
// gives TitleFont2, TitleColorR2 and so on, while an empty suffix gives keys such as TimerFont.
std::vector<QString> TextKeys(const char* prefix, const char* suffix) {
  std::vector<QString> out;
  for (const char* k : {"Font", "ColorR", "ColorG", "ColorB", "FontSize", "FontWeight", "MoveDelay", "MovePixel"}) {
    out.push_back(L(prefix) + L(k) + L(suffix));
  }
  return out;
}

// Scroll text keys, required in both [Main] and [MainS].
const std::vector<QString> kScrollKeys = Files({"ScrollColor_R", "ScrollColor_G", "ScrollColor_B", "ScrollMsgFont",
                                                "ScrollMsgFontSize", "ScrollMsgFontWeight", "ScrollMsgMoveDelay",
                                                "ScrollMsgMovePixel"});

// sawSingleButton is only ever set, never cleared, so across calls it records whether any skin so
// far was not type A.
void CheckSkin(Report& r, const QString& root, const QString& name, bool& sawSingleButton) {
  const QString dir = root + u'/' + name;
  // The INI is named after its folder; without it, all of the skin's other checks are skipped.
  const auto loaded = IniReader::Load(dir + u'/' + name + L(".ini"));
  r.Check(loaded.has_value(), dir + L(": no INI file"));
  if (!loaded) return;
  const IniReader& ini = *loaded;

  CheckKeys(r, dir, ini, L("General"), Files({"Title", "Version", "SkinType", "SkinServerDir"}));
  // A missing SkinType is already reported above and is then treated as A; any value other than A,
  // in any case, means the single channel button.
  const QString type = ini.Get(L("General"), L("SkinType")).value_or(L("A"));
  const bool typeA = type.compare(L("A"), Qt::CaseInsensitive) == 0;
  sawSingleButton = sawSingleButton || !typeA;

  // Backgrounds are keyed only when they loaded, so CheckKeyed never sees a null image.
  const QImage bg = LoadBmp(r, dir + u'/' + name + L(".bmp"));
  const QImage bgS = LoadBmp(r, dir + u'/' + name + L("S.bmp"));
  if (!bg.isNull()) CheckKeyed(r, dir + u'/' + name + L(".bmp"), bg);
  if (!bgS.isNull()) CheckKeyed(r, dir + u'/' + name + L("S.bmp"), bgS);

  // [Main]
  CheckKeys(r, dir, ini, L("Main"), Files({"Adjust_X", "Adjust_Y", "Alpha_P", "Alpha_V", "TextColor_R", "TextColor_G",
                                           "TextColor_B"}));
  CheckKeys(r, dir, ini, L("Main"), kScrollKeys);
  // The Title, Title2, Title3 and Timer styles each add eight keys.
  for (const auto& [p, s] : {std::pair{"Title", ""}, std::pair{"Title", "2"}, std::pair{"Title", "3"}, std::pair{"Timer", ""}}) {
    CheckKeys(r, dir, ini, L("Main"), TextKeys(p, s));
  }
  // An absent Alpha_P reads as 0. Non-zero makes the transparency control a level bar whose two
  // pictures both fill the rectangle; zero makes alpha_progress1 a thumb, checked separately
  // below.
  const bool levelBar = ini.GetInt(L("Main"), L("Alpha_P"), 0) != 0;
  const bool levelBarS = ini.GetInt(L("MainS"), L("Alpha_P"), 0) != 0;
  auto alphaFiles = [](bool bar) {
    return bar ? Files({"alpha_progress0.bmp", "alpha_progress1.bmp"}) : Files({"alpha_progress0.bmp"});
  };
  // Play also lists its pause faces, and ShowList its disabled face: they share one rectangle, so
  // they must share its size. Groups with no files, such as Explorer or Date, are checked only for
  // placement.
  std::vector<Control> main = {
      {"Explorer", {}},
      {"Alpha", alphaFiles(levelBar)},
      {"Minimize", Files({"Minimize_N.bmp"})},
      {"Close", Files({"Close_N.bmp"})},
      {"CH_UP", Files({"ChUp_N.bmp", "ChUp_P.bmp"})},
      {"CH_DOWN", Files({"ChDown_N.bmp", "ChDown_P.bmp"})},
      {"PIRA", Files({"Pira_N.bmp", "Pira_P.bmp", "Pira_D.bmp"})},
      {"WBBS", Files({"Global_N.bmp", "Global_P.bmp"})},
      {"Slider", Files({"slider_back.bmp"})},
      {"ShowList", Files({"ShowList_N.bmp", "ShowList_P.bmp", "ShowList_D.bmp"})},
      {"Play", Files({"Play_N.bmp", "Play_P.bmp", "Pause_N.bmp", "Pause_P.bmp"})},
      {"Stop", Files({"Stop_N.bmp", "Stop_P.bmp"})},
      {"Mute", Files({"Mute_N.bmp", "Mute_P.bmp"})},
      {"ScrollMsg", {}},
      {"MsgDlg", Files({"Write_N.bmp", "Write_P.bmp", "Write_D.bmp"})},
      {"ContentsDlg", Files({"Contents_N.bmp", "Contents_P.bmp"})},
      {"SearchDlg", Files({"Search_N.bmp", "Search_P.bmp"})},
      {"SeekSlider", Files({"aodslider_back.bmp"})},
      {"Date", {}},
      {"TextTitle", {}},
      {"TextTitle2", {}},
      {"TextTitle3", {}},
      {"Logo", Files({"logo.bmp"})},
  };
  // Channel pictures: type "A" one pair per button; otherwise all eight pairs
  // on the one button at the CH1 rectangle.
  static const char* const kCh[] = {"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8"};
  // Type A has eight groups, CH1 to CH8, each with its own pair. Otherwise all sixteen pictures go
  // to CH1 and must all match that one rectangle.
  if (typeA) {
    for (int n = 1; n <= 8; ++n) {
      main.push_back({kCh[n - 1], {QStringLiteral("CH%1_N.bmp").arg(n), QStringLiteral("CH%1_P.bmp").arg(n)}});
    }
  } else {
    std::vector<QString> all;
    for (int n = 1; n <= 8; ++n) {
      all.push_back(QStringLiteral("CH%1_N.bmp").arg(n));
      all.push_back(QStringLiteral("CH%1_P.bmp").arg(n));
    }
    main.push_back({"CH1", all});
  }
  CheckWindow(r, dir, ini, L("Main"), bg, main);
  // Thumb pictures run along the track: as high as it.
  for (const auto& [track, thumb] : {std::pair{"slider_back.bmp", "slider_bar.bmp"},
                                     std::pair{"aodslider_back.bmp", "aodslider_bar.bmp"},
                                     std::pair{"sliderS_back.bmp", "sliderS_bar.bmp"},
                                     std::pair{"aodsliderS_back.bmp", "aodsliderS_bar.bmp"}}) {
    // The track was size-checked as a control, so it is read directly here; only the thumb goes
    // through LoadBmp and its three checks.
    const QImage t = QImage(dir + u'/' + L(track));
    const QImage b = LoadBmp(r, dir + u'/' + L(thumb));
    // The thumb must match the track's height and be strictly narrower: on a 120 by 10 track a 10
    // by 10 thumb passes, while a 120 by 10 one fails.
    r.Check(!t.isNull() && !b.isNull() && b.height() == t.height() && b.width() < t.width(),
            dir + L(": ") + L(thumb) + L(" does not fit its track"));
  }
  // Without a level bar, alpha_progress1 is a thumb on alpha_progress0 under the same height and
  // width rule.
  if (!levelBar) {
    const QImage t(dir + L("/alpha_progress0.bmp"));
    const QImage b = LoadBmp(r, dir + L("/alpha_progress1.bmp"));
    r.Check(!t.isNull() && !b.isNull() && b.height() == t.height() && b.width() < t.width(),
            dir + L(": alpha_progress1.bmp does not fit as the transparency thumb"));
  }

  // [MainS]
  CheckKeys(r, dir, ini, L("MainS"), Files({"Adjust_X", "Adjust_Y", "Alpha_P", "Alpha_V"}));
  CheckKeys(r, dir, ini, L("MainS"), kScrollKeys);
  // The small window always uses the single-button layout, whatever SkinType says, with all
  // sixteen small channel pictures at CH1.
  std::vector<QString> smallCh;
  for (int n = 1; n <= 8; ++n) {
    smallCh.push_back(QStringLiteral("CH%1S_N.bmp").arg(n));
    smallCh.push_back(QStringLiteral("CH%1S_P.bmp").arg(n));
  }
  // Maximize holds both Maximize_N and MinimizeS_N, which therefore must be the same size.
  const std::vector<Control> small = {
      {"Alpha", alphaFiles(levelBarS)},
      {"CH_UP", Files({"ChUpS_N.bmp", "ChUpS_P.bmp"})},
      {"CH_DOWN", Files({"ChDownS_N.bmp", "ChDownS_P.bmp"})},
      {"CH1", smallCh},
      {"PIRA", Files({"PiraS_N.bmp", "PiraS_P.bmp", "PiraS_D.bmp"})},
      {"Slider", Files({"sliderS_back.bmp"})},
      {"Maximize", Files({"Maximize_N.bmp", "MinimizeS_N.bmp"})},
      {"Close", Files({"CloseS_N.bmp"})},
      {"ScrollMsg", {}},
      {"Play", Files({"PlayS_N.bmp", "PlayS_P.bmp", "PauseS_N.bmp", "PauseS_P.bmp"})},
      {"Stop", Files({"StopS_N.bmp", "StopS_P.bmp"})},
      {"Mute", Files({"MuteS_N.bmp", "MuteS_P.bmp"})},
      {"SeekSlider", Files({"aodsliderS_back.bmp"})},
      {"Logo", Files({"logoS.bmp"})},
  };
  CheckWindow(r, dir, ini, L("MainS"), bgS, small);

  // Secondary windows.
  struct Secondary {
    // INI section, background file, the adjust keys the section must carry, and its controls.
    const char* section;
    const char* background;
    std::vector<const char*> adjust;
    std::vector<Control> controls;
  };
  std::vector<Control> chpop = {{"Close", Files({"ChPop_close_N.bmp"})}};
  static const char* const kPop[] = {"Ch01", "Ch02", "Ch03", "Ch04", "Ch05", "Ch06", "Ch07", "Ch08"};
  for (int k = 1; k <= 8; ++k) {
    // arg(k, 2, 10, '0') pads to two digits, so k = 3 gives ChPop03_N.bmp.
    chpop.push_back({kPop[k - 1],
                     {QStringLiteral("ChPop%1_N.bmp").arg(k, 2, 10, QLatin1Char('0')),
                      QStringLiteral("ChPop%1_P.bmp").arg(k, 2, 10, QLatin1Char('0'))}});
  }
  // Most secondary windows need both the normal and S adjust keys; ChPop needs only Adjust_X and
  // Adjust_Y.
  const std::vector<const char*> four = {"Adjust_X", "Adjust_Y", "AdjustS_X", "AdjustS_Y"};
  const std::vector<Secondary> secondary = {
      {"Pira", "Pira_bg.bmp", four,
       {{"Close", Files({"PiraClose_N.bmp"})},
        {"Out_Bound", Files({"Pira_OutBound_N.bmp", "Pira_InBound_N.bmp"})},
        {"Schedule", Files({"LiveSch_N.bmp"})},
        {"View", {}}}},
      {"ChPop", "ChPop_bg.bmp", {"Adjust_X", "Adjust_Y"}, chpop},
      {"Contents", "Contents_bg.bmp", four, {{"Close", Files({"Contents_close_N.bmp"})}, {"Explorer", {}}}},
      {"Msg", "Msg_bg.bmp", four,
       {{"Msg", {}},
        {"Close", Files({"Msg_close_N.bmp"})},
        {"Send", Files({"Msg_send_N.bmp", "Msg_send_P.bmp"})},
        {"GoBBS", Files({"Msg_GoBBS_N.bmp", "Msg_GoBBS_P.bmp"})},
        {"Explorer", {}}}},
      {"Msg_List", "Msg_List_bg.bmp", four, {{"Close", Files({"MsgList_close_N.bmp"})}, {"Explorer", {}}}},
  };
  for (const Secondary& s : secondary) {
    const QString bgPath = dir + u'/' + L(s.background);
    // Each secondary background is keyed like the main ones and serves as the bounds for its
    // controls.
    const QImage sbg = LoadBmp(r, bgPath);
    if (!sbg.isNull()) CheckKeyed(r, bgPath, sbg);
    std::vector<QString> keys;
    for (const char* k : s.adjust) keys.push_back(L(k));
    CheckKeys(r, dir, ini, L(s.section), keys);
    CheckWindow(r, dir, ini, L(s.section), sbg, s.controls);
  }

  // Thumbnails for the skin list: one size for both.
  const QImage tn = LoadBmp(r, dir + L("/thumb_N.bmp"));
  const QImage ts = LoadBmp(r, dir + L("/thumb_S.bmp"));
  // Both must load and match; a null thumb_S has size 0 by 0, so it fails against any loaded
  // thumb_N.
  r.Check(!tn.isNull() && tn.size() == ts.size(), dir + L(": thumbnails differ in size"));
}

struct Picture {
  const char* file;
  QSize size;  // empty: any size
};

void CheckResources(Report& r, const QString& res) {
  // Each program picture exists once per language, and several sizes differ between the two,
  // chosen by ko.
  for (const char* lang : {"ko", "en"}) {
    const bool ko = QString::fromLatin1(lang) == L("ko");
    auto file = [&](const char* window, const char* part) {
      // Paths join window, language and part: file("options", "ok.bmp") in en gives
      // res/options_en_ok.bmp.
      return res + QStringLiteral("/%1_%2_%3").arg(L(window), L(lang), L(part));
    };
    // Options dialog: the control sizes of its layout table.
    const std::vector<Picture> options = {
        {"autologin_off.bmp", {305, 24}},          {"autologin_on.bmp", {305, 24}},
        {"ontop_off.bmp", {305, 24}},              {"ontop_on.bmp", {305, 24}},
        {"skinnotice_off.bmp", {305, ko ? 24 : 39}}, {"skinnotice_on.bmp", {305, ko ? 24 : 39}},
        {"wheellock_off.bmp", {306, ko ? 24 : 39}},  {"wheellock_on.bmp", {306, ko ? 24 : 39}},
        {"mode_switch_off.bmp", {307, 37}},        {"mode_switch_on.bmp", {307, 37}},
        {"mode_tray_off.bmp", {307, 51}},          {"mode_tray_on.bmp", {307, 51}},
        {"tab_general_off.bmp", {ko ? 41 : 63, 15}}, {"tab_general_on.bmp", {ko ? 41 : 63, 15}},
        {"tab_menu_off.bmp", {ko ? 41 : 50, 15}},    {"tab_menu_on.bmp", {ko ? 41 : 50, 15}},
        {"reset.bmp", {80, 18}},                   {"ok.bmp", {28, 18}},
        {"cancel.bmp", {ko ? 28 : 43, 18}},
    };
    const QImage obg = LoadBmp(r, file("options", "bg.bmp"));
    // Two control rectangles bound the background: OK at (309, 372, 28, 18) needs at least 337 by
    // 390, and the mode picture at (21, 119, 307, 51) at least 328 by 170.
    if (!obg.isNull()) {
      CheckKeyed(r, file("options", "bg.bmp"), obg);
      // The lowest, rightmost controls (OK/Cancel at y 372) fit on the picture.
      r.Check(Inside(QRect(309, 372, 28, 18), obg.size()) && Inside(QRect(21, 119, 307, 51), obg.size()),
              file("options", "bg.bmp") + L(": too small for its controls"));
    }
    for (const Picture& p : options) {
      const QImage img = LoadBmp(r, file("options", p.file));
      // A null image passes here because LoadBmp has already reported it.
      r.Check(img.isNull() || img.size() == p.size, file("options", p.file) + L(": wrong size"));
    }
    // Song list: web view at (33, 45) 230 x 313, close at (132, 373) 43 x 13.
    const QImage sbg = LoadBmp(r, file("songlist", "bg.bmp"));
    // The web view needs a background at least 263 by 358, and the close button one at least 175
    // by 386.
    if (!sbg.isNull()) {
      CheckKeyed(r, file("songlist", "bg.bmp"), sbg);
      r.Check(Inside(QRect(33, 45, 230, 313), sbg.size()) && Inside(QRect(132, 373, 43, 13), sbg.size()),
              file("songlist", "bg.bmp") + L(": too small for its web view and close button"));
    }
    const QImage close = LoadBmp(r, file("songlist", "close.bmp"));
    r.Check(close.isNull() || close.size() == QSize(43, 13), file("songlist", "close.bmp") + L(": wrong size"));
    // About: the link line at y = 177 up to the FAQ link.
    const QImage abg = LoadBmp(r, file("about", "bg.bmp"));
    // The link rectangle needs a background at least 314 by 191.
    if (!abg.isNull()) {
      CheckKeyed(r, file("about", "bg.bmp"), abg);
      r.Check(Inside(QRect(174, 177, 140, 14), abg.size()), file("about", "bg.bmp") + L(": too small for its links"));
    }
    // Login: background and its button pictures (both faces of each).
    const QImage lbg = LoadBmp(r, file("login", "bg.bmp"));
    if (!lbg.isNull()) CheckKeyed(r, file("login", "bg.bmp"), lbg);
    for (const char* pair : {"login", "cancel", "find", "join"}) {
      // toLatin1() makes a temporary byte array that lives to the end of the statement, so the
      // pointer handed to file() stays valid through LoadBmp.
      const QImage n = LoadBmp(r, file("login", (QString::fromLatin1(pair) + L("_N.bmp")).toLatin1().constData()));
      const QImage p = LoadBmp(r, file("login", (QString::fromLatin1(pair) + L("_P.bmp")).toLatin1().constData()));
      // The normal and pressed faces of each button must match; the message names the pair without
      // its suffix.
      r.Check(n.isNull() || n.size() == p.size(), file("login", pair) + L(": faces differ in size"));
    }
    for (const char* box : {"remember", "auto", "secure"}) {
      const QImage off = LoadBmp(r, file("login", (QString::fromLatin1(box) + L("_off.bmp")).toLatin1().constData()));
      const QImage on = LoadBmp(r, file("login", (QString::fromLatin1(box) + L("_on.bmp")).toLatin1().constData()));
      r.Check(off.isNull() || off.size() == on.size(), file("login", box) + L(": faces differ in size"));
    }
  }
  // The updater bitmaps are shared by both languages, so they are checked once, outside the loop.
  const QImage empty = LoadBmp(r, res + L("/updater_progress_empty.bmp"));
  const QImage full = LoadBmp(r, res + L("/updater_progress_full.bmp"));
  r.Check(!empty.isNull() && empty.size() == full.size(), L("updater progress bitmaps differ in size"));
  for (const char* icon : {"tray_normal.png", "tray_blink.png"}) {
    // Tray icons are PNG, not BMP, so they bypass LoadBmp; each must load and carry an alpha
    // channel.
    const QImage img(res + u'/' + L(icon));
    r.Check(!img.isNull() && img.hasAlphaChannel(), res + u'/' + L(icon) + L(": missing or without transparency"));
  }
  // QImage compares by pixels, so this check fails when both icons are identical, or when both
  // fail to load.
  r.Check(QImage(res + L("/tray_normal.png")) != QImage(res + L("/tray_blink.png")),
          L("the blinking tray icon looks like the normal one"));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: skingen_check <dist-dir>\n");
    return 2;
  }
  // The path is decoded with the local 8-bit encoding.
  const QString dist = QString::fromLocal8Bit(argv[1]);
  const QString root = dist + L("/skins_v3");
  Report r;
  // Every subdirectory of skins_v3 is treated as a skin; sorting keeps the order of FAIL lines
  // stable between runs.
  QStringList skins = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  skins.sort();
  r.Check(skins.contains(L("aqua")), L("the default skin aqua is missing"));
  r.Check(skins.size() >= 2, L("only one skin: switching skins is not exercised"));
  bool sawSingleButton = false;
  for (const QString& s : skins) CheckSkin(r, root, s, sawSingleButton);
  // Checked once after all skins, from the flag CheckSkin sets.
  r.Check(sawSingleButton, L("no skin of SkinType B (single channel button)"));
  CheckResources(r, dist + L("/res"));
  std::printf("%d passed, %d failed\n", r.passed, r.failed);
  // Exits 0 only when no check failed and 1 otherwise, apart from the usage error's 2.
  return r.failed == 0 ? 0 : 1;
}
