/*
 * Pins down the script language by parsing text and files. Accepted scripts are turned into one
 * line per command by Summary and compared as a whole list, while refused ones must give an error
 * that contains the expected line number and problem. The cases cover the form of single lines as
 * well as rules that span lines, such as the order of times, the pairing of pause and resume, and
 * the limit on time away.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/InputScript.h"
#include "support/TestWorld.h"

namespace {

// A path is printed for any action when it is not empty, so one set where it does not belong shows
// up in the comparison. Points, time away and text are printed only for the actions that use them.
std::string Summary(const ScriptCommand& c) {
    // Indexed by the number of the action, so the names must stay in the order of ScriptAction and
    // grow with it.
    static const char* kNames[] = {"tap",    "drag-point", "drag-object", "back", "pause",
                                   "resume", "quit",       "type",        "dump", "swipe"};
    std::ostringstream s;
    s << c.line << "@" << c.atSeconds << " " << kNames[static_cast<int>(c.action)];
    if (!c.objectPath.empty()) s << " [" << c.objectPath << "]";
    if (!c.targetPath.empty()) s << " -> [" << c.targetPath << "]";
    if (c.action == ScriptAction::DragToPoint)
        s << " -> (" << c.targetPoint.x << "," << c.targetPoint.y << ")";
    if (c.action == ScriptAction::Swipe)
        s << " (" << c.startPoint.x << "," << c.startPoint.y << ") -> (" << c.targetPoint.x << ","
          << c.targetPoint.y << ")";
    if (c.action == ScriptAction::Resume) s << " away " << c.secondsAway;
    if (c.action == ScriptAction::Type) s << " \"" << c.text << "\"";
    return s.str();
}

TEST(InputScript, ReadsEveryCommand) {
    const char* text =
        "# opening\n"
        "\n"
        "0.5 tap Canvas/Top/Coins\n"
        "1   tap \"Canvas/Shop Window/Buy\"   # spaces in a name\n"
        "1.5 drag Board/Slot4 Board/Slot1\n"
        "2 drag Board/Slot4 1.5 -2\r\n"
        "2 back\n"
        "2.2 swipe 540.5 700 120 -3\n"
        "2.5 type Canvas/Mail/Field \"a b@c.example\"\n"
        "3 pause\n"
        "3 resume 7200\n"
        "4 dump \"out/state 1.json\"\n"
        "10 quit\n";
    std::string error;
    auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> read;
    for (auto& c : script->commands()) read.push_back(Summary(c));
    // The file of a dump appears in brackets because the parser keeps it in objectPath, the same
    // field that holds a tapped object.
    EXPECT_EQ(read, (std::vector<std::string>{
                        "3@0.5 tap [Canvas/Top/Coins]",
                        "4@1 tap [Canvas/Shop Window/Buy]",
                        "5@1.5 drag-object [Board/Slot4] -> [Board/Slot1]",
                        "6@2 drag-point [Board/Slot4] -> (1.5,-2)",
                        "7@2 back",
                        "8@2.2 swipe (540.5,700) -> (120,-3)",
                        "9@2.5 type [Canvas/Mail/Field] \"a b@c.example\"",
                        "10@3 pause",
                        "11@3 resume away 7200",
                        "12@4 dump [out/state 1.json]",
                        "13@10 quit",
                    }));
}

// The error is a fragment, so a case can pin the whole message or just its beginning.
struct BadScript {
    const char* text;
    const char* error;
};

// Drag has two forms, told apart by what follows the object: one word is a target object and two
// words are a point. A single number is therefore refused as half a point, and two words that are
// not numbers are refused as well.
TEST(InputScript, RefusesBadLinesNamingLineAndProblem) {
    const BadScript cases[] = {
        {"1 jump A\n", "line 1: unknown command 'jump'"},
        {"1 tap\n", "line 1: usage: <seconds> tap <object path>"},
        {"1 tap A B\n", "line 1: usage"},
        {"soon tap A\n", "line 1: the time must be a number of seconds >= 0, not 'soon'"},
        {"-1 back\n", "line 1: the time must be"},
        {"2\n", "line 1: a command must follow the time"},
        {"1 tap \"A\n", "line 1: a quote is not closed"},
        {"1 drag A 1\n", "line 1: drag target '1' is one number"},
        {"1 drag A 1 2 3\n", "line 1: usage: <seconds> drag"},
        {"1 drag A x y\n", "line 1: drag target 'x y' is not two numbers"},
        {"1 back now\n", "line 1: usage: <seconds> back"},
        {"1 swipe 1 2 3\n", "line 1: usage: <seconds> swipe <x> <y> <to x> <to y>"},
        {"1 swipe 1 2 three 4\n", "line 1: swipe point 'three' is not a number"},
        {"1 dump\n", "line 1: usage: <seconds> dump <file>"},
        {"1 type Field\n", "line 1: usage: <seconds> type <object path> <text>"},
        {"1 resume\n", "line 1: usage: <seconds> resume <seconds away>"},
        {"1 pause\n1 resume -5\n", "line 2: the time away must be"},
        {"1 pause\n1 resume 1e10\n", "line 2: the time away must be at most 1000000000 seconds"},
        {"1 pause\n1 resume 1000000000.5\n", "line 2: the time away must be at most"},
        {"1 pause\n1 resume 600000000\n2 pause\n2 resume 400000001\n", "line 4: the times away add up"},
        {"5 back\n\n3 back\n", "line 3: times must not go backwards"},
        {"1 pause\n2 pause\n", "line 2: pause while already paused"},
        {"1 resume 10\n", "line 1: resume without a pause before it"},
        {"1 quit\n2 back\n", "line 2: nothing can follow quit"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so that a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST(InputScript, TakesTimesAwayUpToTheClocksRoomInAll) {
    std::string error;
    // 600000000 and 400000000 add up to exactly the limit, which is still accepted.
    const auto script =
        InputScript::Parse("1 pause\n1 resume 600000000\n2 pause\n2 resume 400000000\n", error);
    ASSERT_TRUE(script) << error;
    // The second resume keeps its own time away, not the running sum.
    EXPECT_EQ(script->commands()[3].secondsAway, 400000000);
}

TEST(InputScript, LoadNamesTheFileInItsErrors) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(InputScript::Load(dir.path() / "missing.txt", error));
    EXPECT_NE(error.find("cannot read script '" + (dir.path() / "missing.txt").string() + "'"),
              std::string::npos)
        << error;
    // The path exists here but is a folder, so the loader has to give a different reason than for
    // a missing file.
    EXPECT_FALSE(InputScript::Load(dir.path(), error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;

    std::ofstream(dir.path() / "bad.txt") << "1 back\n2 fly\n";
    EXPECT_FALSE(InputScript::Load(dir.path() / "bad.txt", error));
    // The loader puts the file's name in front of the parser's own message, which keeps its line
    // number.
    EXPECT_NE(error.find("bad.txt', line 2: unknown command 'fly'"), std::string::npos) << error;

    std::ofstream(dir.path() / "good.txt") << "1 back\n2 quit\n";
    auto script = InputScript::Load(dir.path() / "good.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands().size(), 2u);
}

}  // namespace
