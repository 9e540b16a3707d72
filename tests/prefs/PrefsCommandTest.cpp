// `morphbot prefs`: each row is the words after "prefs", run on a store holding "Cash" = 1500 and
// "music" = 0.5, with the exit status, the exact output, a fragment of the error output and the
// store's contents afterwards.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/prefs/PrefsCommand.h"

namespace mb {
namespace {

// Runs the words of a `prefs` command through runPrefsCommand on a store in memory and compares
// the exit status, both output streams and what the store holds afterwards. The table covers one
// command per row, each on a fresh store, so rows don't depend on their order. The separate tests
// after it cover what a single command can't show: that a printed float can be set again without
// loss, and that reading a key of the other kind warns.
struct Row {
    std::vector<std::string> args;
    // 0 when the command did its work, 1 when the key asked for is not stored, 2 when the words or
    // the value are refused.
    int status;
    std::string out;
    std::string errFragment;   // empty: no error output at all
    std::string storeAfter;    // the `list` of the store afterwards
};

// Taken from the program itself, so rewording the usage text needs no change here. `help` must
// print exactly this on the standard output; wrong words must put it in the error output.
const std::string kUsage = prefsUsage();
// The listing of the starting store, one "key, tab, kind, tab, value" line per entry. Rows that
// add a key append its line to this, so a new key is expected after these two. Like kUsage it must
// be defined before kRows, which copies it.
const std::string kStart = "Cash\tint\t1500\nmusic\tfloat\t0.5\n";

// The limits are tested from both sides: -2147483648 is the lowest int and is stored, while
// 2147483648 is one above the highest and is refused. 1e39 is a valid number but exceeds the
// largest float, about 3.4e38, so its message differs from the one for "half". A key that is not
// stored is explained on the standard output, with the error output empty. Setting "Cash" as a
// float succeeds with status 0 and still warns.
const Row kRows[] = {
    // Reading.
    {{"list"}, 0, kStart, "", kStart},
    {{"get", "Cash"}, 0, "1500\n", "", kStart},
    {{"get", "music"}, 0, "0.5\n", "", kStart},
    {{"get", "cash"}, 1, "\"cash\" is not stored; an int read gives 0, a float read gives the default its reader chooses\n", "", kStart},
    {{"get", "Gun"}, 1, "\"Gun\" is not stored; the game reads the int 0\n", "", kStart},
    {{"get", "costgun2"}, 1, "\"costgun2\" is not stored; the game reads the int 0\n", "", kStart},
    {{"get", "sound"}, 1, "\"sound\" is not stored; the game reads the float default 1.0\n", "", kStart},
    {{"get", "quality"}, 1, "\"quality\" is not stored; the game reads the float default 0.0\n", "", kStart},
    // Writing.
    {{"set", "Cash", "int", "5"}, 0, "set \"Cash\" to int 5\n", "", "Cash\tint\t5\nmusic\tfloat\t0.5\n"},
    {{"set", "Cash", "int", "-2147483648"}, 0, "set \"Cash\" to int -2147483648\n", "",
     "Cash\tint\t-2147483648\nmusic\tfloat\t0.5\n"},
    {{"set", "quality", "float", "2"}, 0, "set \"quality\" to float 2.0\n", "", kStart + "quality\tfloat\t2.0\n"},
    {{"set", "sound", "float", "1e-3"}, 0, "set \"sound\" to float 0.001\n", "", kStart + "sound\tfloat\t0.001\n"},
    {{"set", "Cash", "float", "0.25"}, 0, "set \"Cash\" to float 0.25\n", "reads \"Cash\" as int",
     "Cash\tfloat\t0.25\nmusic\tfloat\t0.5\n"},
    {{"set", "ключ", "int", "7"}, 0, "set \"ключ\" to int 7\n", "", kStart + "ключ\tint\t7\n"},
    {{"reset"}, 0, "removed 2 keys\n", "", "no keys stored\n"},
    // Values that are refused leave the store as it was.
    {{"set", "Cash", "int", "5x"}, 2, "", "\"5x\" is not a whole number", kStart},
    {{"set", "Cash", "int", "5.0"}, 2, "", "\"5.0\" is not a whole number", kStart},
    {{"set", "Cash", "int", " 5"}, 2, "", "\" 5\" is not a whole number", kStart},
    {{"set", "Cash", "int", "+5"}, 2, "", "\"+5\" is not a whole number", kStart},
    {{"set", "Cash", "int", "0x10"}, 2, "", "\"0x10\" is not a whole number", kStart},
    {{"set", "Cash", "int", "2147483648"}, 2, "", "\"2147483648\" is out of range for an int", kStart},
    {{"set", "Cash", "int", "-99999999999"}, 2, "", "is out of range for an int", kStart},
    {{"set", "Cash", "int", ""}, 2, "", "the value is empty", kStart},
    {{"set", "music", "float", ""}, 2, "", "the value is empty", kStart},
    {{"set", "music", "float", "nan"}, 2, "", "\"nan\" is not a finite number", kStart},
    {{"set", "music", "float", "inf"}, 2, "", "\"inf\" is not a finite number", kStart},
    {{"set", "music", "float", "-infinity"}, 2, "", "is not a finite number", kStart},
    {{"set", "music", "float", "1e39"}, 2, "", "\"1e39\" is out of range for a float", kStart},
    {{"set", "music", "float", "0.5f"}, 2, "", "\"0.5f\" is not a number", kStart},
    {{"set", "music", "float", "half"}, 2, "", "\"half\" is not a number", kStart},
    {{"set", "music", "double", "0.5"}, 2, "", "the kind must be \"int\" or \"float\", not \"double\"", kStart},
    {{"set", "", "int", "1"}, 2, "", "the key is empty", kStart},
    // Usage.
    {{}, 2, "", kUsage, kStart},
    {{"help"}, 0, kUsage, "", kStart},
    {{"list", "all"}, 2, "", kUsage, kStart},
    {{"get"}, 2, "", kUsage, kStart},
    {{"get", "Cash", "music"}, 2, "", kUsage, kStart},
    {{"set", "Cash", "int"}, 2, "", kUsage, kStart},
    {{"set", "Cash", "int", "1", "2"}, 2, "", kUsage, kStart},
    {{"reset", "now"}, 2, "", kUsage, kStart},
    {{"delete", "Cash"}, 2, "", kUsage, kStart},
};

// Reads the store back through the `list` command, so a comparison covers the kind of each value
// as well as its number. The status and the error output are dropped.
std::string listing(Preferences& store) {
    std::ostringstream out, err;
    runPrefsCommand({"list"}, store, out, err);
    return out.str();
}

TEST(PrefsCommand, EveryRow) {
    for (const Row& row : kRows) {
        // Rows have no name, so a failure is identified by the command's words.
        SCOPED_TRACE(testing::PrintToString(row.args));
        MemoryPreferences store;
        store.setInt("Cash", 1500);
        store.setFloat("music", 0.5f);
        std::ostringstream out, err;
        EXPECT_EQ(runPrefsCommand(row.args, store, out, err), row.status);
        EXPECT_EQ(out.str(), row.out);
        // An empty fragment needs its own branch: find("") matches in any string, so the search
        // below would pass whatever was printed.
        if (row.errFragment.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_NE(err.str().find(row.errFragment), std::string::npos) << err.str();
        }
        EXPECT_EQ(listing(store), row.storeAfter);
    }
}

// Prints each value with `get` and feeds that text to `set`. The values are ones where short or
// fixed formatting loses something: 0.1 and 1/3 have no exact binary form, 3.4028235e38 is the
// largest float, and 1e-40 is below the smallest normal one.
TEST(PrefsCommand, FloatsPrintSoTheyReadBackExactly) {
    MemoryPreferences store;
    for (const float value : {0.1f, 1.0f / 3.0f, 16777216.0f, -0.0f, 3.4028235e38f, 1e-40f}) {
        store.setFloat("x", value);
        std::ostringstream out, err;
        ASSERT_EQ(runPrefsCommand({"get", "x"}, store, out, err), 0);
        std::string text = out.str();
        text.pop_back();  // the newline
        // A second, empty store, so the value compared at the end can come only from the printed
        // text.
        MemoryPreferences other;
        // The message of `set` is added to the same out stream, which does no harm because text
        // was copied from it before.
        ASSERT_EQ(runPrefsCommand({"set", "x", "float", text}, other, out, err), 0) << err.str();
        // The default 7 is none of the tested values, so a key that was not stored, or was stored
        // as an int, fails the comparison too.
        EXPECT_EQ(other.getFloat("x", 7.0f), value) << text;
    }
}

// The stored value still goes to the standard output with status 0, and the warning goes to the
// error output, so whoever captures the output gets just the number.
TEST(PrefsCommand, GetWarnsWhenTheGameReadsTheOtherKind) {
    MemoryPreferences store;
    store.setInt("music", 1);
    std::ostringstream out, err;
    EXPECT_EQ(runPrefsCommand({"get", "music"}, store, out, err), 0);
    EXPECT_EQ(out.str(), "1\n");
    EXPECT_EQ(err.str(), "warning: the game reads \"music\" as float, so it sees the default instead of this int\n");
}

}  // namespace
}  // namespace mb
