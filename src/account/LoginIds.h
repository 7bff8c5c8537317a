// Fixed ids of the login dialog: its template, background pictures, controls,
// commands and timers, and the texts it shows.
#pragma once

namespace brio::account {

inline constexpr int kLoginDialogTemplate = 130;
inline constexpr int kLoginBackgroundKorean = 184;
inline constexpr int kLoginBackgroundEnglish = 323;

namespace loginid {
inline constexpr int kLogin = 1004;
inline constexpr int kCancel = 2;
inline constexpr int kFindAccount = 1016;
inline constexpr int kJoin = 1011;
inline constexpr int kRememberId = 1017;
inline constexpr int kAutoLogin = 1010;
inline constexpr int kSecureLogin = 1012;
inline constexpr int kIdEdit = 1008;
inline constexpr int kPasswordEdit = 1009;
// Store the remember-ID / auto-login flags as 1017 / 1010 do, without toggling.
inline constexpr int kStoreRememberId = 1005;
inline constexpr int kStoreAutoLogin = 1006;
}  // namespace loginid

// Focus timers, each firing once 100 ms after the dialog is set up.
inline constexpr int kTimerFocusNormal = 1;
inline constexpr int kTimerFocusOneShot = 2;
inline constexpr int kFocusDelayMs = 100;

// Exit code the cancel button posts with the quit message.
inline constexpr int kCancelQuitCode = 18;

inline constexpr char kLoginCaption[] = "QIV Brio - Login";
inline constexpr char kLoginFailedCaption[] = "로그인 실패";

// A password the stored-password scrambler cannot give back unchanged is
// never stored for automatic login; the listener is told why.
inline constexpr char kAutoLoginCaption[] = "자동 로그인";
inline constexpr char kUnstorableTextKo[] =
    "이 비밀번호는 자동 로그인용으로 저장할 수 없습니다.\n\n자동 로그인에는 16자 이하의 영문, 숫자, "
    "기호(공백 제외)로 된 비밀번호만 저장할 수 있습니다.\n자동 로그인을 해제합니다. 다음 실행 때에는 "
    "비밀번호를 직접 입력해 주세요.";
inline constexpr char kUnstorableTextEn[] =
    "This password cannot be stored for automatic login.\n\nOnly passwords of at most 16 letters, digits "
    "and symbols (no spaces) can be stored.\nAutomatic login is turned off; please type the password at "
    "the next start.";

}  // namespace brio::account
