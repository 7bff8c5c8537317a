// The tooltips of the main window's skinned controls, Korean and English.
#pragma once

#include <string>
#include <string_view>

namespace brio {

// Both halves point at string literals, valid for the whole program; Pick copies the chosen one
// into an owned string.
struct Bilingual {
  std::string_view korean, english;
  std::string Pick(bool inKorean) const { return std::string(inKorean ? korean : english); }
};

namespace tip {
// Pick(true) gives the Korean half of any entry below, Pick(false) the English.
inline constexpr Bilingual kLogo{"Brio 홈으로", "Go to BRIO Home page"};
inline constexpr Bilingual kNext{"다음 채널", "Next Channel"};
inline constexpr Bilingual kPrev{"이전 채널", "Previous Channel"};
inline constexpr Bilingual kAlpha{"투명도", "Alpha"};
inline constexpr Bilingual kToSmall{"작은 브리오으로", "Minimize BRIO"};
inline constexpr Bilingual kToTray{"브리오 감추기", "Tray Icon"};
inline constexpr Bilingual kExit{"브리오 종료하기", "Exit"};
inline constexpr Bilingual kToNormal{"큰 브리오으로", "Windowshade BRIO"};
inline constexpr Bilingual kInfo{"방송정보 보기", "Broadcasting Information"};
// Unlike most entries, kNoInfo, kPira, kNoWrite and kSearch are whole sentences in Korean rather
// than a control's name.
inline constexpr Bilingual kNoInfo{"방송정보가 없는 방송입니다.", "Broadcasting Information does not exist"};
// Pairs such as kPlay and kPause, kMuteOn and kMuteOff, and kWrite and kNoWrite are separate
// entries; choosing between them is left to the code that sets the tooltip.
inline constexpr Bilingual kPlay{"재생", "Play"};
inline constexpr Bilingual kPause{"일시 정지", "Pause"};
inline constexpr Bilingual kStop{"정지", "Stop"};
inline constexpr Bilingual kMuteOn{"음소거", "Mute On"};
inline constexpr Bilingual kMuteOff{"음소거 해제", "Mute Off"};
inline constexpr Bilingual kVolume{"음량조절", "Volume"};
inline constexpr Bilingual kPira{"보이는 라디오를 지원하지 않는 채널입니다.", "This Channel does not support PIRA"};
inline constexpr Bilingual kGlobal{"해외 사용자 게시판", "BBS for User living in abroad"};
inline constexpr Bilingual kWrite{"사연 보내기", "Write"};
inline constexpr Bilingual kNoWrite{"사연을 보낼 수 없는 방송입니다.", "Write Not Service"};
inline constexpr Bilingual kContents{"다시 듣기/피라 다시 보기/뉴스 보기", "Contents"};
inline constexpr Bilingual kSearch{"음악 검색 기능 서비스 준비중입니다.", "Search"};
inline constexpr Bilingual kSeek{"이동", "Seek"};
}  // namespace tip

// Message boxes of skin failures (the texts exist in Korean only).
inline constexpr std::string_view kSkinMissingCaption = "스킨 파일을 찾을 수 없습니다.";
// The line breaks, with \n\n for an empty line, are part of the texts.
inline constexpr std::string_view kDefaultSkinMissingText = "기본 스킨 파일이 존재하지 않습니다.\n\n스킨 복구를 시도합니다.";
// Adjacent literals join at compile time into one string_view.
inline constexpr std::string_view kSkinDamagedText =
    "스킨 버전이 업데이트 되었을 수 있습니다.\n\n또는 스킨 파일이 삭제되었거나 손상되었을 수 있습니다.\n\n\n"
    "환경 설정의 [시작 시 스킨 업데이트 자동 알림] 항목을 설정하시면\n\n"
    "스킨이 버전 업 되었을 경우 Brio v3 시작 시 자동으로 알려드립니다.\n\n\n"
    "확인을 누르시면 시킨 복구를 시도합니다.";

}  // namespace brio
