// Module file names: what may be typed, the .MDL extension, and the next
// free GAMEnnn.MDL.
#include <gtest/gtest.h>

#include "support/GameFixtures.h"
#include "games/ModuleNames.h"
#include <sys/stat.h>

#include "support/ScratchHome.h"

// The table marks out the accepted set: a stem of one to eight characters, optionally followed by
// a dot and anything after it, even more dots or a long extension. Empty names, an empty stem, a
// nine-letter stem, spaces, wildcards, path separators, drive prefixes and bytes above 127 are
// refused.
TEST(ModuleNames, WhatMayBeTyped) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"SAVEGAME", true},
        {"QUEST.DAT", true},
        {"A", true},
        {"ABCDEFGH.", true},
        {"ABCDEFGH.TOOLONG", true},
        {"@`!#$%&'", true},
        {"()-^_{}~", true},
        {"x.y.z", true},
        {"", false},
        {"TOOLONGNAME", false},
        {".MDL", false},
        {"ABCDEFGHI.MDL", false},
        {"SAVE GAME", false},
        {"SAVE*", false},
        {"GAME?.MDL", false},
        {"..\\X.MDL", false},
        {"C:X.MDL", false},
        {"DIR/X.MDL", false},
        {"\xE9T\xE9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidModuleName(c.name), c.valid) << c.name;
}

// Everything from the first dot on is replaced, so "X.Y.Z" keeps only "X" and becomes "X.MDL", and
// "A." loses its bare dot before the extension is added; a name already ending in .MDL comes back
// unchanged.
TEST(ModuleNames, ExtensionIsForcedToMdl) {
    const std::pair<const char*, const char*> cases[] = {
        {"SAVEGAME", "SAVEGAME.MDL"},
        {"QUEST.DAT", "QUEST.MDL"},
        {"A.", "A.MDL"},
        {"ABCDEFGH.TOOLONG", "ABCDEFGH.MDL"},
        {"X.Y.Z", "X.MDL"},
        {"GAME001.MDL", "GAME001.MDL"},
    };
    for (auto [typed, forced] : cases)
        EXPECT_EQ(WithModuleExtension(typed), forced) << typed;
}

// Only NAME.MDL may be opened: a stored name must never reach another
// directory or another of the program's files.
TEST(ModuleNames, OnlyBareModuleNamesAreOpened) {
    // Case does not matter, but a stem with a backslash or drive colon, a second dot, another
    // extension, no stem or a nine-letter stem all fail.
    const std::pair<const char*, bool> cases[] = {
        {"QUEST.MDL", true},      {"quest.mdl", true},
        {"ABCDEFGH.MDL", true},   {"", false},
        {"QUEST", false},         {"GAMEDAT.TSL", false},
        {"..\\QUEST.MDL", false}, {"C:QUEST.MDL", false},
        {"\\TMP\\Q.MDL", false},  {"A.B.MDL", false},
        {".MDL", false},          {"ABCDEFGHI.MDL", false},
    };
    for (auto [name, bare] : cases)
        EXPECT_EQ(IsBareModuleName(name), bare) << name;
}

// Each test starts with an empty game list and its own scratch directory, where MakeFile and chmod
// find files by bare name.
class FreeModuleNameTest : public ::testing::Test {
  protected:
    GameListState games;
    ScratchHome dir;
};

// GAME001 is taken on disk and GAME002 by the list entry, so the search goes on to 3: both sources
// count as taken.
TEST_F(FreeModuleNameTest, SkipsNamesOnDiskAndInTheList) {
    dir.MakeFile("GAME001.MDL", "");
    FillGameList(games, 1);
    games.GameList[0].ModuleFileName.Set("GAME002.MDL");
    EXPECT_EQ(FreeModuleName(games), "GAME003.MDL");
}

TEST_F(FreeModuleNameTest, ReadOnlyFileIsTaken) {
    // Its first save could only fail.
    dir.MakeFile("GAME001.MDL");
    // Mode 0444 removes write permission for everyone, and the name is still passed over.
    chmod("GAME001.MDL", 0444);
    EXPECT_EQ(FreeModuleName(games), "GAME002.MDL");
}

// Numbers stop at 255: with 1 to 254 on disk, GAME255.MDL is the last free name, and once the list
// claims it too the result is the empty string rather than a fourth digit.
TEST_F(FreeModuleNameTest, NoneLeftWhenAll255AreTaken) {
    for (int n = 1; n <= 254; ++n)
        dir.MakeFile(ModuleName(n), "");
    EXPECT_EQ(FreeModuleName(games), "GAME255.MDL");
    FillGameList(games, 1);
    games.GameList[0].ModuleFileName.Set("GAME255.MDL");
    EXPECT_EQ(FreeModuleName(games), "");
}
