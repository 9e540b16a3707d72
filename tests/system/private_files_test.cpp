// The files the game keeps in the player's folders, on what may be planted there: a link under
// the name a new file is written to, or at the target, something that is not a folder where one
// is needed, a full disk.
#include "engine/system/PrivateFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "../prefs/SmallFilesystem.h"
#include "../prefs/TempFolder.h"

namespace mb {
namespace {

namespace fs = std::filesystem;
using test::namesIn;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::perms modeOf(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }

TEST(PrivateFiles, AWriteMakesAPrivateFileOfItsOwnAndNeverWritesThroughALink) {
    test::TempFolder dir;
    test::TempFolder elsewhere;  // outside the player's folder: must stay as it is
    std::ofstream(elsewhere / "precious") << "keep me";
    const fs::path folder = dir / "state" / "morphbot";
    const mode_t old = ::umask(0);
    std::string why;
    ASSERT_TRUE(makePrivateFolders(folder, why)) << why;
    // Links planted under the names a careless writer uses for the new file, and at the target.
    fs::create_symlink(elsewhere / "precious", folder / "window.json.new");
    fs::create_symlink(elsewhere / "precious", folder / "window.json.part");
    fs::create_symlink(elsewhere / "precious", folder / "cache.atlas");
    EXPECT_TRUE(writePrivateFile(folder / "window.json", "{\"x\": 1}\n", why)) << why;
    EXPECT_TRUE(writePrivateFile(folder / "cache.atlas", "atlas", why)) << why;
    ::umask(old);

    EXPECT_EQ(contents(elsewhere / "precious"), "keep me");
    EXPECT_EQ(contents(folder / "window.json"), "{\"x\": 1}\n");
    EXPECT_FALSE(fs::is_symlink(folder / "cache.atlas"));  // the link itself was replaced
    EXPECT_EQ(contents(folder / "cache.atlas"), "atlas");
    EXPECT_EQ(modeOf(folder / "window.json"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(modeOf(folder), fs::perms::owner_all);
    EXPECT_EQ(modeOf(folder.parent_path()), fs::perms::owner_all);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"cache.atlas", "window.json", "window.json.new", "window.json.part"}));

    // Something that is not a folder where one is needed is named.
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(makePrivateFolders(dir / "file" / "sub", why));
    EXPECT_NE(why.find("is a file, where a folder is needed"), std::string::npos) << why;
    // A folder at the target stays a folder, and nothing is left beside it.
    fs::create_directory(folder / "taken");
    EXPECT_FALSE(writePrivateFile(folder / "taken", "x", why));
    EXPECT_NE(why.find("can't put"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_EQ(namesIn(folder).size(), 5u);
}

// A partial file that could not be written whole was left behind and took the last free space.
TEST(PrivateFiles, OnAFullDiskAWriteFailsLeavesNothingAndTheOldFileIsKept) {
    test::SmallFilesystem disk;
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    std::string why;
    ASSERT_TRUE(writePrivateFile(disk / "window.json", "old", why)) << why;
    disk.fill();
    EXPECT_FALSE(writePrivateFile(disk / "window.json", std::string(64 * 1024, 'n'), why));
    EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
    EXPECT_EQ(contents(disk / "window.json"), "old");
    EXPECT_EQ(namesIn(disk.path()), (std::vector<std::string>{"filler", "window.json"}));

    // With room for the bytes but not for the reserve a cache must leave, nothing is written.
    disk.free();
    EXPECT_FALSE(writePrivateFile(disk / "cache", "small", why, 1ull << 30));
    EXPECT_NE(why.find("bytes free, too little to keep 5 bytes there"), std::string::npos) << why;
    EXPECT_EQ(namesIn(disk.path()), (std::vector<std::string>{"window.json"}));
}

}  // namespace
}  // namespace mb
