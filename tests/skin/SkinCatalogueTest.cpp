/*
 * Checks the catalogue built from the skins_v3 folder under a base path. The default skin "aqua"
 * must exist with an INI file, or there is no catalogue at all. It is listed first, the other
 * folders follow in name order, and each entry takes its title and version from [General] or from
 * defaults. The cap kMaxSkins, the letter case of folder and file names, and how SelectSavedSkin
 * checks a stored index and name against the catalogue are also covered.
 */
#include "skin/SkinCatalogue.h"

#include "SkinFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

std::vector<std::string> Names(const SkinCatalogue& c) {
  std::vector<std::string> names;
  for (const auto& e : c.entries) names.push_back(e.name);
  return names;
}

TEST(SkinCatalogue, OnlyTheDefaultSkinGivesOneEntry) {
  test::TempDir base;
  // The title and version are read from the [General] section of the skin's INI file.
  test::WriteSkin(base.Path(), "aqua", "[General]\nTitle=아쿠아\nVersion=3\n");
  const auto catalogue = BuildSkinCatalogue(base.Path());
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->entries.size(), 1u);
  EXPECT_EQ(catalogue->entries[0].name, "aqua");
  EXPECT_EQ(catalogue->entries[0].title, "아쿠아");
  EXPECT_EQ(catalogue->entries[0].version, 3);
}

TEST(SkinCatalogue, MissingDefaultSkinGivesNone) {
  test::TempDir base;
  EXPECT_FALSE(BuildSkinCatalogue(base.Path())) << "no skins folder";
  std::filesystem::create_directories(base / "skins_v3");
  EXPECT_FALSE(BuildSkinCatalogue(base.Path())) << "an empty skins folder";
  test::WriteSkin(base.Path(), "night", "[General]\n");
  std::filesystem::create_directories(base / "skins_v3" / "aqua");
  // Other skins do not make up for a default skin folder that lacks its INI file.
  EXPECT_FALSE(BuildSkinCatalogue(base.Path())) << "aqua without its INI file";
}

TEST(SkinCatalogue, DefaultFirstOthersByNameFilesSkippedMissingIniGivesDefaults) {
  test::TempDir base;
  test::WriteSkin(base.Path(), "aqua", "[General]\n");
  test::WriteSkin(base.Path(), "night", "[General]\nTitle=밤\nVersion=4\n");
  std::filesystem::create_directories(base / "skins_v3" / "Blue");  // no INI file at all
  // A second folder spelling the default in capitals is not listed again; the plain file
  // readme.txt is skipped.
  std::filesystem::create_directories(base / "skins_v3" / "AQUA");  // the default in other letters
  test::WriteText(base / "skins_v3" / "readme.txt", "not a skin");
  const auto catalogue = BuildSkinCatalogue(base.Path());
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(Names(*catalogue), (std::vector<std::string>{"aqua", "Blue", "night"}));
  // Blue has no INI file, so it gets the default title and version 1 instead of being dropped.
  EXPECT_EQ(catalogue->entries[1].title, "제목없음");
  EXPECT_EQ(catalogue->entries[1].version, 1);
  EXPECT_EQ(catalogue->entries[2].title, "밤");
  EXPECT_EQ(catalogue->entries[2].version, 4);
}

TEST(SkinCatalogue, DefaultSkinFoundInAnyLetterCase) {
  test::TempDir base;
  test::WriteSkin(base.Path(), "AQUA", "");
  // The INI file is named in other letters than the folder and is still found; the entry keeps the
  // name "aqua" while Folder gives back the real folder "AQUA".
  test::WriteText(base / "skins_v3" / "AQUA" / "Aqua.INI", "[General]\nVersion=2\n");
  test::WriteSkin(base.Path(), "night", "[General]\n");
  const auto catalogue = BuildSkinCatalogue(base.Path());
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(Names(*catalogue), (std::vector<std::string>{"aqua", "night"}));
  EXPECT_EQ(catalogue->entries[0].version, 2);
  EXPECT_EQ(catalogue->Folder("aqua").filename(), "AQUA");
}

TEST(SkinCatalogue, HoldsTwentyEntriesFurtherFoldersAreNotListed) {
  test::TempDir base;
  test::WriteSkin(base.Path(), "aqua", "[General]\n");
  for (int i = 0; i < 22; ++i) {
    // The zero padding makes the name order match the numbers; with aqua first, the cap is reached
    // at skin18, so skin19 to skin21 are left out.
    const std::string name = "skin" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    std::filesystem::create_directories(base / "skins_v3" / name);
  }
  const auto catalogue = BuildSkinCatalogue(base.Path());
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->entries.size(), kMaxSkins);
  EXPECT_EQ(catalogue->entries.back().name, "skin18");
}

TEST(SelectSavedSkin, StoredSkinMustMatchTheEntryAtItsIndex) {
  // The first member is left empty; the four entries follow in the order of their indices.
  SkinCatalogue catalogue{{}, {{"aqua", "", 1, ""}, {"night", "", 1, ""}, {"blue", "", 1, ""}, {"red", "", 1, ""}}};
  struct Case {
    std::int32_t index;
    const char* name;
    std::int32_t expectedIndex;
    const char* expectedName;
  };
  const Case cases[] = {
      {3, "red", 3, "red"},     {3, "RED", 3, "RED"},  // case-insensitive match keeps it
      {3, "night", 0, "aqua"},  // entry 3 has another name
      {7, "red", 0, "aqua"},    {-1, "aqua", 0, "aqua"}, {0, "", 0, "aqua"},
  };
  for (const auto& c : cases) {
    Settings s;
    s.skinIndex = c.index;
    s.skinName = c.name;
    SelectSavedSkin(catalogue, s);
    EXPECT_EQ(s.skinIndex, c.expectedIndex) << c.index << " " << c.name;
    EXPECT_EQ(s.skinName, c.expectedName) << c.index << " " << c.name;
  }
}

}  // namespace
}  // namespace brio
