#include "platform/Cp949.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <climits>

namespace brio {
namespace {

TEST(Cp949, ConvertsHangulBothWays) {
  // "똠" is among the syllables some decoders get wrong; its CP949 bytes are 0x8C 0x63.
  EXPECT_EQ(Utf8ToCp949("똠"), "\x8C\x63");
  EXPECT_EQ(Cp949ToUtf8("\x8C\x63"), "똠");
  const std::string text = "채널 변경 중입니다. abc 123";
  EXPECT_EQ(Cp949ToUtf8(Utf8ToCp949(text)), text);
  EXPECT_EQ(Cp949Length("가나다"), 6u);
  EXPECT_EQ(Cp949Length("abc"), 3u);
}

TEST(Cp949, BadInputIsReplacedNotDropped) {
  // A lone lead byte at the end, and a byte that starts no character.
  EXPECT_EQ(Cp949ToUtf8("a\xB0"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Cp949ToUtf8("\xFF" "b"), "\xEF\xBF\xBD" "b");
  // Characters CP949 lacks and broken UTF-8 become '?', one per character.
  EXPECT_EQ(Utf8ToCp949("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToCp949("a\xE0\x80z"), "a?z");
  // A bad sequence that the decoder reports only after taking in the last
  // bytes: the text ends there, nothing is read past it.
  const std::string tail("\x01\x00\x7f\xfd\x52\xc9\xa2\xe8", 8);
  const std::string decoded = Cp949ToUtf8(tail);
  EXPECT_EQ(decoded.substr(0, 3), std::string("\x01\x00\x7f", 3));
  EXPECT_LT(decoded.size(), 32u);
}

TEST(Cp949, AtoiFollowsTheCRule) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},          {"3219", 3219},        {"  \t42abc", 42},       {"-7", -7},
      {"+15", 15},       {"", 0},               {"abc", 0},              {"- 5", 0},
      {"0320", 320},     {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"12\r\n", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(CAtoi(c.text), c.value) << '"' << c.text << '"';
}

TEST(Locale, KoreanOnlyForTheKoreanLanguage) {
  EXPECT_TRUE(LocaleNameIsKorean("ko"));
  EXPECT_TRUE(LocaleNameIsKorean("ko_KR.UTF-8"));
  EXPECT_TRUE(LocaleNameIsKorean("ko_KR.eucKR@x"));
  EXPECT_FALSE(LocaleNameIsKorean("kok_IN"));
  EXPECT_FALSE(LocaleNameIsKorean("en_US.UTF-8"));
  EXPECT_FALSE(LocaleNameIsKorean("C"));
}

}  // namespace
}  // namespace brio
