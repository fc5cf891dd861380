// The road of a discovery in a real terminal: find where a number lives in
// the saved game file, make it a variable there, and change it by name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <string>

#include "e2e/support/OneGameList.h"
#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "game/VariableTable.h"

namespace {
constexpr int GoldOffset = 123;

// A saved game in which 1500 (DC 05) stands only at GoldOffset; a lone DC
// before it must not stop the search.
std::string SaveWithGold() {
    std::string save(300, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>('A' + i % 20);
    save[40] = static_cast<char>(0xDC);
    save[GoldOffset] = static_cast<char>(0xDC);
    save[GoldOffset + 1] = 0x05;
    return save;
}

// GAMEDAT.TSL with one game whose saved game file is SAVE.DAT beside it.
std::string GameListFor(const TmuxSession& s) { return OneGameList(s, "Dragon Saga", "SAVE.DAT", "DRAGON.MDL"); }

// Terminal colour numbers of the DOS colours used here.
constexpr int TermLightRed = 9, TermMagenta = 5, TermWhite = 15, TermBlue = 4, TermCyan = 6, TermBrown = 3;

::testing::AssertionResult Shown(const TmuxSession& s, std::string_view text) {
    if (s.WaitForText(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.Screen();
}

// Starts the program on the one game and goes to its tools screen.
::testing::AssertionResult StartInTheTools(TmuxSession& s) {
    s.Start();
    if (auto r = Shown(s, "Dragon Saga"); !r) return r;
    s.Press("Enter");
    if (auto r = Shown(s, "No variables have"); !r) return r;
    s.Press("t");
    return Shown(s, "Tools Help Window");
}

// M in the tools: a variable Gold at the cursor, a 2-byte unsigned number;
// after a Find of the gold the chooser already offers that type.
::testing::AssertionResult MakeGoldAtTheCursor(const TmuxSession& s, bool typeOffered) {
    s.Press("m");
    if (auto r = Shown(s, "Make A New Variable"); !r) return r;
    if (auto r = Shown(s, "Variable 0001"); !r) return r;
    s.Type("Gold");
    s.Press("Enter");
    if (auto r = Shown(s, "Enter the OFFSET"); !r) return r;
    s.Press("Enter"); // the offset offered: the cursor's
    if (auto r = Shown(s, "Choose TYPE of variable."); !r) return r;
    if (!typeOffered) {
        s.Press("Up"); // from 1-byte 0 thru 255 to 2-byte +/- 32,767
        s.Press("Up"); // to 2-byte 0 thru 65,535
    }
    s.Press("Enter");
    return Shown(s, "Tools Help Window");
}

void ExpectGoldInTheModuleFile(const TmuxSession& s) {
    const std::string module = s.ReadFile("DRAGON.MDL");
    ASSERT_EQ(module.size(), sizeof(VariableRecord)) << "the module file is written at once";
    VariableRecord gold;
    std::memcpy(&gold, module.data(), sizeof gold);
    EXPECT_EQ(gold.Name.Str(), "Gold");
    EXPECT_EQ(int32_t(gold.Offset), GoldOffset);
    EXPECT_EQ(gold.Type, -3);
}
} // namespace

TEST(Tools, FindANumberMakeItAVariableAndChangeItByName) {
    TmuxSession s;
    s.WriteFile("SAVE.DAT", SaveWithGold());
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    ASSERT_TRUE(StartInTheTools(s));

    s.Press("f");
    ASSERT_TRUE(s.WaitForText("Will this value be")) << s.Screen();
    s.Press("n");
    ASSERT_TRUE(s.WaitForText("Enter a positive whole number")) << s.Screen();
    s.Type("1500");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("OFFSET=123 ")) << s.Screen();

    ASSERT_TRUE(MakeGoldAtTheCursor(s, true));

    // Offset 123 is row 10 of the view (screen row 12), column 3; 124 next to
    // it, its digit 5 in column 31 (a blank shows no text colour).
    ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(31, 12).Style.Foreground == TermLightRed; })) << s.Screen();
    EXPECT_TRUE(s.Row(12).starts_with("     120\u2550\u25BA")) << s.Screen();
    EXPECT_EQ(s.CellAt(25, 12).Style.Background, TermMagenta) << "the cursor on the first byte";
    EXPECT_EQ(s.CellAt(29, 12).Style.Background, 0);
    ExpectGoldInTheModuleFile(s);

    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Gold                  1500")) << s.Screen();
    EXPECT_EQ(s.CellAt(3, 2).Style.Foreground, TermWhite) << "the bar is on the new variable";
    EXPECT_EQ(s.CellAt(3, 2).Style.Background, TermBlue);
    EXPECT_EQ(s.CellAt(25, 2).Style.Background, TermCyan);

    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type("1600");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT").substr(GoldOffset, 2) == "\x40\x06"; }))
        << "1600 is 40 06, least significant byte first";
    std::string expected = SaveWithGold();
    expected[GoldOffset] = 0x40;
    expected[GoldOffset + 1] = 0x06;
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), expected) << "nothing else in the file changed";

    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Dragon Saga")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
}

namespace {
// Two saves of one game, before and after a change: hit points at 7, gold
// at 123 (300, then 1500, so both of its bytes change) and a counter at 250.
const int SaveDifferences[] = {7, 123, 124, 250};

std::string SaveBeforeTheChange() {
    std::string save = SaveWithGold();
    save[7] = 40;
    save[GoldOffset] = 0x2C;
    save[GoldOffset + 1] = 0x01;
    save[250] = 1;
    return save;
}

void SetModificationYear(const TmuxSession& s, const std::string& name, int year) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::mktime(&tm);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, (s.Directory() + "/" + name).c_str(), times, 0), 0);
}
} // namespace

// The road of a comparison: the older copy of the save is proposed, the two
// are laid side by side, every difference is visited in turn, and one of
// them becomes a variable.
TEST(Tools, CompareTwoSavesStepByStepAndMakeAVariableAtADifference) {
    TmuxSession s;
    s.WriteFile("SAVE.DAT", SaveWithGold());
    s.WriteFile("BEFORE.DAT", SaveBeforeTheChange());
    s.WriteFile("NOTES.TXT", "not a save");
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    SetModificationYear(s, "BEFORE.DAT", 2020);
    std::string dosDirectory;
    ASSERT_EQ(HostToDosPath(s.Directory(), dosDirectory), DosOk);
    ASSERT_TRUE(StartInTheTools(s));

    s.Press("s");
    ASSERT_TRUE(s.WaitForText("Split Screen Help Window")) << s.Screen();
    ASSERT_TRUE(s.WaitFor([&] {
        for (int y = 21; y <= 25; ++y)
            if (s.Row(y).find("before.dat") != std::string::npos)
                return s.CellAt(43, y).Style.Foreground == TermWhite && s.CellAt(43, y).Style.Background == TermBrown;
        return false;
    })) << "the older copy is offered\n" << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("U)nsplit screen.")) << s.Screen();
    EXPECT_EQ(s.Row(10), " " + dosDirectory + "\\BEFORE.DAT") << s.Screen();
    EXPECT_TRUE(s.Row(11).starts_with("       0\u2550\u25BA")) << s.Screen();

    for (int offset : SaveDifferences) {
        s.Press("c");
        ASSERT_TRUE(s.WaitForText("OFFSET=" + std::to_string(offset) + " ")) << s.Screen();
        if (offset != GoldOffset) continue;
        // The gold, 1500 now and 300 before, is the top-left cell of both halves.
        EXPECT_TRUE(s.Row(2).starts_with("     123\u2550\u25BA  220   5")) << s.Screen();
        EXPECT_TRUE(s.Row(11).starts_with("     123\u2550\u25BA   44   1")) << s.Screen();
        ASSERT_TRUE(MakeGoldAtTheCursor(s, false));
        ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(19, 11).Style.Foreground == TermLightRed; }))
            << "the variable's colour in the second half too\n" << s.Screen();
        EXPECT_EQ(s.CellAt(13, 11).Style.Background, TermMagenta) << "the cursor in the second half";
    }
    s.Press("c");
    ASSERT_TRUE(s.WaitForText("No more DIFFERENCES were found...")) << s.Screen();
    s.Press("x");
    ASSERT_TRUE(s.WaitForText("C)ompare files.")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("OFFSET=250 ")) << "the cursor stays on the last difference";

    ExpectGoldInTheModuleFile(s);

    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Gold                  1500")) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Dragon Saga")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), SaveWithGold()) << "comparing changes neither file";
    EXPECT_EQ(s.ReadFile("BEFORE.DAT"), SaveBeforeTheChange());
}

// A burst of C typed faster than the steps are made: every C is a step, none
// is thrown away after a scan it did not stop.
TEST(Tools, EveryCTypedAheadMakesAStep) {
    constexpr int Steps = 200;
    std::string save(1 << 20, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>(i * 7 / 3);
    std::string before = save;
    for (size_t at = 100; at < before.size(); at += 4096) before[at] ^= 0x40;
    TmuxSession s;
    s.WriteFile("SAVE.DAT", save);
    s.WriteFile("BEFORE.DAT", before);
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    SetModificationYear(s, "BEFORE.DAT", 2020);
    ASSERT_TRUE(StartInTheTools(s));
    s.Press("s");
    ASSERT_TRUE(s.WaitForText("Split Screen Help Window")) << s.Screen();
    ASSERT_TRUE(s.WaitFor([&] {
        for (int y = 21; y <= 25; ++y)
            if (s.Row(y).find("before.dat") != std::string::npos) return s.CellAt(43, y).Style.Background == TermBrown;
        return false;
    })) << "the older copy is offered\n" << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("C)ompare files.")) << s.Screen();

    s.Type(std::string(Steps, 'c'));
    const std::string last = "OFFSET=" + std::to_string(100 + (Steps - 1) * 4096) + " ";
    ASSERT_TRUE(s.WaitForText(last, 20s)) << s.Screen();
    EXPECT_TRUE(s.WaitForText("C)ompare files.")) << "no message: every step found a difference\n" << s.Screen();

    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Dragon Saga")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
}
