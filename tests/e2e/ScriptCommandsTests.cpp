// The commands for scripts through the real program, with standard output
// a pipe: values read and written on a real saved game (Ultima V), the
// module exported and imported again, and bad input refused with its
// status and nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/RunProgram.h"
#include "fs/FileSystem.h"
#include "game/GameRecord.h"
#include "game/ValueCodec.h"
#include "support/ModuleRecords.h"
#include "support/ScratchDir.h"

namespace {
// The save the fixture copies; when it cannot be read, each test of the fixture is skipped rather
// than failed.
const std::string RealSave = "/work/shared/realsaves/ultima5-b_frigat/SAVED.GAM";

// Reads the file as raw bytes. A missing or unreadable file gives an empty string, which is how
// SetUp and the checksum tests tell that a save is absent.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// True when stat succeeds, so it holds for a folder as well as for a file.
bool Exists(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

// The Ultima V save in a folder of its own, listed as "Ultima V" with a
// module of a few of its values (FORMAT.md beside the save gives them).
class ScriptCommandsTest : public ::testing::Test {
  protected:
    ScratchDir Dir;
    std::string Original;
    std::string Save, Module;

    // Builds a scratch folder with a copy of the save, a seven-variable module and a one-game
    // list. Each test then runs the program inside that folder, and the real save is never
    // touched.
    void SetUp() override {
        Original = ReadWhole(RealSave);
        if (Original.empty()) GTEST_SKIP() << RealSave << " is not here";
        Save = Dir.MakeFile("SAVED.GAM", Original);
        // Gives the owner write permission on the copy, so --set and --import can write it
        // whatever mode the copy was made with.
        chmod(Save.c_str(), 0644);
        // Offsets and kinds of each variable; the tests below read the same offsets, such as Gold
        // at 516 as an unsigned word.
        Module = Dir.MakeFile("U5.MDL", RecordBytes({Var("Avatar name", 2, 8), Var("Avatar hit points", 18, UnsignedWord),
                                                    Var("Food", 514, UnsignedWord), Var("Gold", 516, UnsignedWord),
                                                    Var("Keys", 518, UnsignedByte), Var("Gems", 519, UnsignedByte),
                                                    Var("Party size", 693, UnsignedByte)}));
        // The list of games keeps its save folder as a DOS path, so the scratch folder's host path
        // must convert; otherwise the list could not point at it.
        std::string dos;
        ASSERT_EQ(HostToDosPath(Dir.Path(), dos), DosOk);
        // Value-initialised so every field left unset is zero, because the whole struct becomes
        // the file's record below.
        GameRecord game{};
        game.GameName.Set("Ultima V");
        game.SaveDirectory.Set(dos);
        game.SaveFileName.Set("SAVED.GAM");
        game.ModuleFileName.Set("U5.MDL");
        // The list of games is the raw bytes of one GameRecord, so its layout in memory is its
        // layout on disk.
        Dir.MakeFile("GAMEDAT.TSL", std::string(reinterpret_cast<const char*>(&game), sizeof game));
    }

    // Runs the built program in the scratch folder with these arguments after its own name,
    // passing any environment entries given.
    ProgramRun Tessaly(const std::vector<std::string>& arguments, std::vector<std::string> environment = {}) {
        ProgramStart start;
        start.Arguments = {TESSALY_BINARY};
        start.Arguments.insert(start.Arguments.end(), arguments.begin(), arguments.end());
        start.Environment = std::move(environment);
        start.Directory = Dir.Path();
        return RunProgram(start);
    }

    // A failure: its status, one line on standard error, nothing on output.
    void ExpectRefused(const ProgramRun& run, int status, std::string_view why) {
        EXPECT_EQ(run.Status, status) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(why), std::string::npos) << run.Err;
        // rfind from position 0 only matches at the start, so the error line must begin with the
        // program's prefix.
        EXPECT_EQ(run.Err.rfind("tessaly: ", 0), 0u) << run.Err;
    }
};
} // namespace

TEST_F(ScriptCommandsTest, GetPrintsTheGoldByNameOrNumber) {
    // The game may be named in any letter case, or by its number in the list.
    for (const char* game : {"Ultima V", "ULTIMA v", "1"}) {
        const ProgramRun run = Tessaly({"--get", game, "Gold"});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "9164\n") << game;
        EXPECT_EQ(run.Err, "");
    }
    // --save and --module skip the list of games. Variable names also match in any case, and each
    // value asked for is printed on its own line in the order given.
    const ProgramRun byFiles = Tessaly({"--get", "--save", Save, "--module", Module, "gold", "Avatar name"});
    EXPECT_EQ(byFiles.Out, "9164\nAvatar\n");
}

TEST_F(ScriptCommandsTest, GetAsCsvAndJson) {
    const ProgramRun csv = Tessaly({"--get", "--csv", "Ultima V"});
    EXPECT_EQ(csv.Status, 0);
    // Only the rows before Food are compared. Rows end in CRLF, and a field holding a comma is
    // quoted.
    EXPECT_EQ(csv.Out.substr(0, csv.Out.find("Food")),
              "name,offset,type,value\r\nAvatar name,2,8 letters (TEXT),Avatar\r\n"
              "Avatar hit points,18,\"2 bytes (0 thru 65,535)\",145\r\n");
    const ProgramRun json = Tessaly({"--get", "--json", "Ultima V", "Gold"});
    EXPECT_EQ(json.Out, "[\n  {\"name\": \"Gold\", \"offset\": 516, \"type\": -3, \"label\": \"2 bytes\", \"size\": 2, "
                        "\"value\": \"9164\"}\n]\n");
    const ProgramRun list = Tessaly({"--list", "--csv"});
    // The list's CSV row gives the game's number, name and module, then yes.
    EXPECT_NE(list.Out.find("1,Ultima V,U5.MDL,yes,"), std::string::npos) << list.Out;
}

TEST_F(ScriptCommandsTest, SetWritesOnlyTheGoldsTwoBytesAfterABackup) {
    const ProgramRun run = Tessaly({"--set", "Ultima V", "Gold", "30000"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    std::string expected = Original;
    // 30000 is 0x7530, written low byte first: 0x30 at 516, then 0x75 at 517.
    expected[516] = '\x30';
    expected[517] = '\x75';
    EXPECT_EQ(ReadWhole(Save), expected);
    // The first backup is numbered 00000001 and kept under BACKUPS, in a folder named after the
    // save without its extension. It holds the file as it was before the change.
    EXPECT_EQ(ReadWhole(Dir / "BACKUPS/SAVED/00000001.GAM"), Original);
    EXPECT_EQ(Tessaly({"--get", "1", "Gold"}).Out, "30000\n");

    // With TESSALY_NO_BACKUP set, the second change makes no second backup.
    const ProgramRun unbacked = Tessaly({"--set", "1", "Keys", "7"}, {"TESSALY_NO_BACKUP=1"});
    EXPECT_EQ(unbacked.Status, 0);
    EXPECT_FALSE(Exists(Dir / "BACKUPS/SAVED/00000002.GAM"));
}

// Status 2 is for refused values and arguments, 3 for a game, variable or file that cannot be
// found. The second case shows that one bad pair refuses the whole command, even after a good
// pair.
TEST_F(ScriptCommandsTest, RefusedValuesAndNamesWriteNothing) {
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string_view Why;
    } cases[] = {
        {{"--set", "Ultima V", "Gold", "70000"}, 2, "'70000' is refused; the variable takes a value of 0 thru 65,535"},
        {{"--set", "Ultima V", "Keys", "5", "Gold", "70000"}, 2, "'70000' is refused"},
        {{"--set", "Ultima V", "Avatar name", "Lord British"}, 2, "a text of 1 to 8 letters"},
        {{"--set", "Ultima V", "Gold", "1", "GOLD", "2"}, 2, "is given twice"},
        {{"--set", "Ultima V", "Gold", "\xE4\xB8\xAD"}, 2, "a character the PC character set lacks"},
        {{"--set", "Ultima V", "Gold"}, 2, "a NAME and a VALUE"},
        {{"--set", "Ultima IX", "Gold", "1"}, 3, "no game 'Ultima IX'"},
        {{"--set", "2", "Gold", "1"}, 3, "no game '2'"},
        {{"--set", "Ultima V", "Mana", "1"}, 3, "no variable 'Mana'"},
        {{"--get", "Ultima V", "Gold", "Mana"}, 3, "no variable 'Mana'"},
        {{"--get", "--save", "NOSAVE.GAM", "--module", "U5.MDL"}, 3, "the saved game file is not there"},
        {{"--get", "--save", "SAVED.GAM", "--module", "NONE.MDL"}, 3, "the module file is not there"},
    };
    // Each refusal must leave the save byte for byte as it was.
    for (const Case& c : cases) {
        ExpectRefused(Tessaly(c.Arguments), c.Status, c.Why);
        EXPECT_EQ(ReadWhole(Save), Original) << c.Why;
    }
    // No backup folder either, so every refusal comes before any backup is made.
    EXPECT_FALSE(Exists(Dir / "BACKUPS"));
}

// The disk does not confirm the write (fdatasync fails under strace): the
// value is in the file, and the script hears of it as a write error.
TEST_F(ScriptCommandsTest, AWriteTheDiskDidNotConfirmIsAWriteError) {
    ProgramStart start;
    // strace follows child processes (-f), throws its own trace away and makes every fdatasync
    // fail with EIO. The write itself still goes through.
    start.Arguments = {"strace", "-f", "-o", "/dev/null", "-e", "inject=fdatasync:error=EIO",
                       TESSALY_BINARY, "--set", "Ultima V", "Gold", "30000"};
    start.Directory = Dir.Path();
    // The leak checker of a sanitised build cannot work under strace.
    start.Environment = {"ASAN_OPTIONS=detect_leaks=0"};
    const ProgramRun run = RunProgram(start);
    // Status 127, or a message from strace, means strace itself could not run, so the test is
    // skipped rather than failed.
    if (run.Status == 127 || run.Err.find("strace:") != std::string::npos) GTEST_SKIP() << "strace cannot run here: " << run.Err;
    // Status 4 is reported even though the value reached the file, as the --get below shows.
    EXPECT_EQ(run.Status, 4) << run.Err;
    EXPECT_NE(run.Err.find("SAVED.GAM: the change is saved, but the disk did not confirm it"), std::string::npos) << run.Err;
    EXPECT_EQ(Tessaly({"--get", "1", "Gold"}).Out, "30000\n");
}

// A start-up directory deeper than a DOS path reaches is refused at once,
// not taken for a folder without a list of games.
TEST_F(ScriptCommandsTest, AStartUpDirectoryTooDeepForADosPathIsRefused) {
    // Nine levels of "/DEEPDIRn" add 81 characters, past the 67 limit whatever the scratch
    // folder's own length.
    std::string deep = Dir.Path();
    for (int i = 0; i < 9; ++i) {
        deep += "/DEEPDIR" + std::to_string(i);
        mkdir(deep.c_str(), 0755);
    }
    ProgramStart start;
    start.Arguments = {TESSALY_BINARY, "--list"};
    start.Directory = deep;
    const ProgramRun run = RunProgram(start);
    ExpectRefused(run, 4, "is longer than 67 characters as a DOS path");
}

TEST_F(ScriptCommandsTest, FilesThatCannotBeReadOrWritten) {
    // A read-only save refuses --set with status 4 but can still be read.
    chmod(Save.c_str(), 0444);
    ExpectRefused(Tessaly({"--set", "Ultima V", "Gold", "1"}), 4, "the saved game file is read-only");
    EXPECT_EQ(ReadWhole(Save), Original);
    EXPECT_EQ(Tessaly({"--get", "Ultima V", "Gold"}).Out, "9164\n") << "a read-only save is still read";

    // Seven extra bytes leave a record cut short at the end of the module.
    Dir.MakeFile("U5.MDL", ReadWhole(Module) + "partial");
    ExpectRefused(Tessaly({"--get", "Ultima V"}), 4, "the module file ends in a partial record");
    std::remove(Module.c_str());
    ExpectRefused(Tessaly({"--get", "Ultima V"}), 3, "U5.MDL: the module file is not there");
    // With the list of games gone, naming a game fails with status 3.
    std::remove((Dir / "GAMEDAT.TSL").c_str());
    ExpectRefused(Tessaly({"--get", "Ultima V"}), 3, "GAMEDAT.TSL: the list of games is not there");
}

TEST_F(ScriptCommandsTest, TheTextExportImportsIntoAnEmptyModuleByteForByte) {
    // Exports the module as text, imports it into a module that does not exist yet, and expects
    // the same bytes as the hand-built module; 7 added matches its seven variables.
    const ProgramRun exported = Tessaly({"--export", "Ultima V", "--format", "text"});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    Dir.MakeFile("EXPORT.TXT", exported.Out);
    const ProgramRun imported = Tessaly({"--import", "--save", "SAVED.GAM", "--module", "NEW.MDL", "EXPORT.TXT"});
    EXPECT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_NE(imported.Out.find("7 added, 0 skipped, 0 refused"), std::string::npos) << imported.Out;
    EXPECT_EQ(ReadWhole(Dir / "NEW.MDL"), ReadWhole(Module));

    // Importing into the game's own module finds all seven already there, so all seven are
    // skipped.
    const ProgramRun again = Tessaly({"--import", "Ultima V", "EXPORT.TXT"});
    EXPECT_EQ(again.Status, 0);
    EXPECT_NE(again.Out.find("0 added, 7 skipped, 0 refused"), std::string::npos) << again.Out;
}

TEST_F(ScriptCommandsTest, DamagedImportFilesAreRefusedAndWriteNothing) {
    std::string many;
    // 100000 lines, far over the 5000-line limit.
    for (int i = 0; i < 100000; ++i) many += "1\tu8\tX\n";
    struct Case {
        std::string Bytes;
        std::string_view Why;
    } cases[] = {
        {std::string("600\tu8\tFine\n\x7F" "ELF\x02\x01\x01\x00\x00", 22), "holds binary bytes"},
        {many, "more than 5000 lines"},
        {"600\tu8\tFine\n" + std::string(10000, 'A') + "\n", "line 2 is longer than 400 characters"},
    };
    // Taken before any import, to prove each refused file leaves the module unchanged.
    const std::string module = ReadWhole(Module);
    for (const Case& c : cases) {
        Dir.MakeFile("BAD.TXT", c.Bytes);
        ExpectRefused(Tessaly({"--import", "Ultima V", "BAD.TXT"}), 2, c.Why);
        EXPECT_EQ(ReadWhole(Module), module) << c.Why;
    }
    Dir.MakeFile("ROWS.TXT", "600\tu8\tFine\n5000\tu16\tPast the end\n");
    const ProgramRun partly = Tessaly({"--import", "Ultima V", "ROWS.TXT"});
    EXPECT_EQ(partly.Status, 2);
    EXPECT_NE(partly.Err.find("ROWS.TXT: line 2: refused: it reaches past the end of the saved game file (4192 bytes)"),
              std::string::npos) << partly.Err;
    EXPECT_NE(partly.Out.find("line 1: added 'Fine' at 600"), std::string::npos) << partly.Out;
    ExpectRefused(Tessaly({"--import", "Ultima V", "NOFILE.TXT"}), 3, "NOFILE.TXT: the file is not there");
}

TEST(ScriptChecksums, CheckAndFixTheFirstDirectoryFrameOfAMemoryCard) {
    const std::string card = ReadWhole("/work/shared/realsaves/ps1-card-pair/USA.MCR");
    const std::string deleted = ReadWhole("/work/shared/realsaves/ps1-card-pair/DELSLOT2.MCR");
    if (card.empty() || deleted.empty()) GTEST_SKIP() << "the memory card pair is not here";
    ScratchDir dir;
    const std::string copy = dir.MakeFile("USA.MCR", card);
    chmod(copy.c_str(), 0644);
    // An empty module; --check and --fix work from the rules file alone.
    dir.MakeFile("CARD.MDL", "");
    // One rule: an 8-bit xor over bytes 128 to 254, stored in the single byte at 255.
    dir.MakeFile("CARD.RUL", "checksum frame1 xor8 over 128..254 store 1 at 255\n");
    auto run = [&](const char* command) {
        ProgramStart start;
        start.Arguments = {TESSALY_BINARY, command, "--save", "USA.MCR", "--module", "CARD.MDL"};
        start.Directory = dir.Path();
        return RunProgram(start);
    };
    const ProgramRun holds = run("--check");
    EXPECT_EQ(holds.Status, 0) << holds.Err;
    EXPECT_EQ(holds.Out, "frame1: holds ($1F)\n");

    std::string changed = card;
    changed[128] = char(161); // as dd would write it
    {
        // Opened for input as well as output, so the file is not truncated and only byte 128 is
        // overwritten.
        std::ofstream out(copy, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(128);
        out.put(char(161));
    }
    EXPECT_EQ(ReadWhole(copy), changed);
    const ProgramRun broken = run("--check");
    // Status 1 and the failing rule count when a rule does not hold.
    EXPECT_EQ(broken.Status, 1);
    EXPECT_EQ(broken.Out, "frame1: does not hold: stored $1F, computed $EF\n");
    EXPECT_NE(broken.Err.find("1 of 1 checksum rules do not hold"), std::string::npos) << broken.Err;

    // --fix stores the computed sum, which turns this card into the other card of the pair. The
    // backup holds the changed card from before the fix.
    const ProgramRun fixed = run("--fix");
    EXPECT_EQ(fixed.Status, 0) << fixed.Err;
    EXPECT_EQ(fixed.Out, "frame1: fixed, $1F -> $EF\nframe1: holds ($EF)\n");
    EXPECT_EQ(ReadWhole(copy), deleted);
    EXPECT_EQ(ReadWhole(dir / "BACKUPS/USA/00000001.MCR"), changed);
    EXPECT_EQ(run("--check").Status, 0);

    // A rule of unknown kind gives status 2; with the rules file gone, status 3.
    dir.MakeFile("CARD.RUL", "checksum frame1 xor8 over 128..254 store 1 at 255\nchecksum bad nosuchkind over 1..2 store 1 at 3\n");
    const ProgramRun unknown = run("--check");
    EXPECT_EQ(unknown.Status, 2) << unknown.Err;
    std::remove((dir / "CARD.RUL").c_str());
    EXPECT_EQ(run("--check").Status, 3);
}

// A value set from a script takes its checksum along, as on the screens:
// Health 25 -> 100 in a Wolfenstein 3-D save writes the new sum at the end
// and nothing else besides the value.
TEST(ScriptChecksums, SetKeepsTheRulesBesideTheModule) {
    const std::string save = ReadWhole("/work/shared/realsaves/wolf3d-savegam0/SAVEGAM0.WL6");
    // The rules shipped as an example, written beside the module as WOLF3D.RUL.
    const std::string rules = ReadWhole(std::string(TESSALY_SOURCE_DIR) + "/docs/examples/WOLF3D.RUL");
    if (save.empty()) GTEST_SKIP() << "the Wolfenstein 3-D save is not here";
    ASSERT_FALSE(rules.empty());
    ScratchDir dir;
    const std::string copy = dir.MakeFile("SAVEGAM0.WL6", save);
    chmod(copy.c_str(), 0644);
    dir.MakeFile("WOLF3D.MDL", RecordBytes({Var("Health", 50, SignedWord)}));
    dir.MakeFile("WOLF3D.RUL", rules);
    ProgramStart start;
    // --no-backup on the command line has the same effect as the environment setting used above.
    start.Arguments = {TESSALY_BINARY, "--no-backup", "--save", "SAVEGAM0.WL6", "--module", "WOLF3D.MDL",
                       "--set", "Health", "100"};
    start.Directory = dir.Path();
    const ProgramRun set = RunProgram(start);
    EXPECT_EQ(set.Status, 0) << set.Err;

    std::string expected = save;
    // Health is a signed word at 50; only its low byte is set here, so the high byte is expected
    // to stay as it was.
    expected[50] = char(100);
    const int32_t sum = 116275; // the game's own sum with Health 100
    // The sum is written low byte first into the last four bytes of the save.
    for (int i = 0; i < 4; ++i) expected[expected.size() - 4 + i] = char((sum >> (8 * i)) & 0xFF);
    EXPECT_EQ(ReadWhole(copy), expected);
}
