// The rules every preference store keeps, checked on the memory store and on the SQLite store, and
// for the SQLite store once more after closing and reopening the file.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "TempFolder.h"
#include "engine/prefs/SqlitePreferences.h"

namespace mb {
namespace {

using Kind = Preferences::Kind;

// Runs one table of write-and-check pairs against each store in a second table. For each pair the
// test makes a fresh folder, opens a store in it, writes, then checks. A persistent store is then
// closed, opened again from the same folder and checked a second time, so a check may only read
// and must hold for live and reloaded data alike. The pairs share one test, and the trace label
// tells which of them failed.
struct Case {
    const char* name;
    std::function<void(Preferences&)> write;
    std::function<void(const Preferences&)> check;
};

// std::to_string prints six decimals, so 2.0f becomes "float 2.000000". That is too coarse for
// tiny values: the smallest float would print as 0.000000, so exactness is checked through
// getFloat instead.
std::string describe(const Preferences::Entry& e) {
    return e.key + (e.kind == Kind::Int ? " int " + std::to_string(e.intValue) : " float " + std::to_string(e.floatValue));
}

// Keeps the order of entries(), so comparing the result checks order and count as well as keys,
// kinds and values.
std::vector<std::string> describeAll(const Preferences& store) {
    std::vector<std::string> lines;
    for (const auto& e : store.entries()) lines.push_back(describe(e));
    return lines;
}

const Case kCases[] = {
    {"NothingWrittenReadsTheDefaults", [](Preferences&) {},
     [](const Preferences& s) {
         EXPECT_EQ(s.getInt("Cash"), 0);
         EXPECT_EQ(s.getFloat("music", 1.0f), 1.0f);
         EXPECT_EQ(s.getFloat("quality", 0.0f), 0.0f);
         EXPECT_FALSE(s.find("Cash"));
         EXPECT_TRUE(s.entries().empty());
     }},
    {"IntAndFloatReadBack",
     [](Preferences& s) {
         s.setInt("Cash", 2500);
         s.setFloat("music", 0.35f);
     },
     [](const Preferences& s) {
         EXPECT_EQ(s.getInt("Cash"), 2500);
         EXPECT_EQ(s.getFloat("music", 1.0f), 0.35f);
         // ASSERT leaves this lambda before the next line dereferences an empty result; EveryCase
         // itself carries on.
         ASSERT_TRUE(s.find("music"));
         EXPECT_EQ(s.find("music")->kind, Kind::Float);
     }},
    {"ReadingTheOtherKindGivesTheDefault",
     [](Preferences& s) {
         s.setFloat("music", 0.5f);
         s.setInt("Cash", 7);
     },
     [](const Preferences& s) {
         EXPECT_EQ(s.getInt("music"), 0);
         // Cash holds the int 7, yet the caller's 0.25 comes back: a stored int is not converted
         // to 7.0.
         EXPECT_EQ(s.getFloat("Cash", 0.25f), 0.25f);
     }},
    {"KeysAreExactCaseIncluded",
     [](Preferences& s) {
         s.setInt("Gun", 2);
         s.setInt("PP", 1);
     },
     [](const Preferences& s) {
         EXPECT_EQ(s.getInt("Gun"), 2);
         EXPECT_EQ(s.getInt("gun"), 0);
         EXPECT_EQ(s.getInt("GUN"), 0);
         EXPECT_EQ(s.getInt("Gun "), 0);
         EXPECT_EQ(s.getInt("pp"), 0);
         // The length keeps the trailing zero byte, making a four-byte key. A store that treated
         // keys as C strings would cut it to "Gun" and return 2.
         EXPECT_EQ(s.getInt(std::string("Gun\0", 4)), 0);
     }},
    {"OverwriteReplacesValueAndKind",
     [](Preferences& s) {
         s.setInt("Cash", 1);
         s.setInt("Cash", 2);
         // The kind changes in both directions: quality goes from int to float, x from float to
         // int. Six writes must leave three entries.
         s.setInt("quality", 3);
         s.setFloat("quality", 2.0f);
         s.setFloat("x", 1.5f);
         s.setInt("x", 9);
     },
     [](const Preferences& s) {
         EXPECT_EQ(describeAll(s), (std::vector<std::string>{"Cash int 2", "quality float 2.000000", "x int 9"}));
         EXPECT_EQ(s.getInt("quality"), 0);
         EXPECT_EQ(s.getFloat("x", -1.0f), -1.0f);
     }},
    {"EntriesAreSortedByteWise",
     [](Preferences& s) {
         for (const char* key : {"costgun2", "b", "costgun10", "a", "Cash", ""}) s.setInt(key, 1);
     },
     [](const Preferences& s) {
         std::vector<std::string> keys;
         for (const auto& e : s.entries()) keys.push_back(e.key);
         // The empty key comes first, 'C' (0x43) sorts before 'a' (0x61), and costgun10 precedes
         // costgun2 because '1' is below '2' at the eighth byte; digits are not read as numbers.
         EXPECT_EQ(keys, (std::vector<std::string>{"", "Cash", "a", "b", "costgun10", "costgun2"}));
     }},
    {"ExtremeValuesReadBackExactly",
     [](Preferences& s) {
         s.setInt("min", std::numeric_limits<std::int32_t>::min());
         s.setInt("max", std::numeric_limits<std::int32_t>::max());
         s.setFloat("tenth", 0.1f);
         s.setFloat("tiny", std::numeric_limits<float>::denorm_min());
         s.setFloat("big", std::numeric_limits<float>::max());
         s.setFloat("negzero", -0.0f);
         s.setFloat("inf", std::numeric_limits<float>::infinity());
         s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
     },
     [](const Preferences& s) {
         EXPECT_EQ(s.getInt("min"), std::numeric_limits<std::int32_t>::min());
         EXPECT_EQ(s.getInt("max"), std::numeric_limits<std::int32_t>::max());
         EXPECT_EQ(s.getFloat("tenth", 0), 0.1f);
         EXPECT_EQ(s.getFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
         EXPECT_EQ(s.getFloat("big", 0), std::numeric_limits<float>::max());
         // -0.0f compares equal to 0.0f, so only the sign bit shows that it survived. The default
         // of 1 has no sign bit and can't pass by accident.
         EXPECT_TRUE(std::signbit(s.getFloat("negzero", 1)));
         EXPECT_EQ(s.getFloat("inf", 0), std::numeric_limits<float>::infinity());
         // NaN is unequal to itself, so EXPECT_EQ would fail even on a perfect read.
         EXPECT_TRUE(std::isnan(s.getFloat("nan", 0)));
     }},
    {"UnusualKeysAreKeptApart",
     [](Preferences& s) {
         s.setInt("", 1);
         // Without the length the literal would end at its zero byte and become "a", the key
         // written next.
         s.setInt(std::string("a\0b", 3), 2);
         s.setInt("a", 3);
         s.setInt("ключ 🤖", 4);
         s.setInt("'; DROP TABLE prefs; --", 5);
     },
     [](const Preferences& s) {
         EXPECT_EQ(s.getInt(""), 1);
         EXPECT_EQ(s.getInt(std::string("a\0b", 3)), 2);
         EXPECT_EQ(s.getInt("a"), 3);
         EXPECT_EQ(s.getInt("ключ 🤖"), 4);
         EXPECT_EQ(s.getInt("'; DROP TABLE prefs; --"), 5);
         EXPECT_EQ(s.entries().size(), 5u);
     }},
    {"ClearRemovesEverything",
     [](Preferences& s) {
         s.setInt("Cash", 1);
         s.setFloat("music", 0.5f);
         s.clear();
         // Writing after the clear shows the store is still usable, and the pass after reopening
         // shows that the removed entries don't return from the file.
         s.setInt("Gun", 1);
     },
     [](const Preferences& s) {
         EXPECT_EQ(describeAll(s), (std::vector<std::string>{"Gun int 1"}));
         EXPECT_EQ(s.getFloat("music", 1.0f), 1.0f);
     }},
};

struct Backend {
    const char* name;
    // Makes the store; called again with the same folder to reopen a persistent one.
    std::function<std::unique_ptr<Preferences>(const test::TempFolder&)> open;
    // True adds the pass after reopening. It must be false for the memory store, whose second open
    // would give a new, empty store.
    bool persistent;
};

const Backend kBackends[] = {
    {"Memory", [](const test::TempFolder&) { return std::make_unique<MemoryPreferences>(); }, false},
    {"Sqlite",
     [](const test::TempFolder& folder) {
         std::vector<std::string> log;
         auto store = SqlitePreferences::open(folder / "prefs.sqlite3", [&log](const std::string& l) { log.push_back(l); });
         // The cast makes sure the cases run on a real SQLite store and not on some other
         // Preferences, which would prove nothing about the file. A failure prints the collected
         // log.
         EXPECT_NE(dynamic_cast<SqlitePreferences*>(store.get()), nullptr) << testing::PrintToString(log);
         return store;
     },
     true},
};

class StoreSemantics : public testing::TestWithParam<Backend> {};

TEST_P(StoreSemantics, EveryCase) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Declared before the store so that it is destroyed after it: the file is closed before
        // its folder is removed.
        test::TempFolder folder;
        auto store = GetParam().open(folder);
        c.write(*store);
        c.check(*store);
        if (GetParam().persistent) {
            // Closes the first store before the second opens, so the next check sees only what
            // reached the file.
            store.reset();
            SCOPED_TRACE("after reopening");
            c.check(*GetParam().open(folder));
        }
    }
}

// The name becomes the last part of the test's name, as in EveryCase/Sqlite, so it must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StoreSemantics, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mb
