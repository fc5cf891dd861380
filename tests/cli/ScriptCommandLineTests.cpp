// The command line of the commands for scripts: which arguments ask for
// them, and what each command takes.
#include <gtest/gtest.h>

#include "cli/ScriptCommandLine.h"

namespace {
// Takes the arguments as the braced list the tests write.
ScriptLine Parse(std::vector<std::string_view> arguments) { return ParseScriptLine(arguments); }
} // namespace

// "--no-backup" alone is no command, and after "--" nothing is an option, so neither line asks for
// the commands.
TEST(ScriptCommandLine, OnlyACommandBeforeDoubleDashAsksForThem) {
    EXPECT_TRUE(IsScriptCommandLine({"--get", "U5"}));
    EXPECT_TRUE(IsScriptCommandLine({"--no-backup", "--list"}));
    EXPECT_FALSE(IsScriptCommandLine({"--no-backup", "DIR"}));
    EXPECT_FALSE(IsScriptCommandLine({"--", "--list"}));
    EXPECT_FALSE(IsScriptCommandLine({}));
}

TEST(ScriptCommandLine, GoodLinesAreRead) {
    // Operands keep every name and value in order, and "-5" is taken as a value, not an option.
    ScriptLine set = Parse({"--set", "Ultima V", "Gold", "30000", "Temp", "-5"});
    EXPECT_EQ(set.Error, "");
    EXPECT_EQ(set.Action, ScriptAction::Set);
    EXPECT_EQ(set.Game, "Ultima V");
    EXPECT_EQ(set.Operands, (std::vector<std::string>{"Gold", "30000", "Temp", "-5"}));

    // Options may come before the command. --save=VALUE and --module VALUE both name the files,
    // which sets ByFiles.
    ScriptLine get = Parse({"--csv", "--get", "--save=S.GAM", "--module", "U5.MDL", "Gold"});
    EXPECT_EQ(get.Error, "");
    EXPECT_TRUE(get.ByFiles);
    EXPECT_EQ(get.Shape, OutputShape::Csv);
    EXPECT_EQ(get.SaveFile, "S.GAM");
    EXPECT_EQ(get.ModuleFile, "U5.MDL");
    EXPECT_EQ(get.Operands, std::vector<std::string>{"Gold"});

    ScriptLine exported = Parse({"--export", "2", "--format", "ksy"});
    EXPECT_EQ(exported.Error, "");
    EXPECT_EQ(exported.Format, "ksy");
    // With --module given, the game may be left out.
    EXPECT_EQ(Parse({"--export", "--module", "U5.MDL"}).Error, "") << "a module alone is enough to export";
    // After "--", an argument that starts with dashes is read as the game.
    EXPECT_EQ(Parse({"--get", "--", "--odd game--"}).Game, "--odd game--");
}

TEST(ScriptCommandLine, WrongLinesAreRefusedWithOneLine) {
    // Each case names a part of the error its arguments must give.
    struct Case {
        std::vector<std::string_view> Arguments;
        std::string_view Why;
    } cases[] = {
        {{"--list", "--get", "G"}, "only one command"},
        {{"--list", "G"}, "--list takes no game"},
        {{"--get"}, "name the game"},
        {{"--set", "G", "Gold"}, "a NAME and a VALUE"},
        {{"--set", "G"}, "a NAME and a VALUE"},
        {{"--export", "G", "--format", "yaml"}, "--format must be text, csv, json, hexpat or ksy"},
        {{"--export", "G", "extra"}, "--export takes only the game"},
        {{"--import", "G"}, "one FILE"},
        {{"--get", "G", "--format", "csv"}, "--format goes with --export"},
        {{"--export", "G", "--json"}, "--json and --csv go with --list and --get"},
        {{"--get", "--json", "--csv", "G"}, "only one of --json and --csv"},
        {{"--get", "--save", "S"}, "--save needs --module too"},
        {{"--get", "--module", "M"}, "--module needs --save too"},
        {{"--get", "G", "--save"}, "--save needs a value"},
        {{"--get", "G", "--bogus"}, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        const ScriptLine line = Parse(c.Arguments);
        EXPECT_NE(line.Error.find(c.Why), std::string::npos) << c.Why << " / " << line.Error;
        // Each error must fit on one line.
        EXPECT_EQ(line.Error.find('\n'), std::string::npos);
    }
}
