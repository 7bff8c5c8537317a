// The message shown when the broadcaster's servers cannot be reached at a
// moment the program cannot go on without them (the login, the updater's
// download).
#pragma once

namespace brio::net {

inline constexpr char kUnreachableCaption[] = "BRIO - 서버에 접속할 수 없습니다.";
inline constexpr char kUnreachableText[] =
    "서버 접속에 실패하여 브리오을 실행할 수 없습니다.\n\n일시적인 문제 일 수 있으니 다시 한번 "
    "실행시켜 보세요.\n\n문제가 지속되면 다음과 같은 사항을 참고하시기 바랍니다.\n\n\n    1. "
    "네트워크 상태를 확인해 보세요.\n\n    2. 접속 폭주로 인한 BRIO 서버의 일시적인 문제일 수도 "
    "있습니다.\n\n    3. 개인 방화벽 프로그램이나 인터넷 공유기를 사용하고 계시다면\n\n\t방화벽 "
    "프로그램이나 인터넷 공유기의 설정을 확인해보세요.\n\n    4. 방화벽 환경에서 사용중이시라면 "
    "네트워크 관리자에게 문의해보세요.\n\n\n이용에 불편을 드려 죄송합니다.";

}  // namespace brio::net
