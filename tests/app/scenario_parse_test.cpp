/*
 * Checks how scenario texts are read, without running any of them. splitScenarioLine cuts one line
 * into words and marks the quoted ones; parseScenario takes a whole text and gives back its steps
 * and its problems, each with a line number. Most tests walk a table that pairs a line with the
 * words or the error it must give. Errors are looked up as a part of the message, so wording
 * around that part can change without touching the table. Nothing is shared between the tests, and
 * a new text is parsed for each case.
 */
#include "scenario/Scenario.h"

#include <gtest/gtest.h>

namespace mb {
namespace {

// Builds the expected words from pairs of text and flag, true for a word that was in quotes. The
// flag is part of what is compared, because the parser goes by it: 3 is a number of frames, while
// the same 3 in quotes is refused.
std::vector<ScenarioWord> words(std::initializer_list<std::pair<const char*, bool>> list) {
    std::vector<ScenarioWord> out;
    for (const auto& [text, quoted] : list) out.push_back({text, quoted});
    return out;
}

TEST(ScenarioLine, SplitsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<ScenarioWord> words;
    };
    // An empty line, blanks or a comment give no words and no error. A # opens a comment at the
    // start of a word: in Panel#2 it is part of the name, and inside quotes it is plain text.
    // Quotes keep their blanks, the escapes for a quote and a backslash are resolved, and an empty
    // pair still counts as a word. The carriage return of a Windows line end is dropped, so 10
    // stays a number.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"# only a comment", {}},
        {"frames 10", words({{"frames", false}, {"10", false}})},
        {"  frames\t10   # wait a bit", words({{"frames", false}, {"10", false}})},
        {"expect text Canvas/Cash == \"1 500 #\"",
         words({{"expect", false}, {"text", false}, {"Canvas/Cash", false}, {"==", false}, {"1 500 #", true}})},
        {"press \"Canvas/Play Button\"", words({{"press", false}, {"Canvas/Play Button", true}})},
        {R"(log contains "say \"hi\" \\ there")", words({{"log", false}, {"contains", false}, {R"(say "hi" \ there)", true}})},
        {"expect text A == \"\"", words({{"expect", false}, {"text", false}, {"A", false}, {"==", false}, {"", true}})},
        {"press Panel#2", words({{"press", false}, {"Panel#2", false}})},
        {"frames 10\r", words({{"frames", false}, {"10", false}})},
    };
    for (const Case& c : cases) {
        std::vector<ScenarioWord> got;
        std::string error;
        // Stops at the first line refused, since its words would mean nothing; the message names
        // the line and the splitter's own error.
        ASSERT_TRUE(splitScenarioLine(c.line, got, error)) << c.line << ": " << error;
        EXPECT_EQ(got, c.words) << c.line;
    }
}

TEST(ScenarioLine, RefusesBrokenQuotes) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Columns count from 1. In the first line, log takes 1 to 3, contains takes 5 to 12, and the
    // open quote stands at 14. In the second, the backslash is at 16, after the quote and the a.
    // In the third, the b follows the closing quote at 16, hence 17. In the last, the quote comes
    // after Can, which takes 7 to 9, so it is at 10.
    const Case cases[] = {
        {"log contains \"open", "the quote opened at column 14 is not closed"},
        {"log contains \"a\\n\"", "column 16: unknown escape in quotes"},
        {"log contains \"a\"b", "column 17: a quoted word must be followed by a blank"},
        {"press Can\"vas\"", "column 10: a quote inside a word"},
    };
    for (const Case& c : cases) {
        std::vector<ScenarioWord> got;
        std::string error;
        EXPECT_FALSE(splitScenarioLine(c.line, got, error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  error: " << error;
    }
}

TEST(ScenarioFile, ReadsEveryCommand) {
    const char* text =
        "\xEF\xBB\xBF# a designer's test\n"
        "seed 42\n"
        "pref set Cash int 500\n"
        "pref set musicvolume float 0.25\n"
        "pref reset\n"
        "load gameplay\n"
        "press Canvas/Panel/Play\n"
        "press @play\n"
        "call @results mygamemanager.Startmission\n"
        "call Levels levelselection.levelselect 3\n"
        "slider Canvas/Settings/Music 0.5\n"
        "move @truck 1 2.5 -3\n"
        "activate Canvas/Pause\n"
        "deactivate Canvas/Pause\n"
        "trigger enter @zone @truck\n"
        "trigger stay @zone @truck 201\n"
        "trigger exit @zone @truck\n"
        "frames 10\n"
        "seconds 7.5\n"
        "steps 201\n"
        "timescale 0\n"
        "set @lm levelmanager.remaintargets 1\n"
        "show @lm\n"
        "drive @truck 1 0 -0.5 3\n"
        "walk @robot 1 0 0 2.5\n"
        "jump @robot\n"
        "driver @truck @robot\n"
        "move @truck 1 2 3 0 90 0\n"
        "expect active Canvas/Success == true\n"
        "expect activeself Canvas/Success != false\n"
        "expect exists @enemy == false\n"
        "expect text Canvas/Cash == \"1500\"\n"
        "expect text Canvas/Cash contains 15\n"
        "expect fill @bar == 0.5 within 0.01\n"
        "expect position @truck == 1 2.5 -3 within 0.1\n"
        "expect field @lm levelmanager.remaintargets == 2\n"
        "expect field @lm levelmanager.targets[2] >= 1\n"
        "expect pref unlockedlevels == 4\n"
        "expect pref musicvolume == unset\n"
        "expect timescale == 0\n"
        "expect ads interstitial == 1\n"
        "expect ads bannervisible == true\n"
        "expect sound click >= 1\n"
        "expect sound * > 0\n"
        "expect scene == gameplay\n"
        "expect log contains \"level 3\"\n"
        "mark @truck\n"
        "expect travelled @truck >= 1.5\n"
        "expect slip @truck < 10\n"
        "autopilot human 3\n"
        "autopilot exact\n"
        "log !contains \"error\"\n";
    Scenario s = parseScenario(text, "all.txt");
    // Reports each refused line before the count is checked. A refused line leaves no step, so the
    // count alone would say that something is missing but not what.
    for (const ScenarioProblem& p : s.problems) ADD_FAILURE() << "line " << p.line << ": " << p.message;
    ASSERT_EQ(s.steps.size(), 51u);
    EXPECT_EQ(s.steps.front().line, 2);
    EXPECT_EQ(s.steps.front().text, "seed 42");
    EXPECT_FALSE(s.steps.front().expectation);
    // The last line begins with log, not with expect, and still counts as an expectation because
    // it checks something.
    EXPECT_TRUE(s.steps.back().expectation);
    EXPECT_EQ(s.steps.back().line, 52);
    EXPECT_EQ(s.steps[30].text, "expect text Canvas/Cash == \"1500\"");
}

TEST(ScenarioFile, NamesEachBadLineAndWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The first error stops early in the list of commands, so new commands needn't change it. A
    // quoted frames is no command, as the name must be unquoted. Some values sit just past an
    // edge: 2147483648 is one more than a 32-bit int holds, and 1e39 is above the largest float,
    // about 3.4e38. In the expect lines, the kind of value decides which comparisons are allowed:
    // < and > need numbers, contains needs texts, and within needs numbers or positions.
    const Case cases[] = {
        {"hop 3", "unknown command \"hop\" (commands: activate, a"},
        {"\"frames\" 3", "unknown command \"frames\""},
        {"frames", "frames: usage: frames N"},
        {"frames 1 2", "frames: usage: frames N"},
        {"frames ten", "frames: the number of frames must be a whole number from 0 to 1000000, not \"ten\""},
        {"frames -1", "must be a whole number from 0 to 1000000"},
        {"frames \"3\"", "must be a whole number"},
        {"seconds -0.5", "seconds: the seconds must be from 0 to 10000, not \"-0.5\""},
        {"seconds inf", "the seconds must be a number"},
        {"seconds 1e9", "the seconds must be from 0 to 10000"},
        {"steps 2.5", "steps: the number of steps must be a whole number"},
        {"seed x", "seed: the seed must be a whole number of 0 or more, not \"x\""},
        {"timescale -1", "timescale: the time scale must be from 0 to 100"},
        {"pref set Cash int", "pref: usage: pref set KEY int|float VALUE"},
        {"pref set Cash long 5", "the kind must be int or float, not \"long\""},
        {"pref set Cash int 2147483648", "an int value must be a whole number from -2147483648 to 2147483647"},
        {"pref set Cash int 1.5", "an int value must be a whole number"},
        {"pref set v float 1e39", "too large for a float"},
        {"pref set v float abc", "a float value must be a number"},
        {"pref reset now", "usage: pref reset"},
        {"pref get Cash", "usage: pref set KEY"},
        {"load", "load: usage: load SCENE"},
        {"press", "press: usage: press OBJECT"},
        {"call @x", "call: usage: call OBJECT Type.operation [ARGUMENT]"},
        {"call @x Startmission", "\"Startmission\" must name operation as Type.operation"},
        {"call @x .Startmission", "must name operation as Type.operation"},
        {"call @x mygamemanager.", "must name operation as Type.operation"},
        {"slider @s loud", "slider: the value must be a number, not \"loud\""},
        {"move @t 1 2", "move: usage: move OBJECT X Y Z"},
        {"move @t 1 two 3", "move: y must be a number, not \"two\""},
        {"trigger @zone @truck", "trigger: usage: trigger enter|exit ZONE OTHER"},
        {"trigger hit @zone @truck", "a trigger is enter, stay or exit, not \"hit\""},
        {"trigger enter @zone @truck 5", "only trigger stay takes a number of steps"},
        {"trigger stay @zone @truck 0", "the number of steps must be a whole number from 1 to 500000"},
        {"set @lm levelmanager.remaintargets", "set: usage: set OBJECT Type.field VALUE"},
        {"set @lm levelmanager.targets[1] 3", "set writes whole fields, not list entries"},
        {"show", "show: usage: show OBJECT"},
        {"drive @truck 1 0 0", "drive: usage: drive VEHICLE THROTTLE BRAKE STEER SECONDS"},
        {"drive @truck 2 0 0 3", "drive: the throttle must be from -1 to 1, not \"2\""},
        {"drive @truck 1 -0.5 0 3", "drive: the brake must be from 0 to 1, not \"-0.5\""},
        {"drive @truck 1 0 left 3", "drive: the steer must be a number, not \"left\""},
        {"drive @truck 1 0 0 -3", "drive: the seconds must be from 0 to 10000"},
        {"walk @robot 1 0 0", "walk: usage: walk CHARACTER FORWARD RIGHT TURN SECONDS"},
        {"walk @robot 1 0 1.5 2", "walk: the turn must be from -1 to 1"},
        {"jump", "jump: usage: jump CHARACTER"},
        {"driver @truck", "driver: usage: driver VEHICLE OBJECT|none"},
        {"move @t 1 2 3 90", "move: usage: move OBJECT X Y Z [RX RY RZ]"},
        {"expect", "expect: usage: expect WHAT"},
        {"expect colour @x == red", "expect: expect what? \"colour\" is not one of"},
        {"expect active @x", "expect: usage: expect active OBJECT == VALUE"},
        {"expect exists @x", "usage: expect exists OBJECT"},
        {"expect active @x true", "\"true\" is not a comparison: use ==, !=, <, <=, >, >=, contains or !contains"},
        {"expect active @x ==", "the expected value after == is missing"},
        {"expect active @x == yes", "the expected value must be true or false, not \"yes\""},
        {"expect active @x == \"true\"", "the expected value must be true or false"},
        {"expect active @x < true", "< compares numbers only; use == or !="},
        {"expect active @x == true within 1", "within is for numbers and positions only"},
        {"expect text @x > \"a\"", "> compares numbers only"},
        {"expect text @x == a b", "the expected value must be a text, not \"a b\""},
        {"expect fill @x == half", "the expected value must be a number, not \"half\""},
        {"expect fill @x contains 0.5", "contains compares texts only"},
        {"expect fill @x == 0.5 within", "within takes one number and ends the line"},
        {"expect fill @x == 0.5 within -1", "within needs a tolerance of 0 or more, not \"-1\""},
        {"expect fill @x == 0.5 within 0.1 more", "within takes one number and ends the line"},
        {"expect position @x == 1 2", "the expected value must be three numbers x y z, not \"1 2\""},
        {"expect field @x remaintargets == 2", "\"remaintargets\" must name field as Type.field"},
        {"expect field @x levelmanager.targets[x] == 2", "a list entry is written [N]"},
        {"expect field @x levelmanager.targets[-1] == 2", "a list entry is written [N]"},
        {"expect pref Cash > unset", "unset is compared with == or != only"},
        {"expect ads popups == 1", "\"popups\" is not an ad count"},
        {"expect ads interstitial == 1.5", "the expected value must be a whole number, not \"1.5\""},
        {"expect ads bannervisible == 1", "the expected value must be true or false"},
        {"expect sound click", "expect: usage: expect sound CLIP"},
        {"expect sound click == many", "must be a whole number"},
        {"expect timescale == fast", "the expected value must be a number"},
        {"expect scene < gameplay", "< compares numbers only"},
        {"expect log == \"x\"", "the log is checked with contains or !contains"},
        {"log has \"x\"", "log: \"has\" is not a comparison"},
        {"mark", "mark: usage: mark OBJECT"},
        {"expect travelled @truck > far", "the expected value must be a number"},
        {"autopilot", "usage: autopilot human [SEED] | autopilot exact"},
        {"autopilot clumsy", "usage: autopilot human [SEED] | autopilot exact"},
        {"autopilot exact 3", "usage: autopilot human [SEED] | autopilot exact"},
        {"autopilot human -1", "the seed must be a whole number of 0 or more, not \"-1\""},
    };
    for (const Case& c : cases) {
        Scenario s = parseScenario(std::string("frames 1\n") + c.line + "\n", "bad.txt");
        // One problem for a line, even when more could be said about it. The check also has to
        // stop the test when there is none, as the entry is read right after.
        ASSERT_EQ(s.problems.size(), 1u) << c.line;
        EXPECT_EQ(s.problems[0].line, 2) << c.line;
        EXPECT_NE(s.problems[0].message.find(c.error), std::string::npos)
            << c.line << "\n  error: " << s.problems[0].message;
    }
}

// Every count and duration has a maximum, so that no number in a file can hang a run or pass
// without running (a duration too large to round to a frame count ran nothing).
// Lines and what reading each says: nullptr when the line is read, else a part of its error.
struct LineCase {
    const char* line;
    const char* error;
};

// Parses each line as a scenario of its own, so one case can't affect the next. A failed ASSERT
// leaves this function, not the test that called it; the cases after it are then not tried.
void expectReadAsSaid(const std::vector<LineCase>& cases, const char* file) {
    for (const LineCase& c : cases) {
        Scenario s = parseScenario(std::string(c.line) + "\n", file);
        if (!c.error) {
            // The message is put together when the check fails and not otherwise. There is a
            // problem to show in that case, so reading the first one is sound even though a good
            // line has none.
            EXPECT_TRUE(s.problems.empty()) << c.line << ": " << s.problems[0].message;
            continue;
        }
        ASSERT_EQ(s.problems.size(), 1u) << c.line;
        EXPECT_NE(s.problems[0].message.find(c.error), std::string::npos) << c.line << "\n  error: " << s.problems[0].message;
    }
}

// The fighting verbs read their words as the other autopilot verbs do: one object, or "next".
TEST(ScenarioFile, TheFightingVerbsSayHowTheyAreWritten) {
    // Names are read with or without quotes; the one with a blank needs them. The word next is the
    // sole one weapon takes, and fire accepts part of a second. A wrong count of words gets the
    // usage line of that verb, not a general error.
    expectReadAsSaid({{"attack @level7/sentry", nullptr},
                      {"attack", "attack: usage: attack OBJECT"},
                      {"attack @a @b", "attack: usage: attack OBJECT"},
                      {"aim \"Gun Sentry\"", nullptr},
                      {"aim", "aim: usage: aim OBJECT"},
                      {"weapon next", nullptr},
                      {"weapon", "weapon: usage: weapon next"},
                      {"weapon previous", "weapon: usage: weapon next"},
                      {"fire 1.5", nullptr},
                      {"fire", "fire: usage: fire SECONDS"}},
                     "fight.txt");
}

TEST(ScenarioFile, CountsAndDurationsHaveAMaximum) {
    // The limits themselves are allowed: 1000000 frames are read and 1000001 are refused.
    // 9223372036854775807 is the largest signed 64-bit number, so it can be read and fails on the
    // range, while the 20 nines after it fit no 64-bit integer. Such a number must be refused, not
    // wrapped round to a small one that passes. The durations include 1e15 and 1e300, valid as
    // floating point but far beyond 10000. fire is stricter than seconds: it refuses 0 too, and
    // answers a bad value with its usage line.
    expectReadAsSaid({
                         {"frames 1000000", nullptr},
                         {"frames 1000001", "the number of frames must be a whole number from 0 to 1000000"},
                         {"frames 9223372036854775807", "from 0 to 1000000"},
                         {"frames 99999999999999999999", "must be a whole number"},
                         {"steps 500000", nullptr},
                         {"steps 500001", "the number of steps must be a whole number from 0 to 500000"},
                         {"trigger stay @zone @truck 500001", "from 1 to 500000"},
                         {"seconds 10000", nullptr},
                         {"seconds 10000.5", "the seconds must be from 0 to 10000"},
                         {"drive @truck 1 0 0 1e300", "drive: the seconds must be from 0 to 10000"},
                         {"drive @truck 1 0 0 1e15", "from 0 to 10000"},
                         {"walk @robot 1 0 0 1e15", "walk: the seconds must be from 0 to 10000"},
                         {"timescale 100", nullptr},
                         {"timescale 1e20", "timescale: the time scale must be from 0 to 100, not \"1e20\""},
                         {"timescale 100.5", "from 0 to 100"},
                         {"fire 10000", nullptr},
                         {"fire 10000.5", "fire: usage: fire SECONDS"},
                         {"fire 0", "fire: usage: fire SECONDS"},
                         {"fire \"2\"", "fire: usage: fire SECONDS"},
                     },
                     "bounds.txt");
}

// A bad number of 10 MB was echoed whole in its error.
TEST(ScenarioFile, ABadValueIsEchoedAsAShortExcerpt) {
    const std::string huge(10'000'000, '7');
    // Puts the ten million digits where different errors quote them: a count out of range, a word
    // that is no number, a quoted value, the place of a comparison, and the name of a command. The
    // loop refers to the strings without copying them again.
    for (const std::string& line : {"frames " + huge, "seconds " + huge + "x", "timescale \"" + huge + "\"",
                                   "expect timescale " + huge + " 1", huge + "\tframes 1"}) {
        Scenario s = parseScenario(line + "\n", "huge.txt");
        // The line is cut to 40 characters in the failure text, or a failing test would print the
        // ten megabytes itself.
        ASSERT_EQ(s.problems.size(), 1u) << line.substr(0, 40);
        // The list of commands that follows an unknown one grows with the language: the echo is what
        // must stay short.
        const std::string& full = s.problems[0].message;
        // Drops the list of commands where there is one. In the other messages the search finds
        // nothing and the whole text is kept.
        const std::string message = full.substr(0, full.find(" (commands: "));
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        // At least ten of the sevens must be left before the dots, followed by the length of the
        // value. Its last digits are not pinned, because they differ: 10000000 for the plain
        // number, 10000001 with the x behind it.
        EXPECT_NE(message.find("7777777777... (10000"), std::string::npos) << message.substr(0, 400);
    }
}

TEST(ScenarioFile, ReportsEveryBadLineNotOnlyTheFirst) {
    Scenario s = parseScenario("frames x\nframes 1\nexpect \"open\n\nbogus\n", "t.txt");
    ASSERT_EQ(s.problems.size(), 3u);
    EXPECT_EQ(s.problems[0].line, 1);
    EXPECT_EQ(s.problems[1].line, 3);
    EXPECT_EQ(s.problems[2].line, 5);
    // The good line is still read between the bad ones, and a bad line leaves no half-made step
    // behind.
    EXPECT_EQ(s.steps.size(), 1u);
}

}  // namespace
}  // namespace mb
