// The baked font atlas in the cache folder: written on the first load, taken on the next, and never
// taken when it belongs to another font file or has been cut short or damaged (then baked again and
// replaced).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../prefs/SmallFilesystem.h"
#include "../prefs/TempFolder.h"
#include "engine/ui/Font.h"

namespace mb {
namespace {

namespace fs = std::filesystem;
using test::namesIn;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class FontCache : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::ifstream(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        folder = fs::temp_directory_path() / ("mb_font_cache_" + std::to_string(getpid()));
        fs::remove_all(folder);
        std::string error;
        ASSERT_TRUE(baked.load(kDejaVu, error)) << error;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path file() const { return folder / "font-DejaVuSans.atlas"; }

    // Loads through the cache; the font must be the same as the one baked without it.
    bool loadCached(Font& f) {
        std::string error;
        EXPECT_TRUE(f.load(kDejaVu, folder, error)) << error;
        EXPECT_EQ(f.atlas(), baked.atlas());
        for (std::uint32_t cp : {std::uint32_t('A'), std::uint32_t('g'), std::uint32_t(0xE9), std::uint32_t(0x20AC)})
            EXPECT_EQ(f.advance(cp, 20.0f), baked.advance(cp, 20.0f)) << cp;
        EXPECT_EQ(f.lineHeight(20.0f), baked.lineHeight(20.0f));
        EXPECT_EQ(f.ascent(20.0f), baked.ascent(20.0f));
        EXPECT_EQ(f.whiteU(), baked.whiteU());
        return f.fromCache();
    }

    fs::path folder;
    Font baked;
};

TEST_F(FontCache, IsWrittenOnceAndTakenAfterwards) {
    Font first, second;
    EXPECT_FALSE(loadCached(first));
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(loadCached(second));
}

TEST_F(FontCache, ABadFileIsBakedAgainAndReplaced) {
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> spoil;
    };
    const Case cases[] = {
        {"a byte of the atlas flipped", [](std::vector<char>& b) { b[b.size() - 1000] ^= 0x40; }},
        {"a byte of the metrics flipped", [](std::vector<char>& b) { b[40] ^= 0x01; }},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"only the header", [](std::vector<char>& b) { b.resize(32); }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"of another font file (another key)", [](std::vector<char>& b) { b[9] ^= 0x10; }},
        {"of another format", [](std::vector<char>& b) { b[6] = '0'; }},
        {"a length that lies", [](std::vector<char>& b) { b.push_back(0); }},
        {"not a cache file at all", [](std::vector<char>& b) { b.assign(5000, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        Font writer;
        loadCached(writer);
        std::vector<char> bytes = readAll(file());
        c.spoil(bytes);
        writeAll(file(), bytes);
        Font spoiled, again;
        EXPECT_FALSE(loadCached(spoiled));
        EXPECT_TRUE(loadCached(again));  // the file was replaced by a good one
    }
}

TEST_F(FontCache, AFolderThatCannotBeWrittenOnlyMeansBakingEachTime) {
    fs::create_directories(folder);
    std::ofstream(folder / "blocker") << "a file, not a folder";
    const fs::path unusable = folder / "blocker";
    Font f;
    std::string error;
    ASSERT_TRUE(f.load(kDejaVu, unusable, error)) << error;
    EXPECT_FALSE(f.fromCache());
    EXPECT_EQ(f.atlas(), baked.atlas());
}

// A folder in the cache file's place stopped the game ("basic_filebuf::underflow"); a FIFO hung
// it; a link to /dev/zero grew it past 2.5 GB.
TEST_F(FontCache, WhateverIsInTheCachesPlaceTheFontIsBakedAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* note;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a folder, not a file"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO (named pipe)"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
        {"a file far too large", [](const fs::path& p) {
             std::ofstream{p}.close();
             fs::resize_file(p, 3ull << 30);
         },
         "bytes, more than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.plant(file());
        Font f;
        EXPECT_FALSE(loadCached(f));
        EXPECT_NE(f.cacheNote().find(c.note), std::string::npos) << f.cacheNote();
    }
    EXPECT_TRUE(fs::exists(folder / "font-DejaVuSans.atlas"));
    fs::remove_all(folder);
}

// The atlas's .part file was opened with O_TRUNC through a planted link.
TEST_F(FontCache, ALinkPlantedWhereTheNewFileIsMadeIsNotWrittenThrough) {
    test::TempFolder elsewhere;
    std::ofstream(elsewhere / "precious") << "keep me";
    fs::create_directories(folder);
    fs::create_symlink(elsewhere / "precious", folder / "font-DejaVuSans.atlas.part");
    Font f;
    EXPECT_FALSE(loadCached(f));
    EXPECT_EQ(f.cacheNote(), "");
    std::ifstream kept(elsewhere / "precious");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    Font again;
    EXPECT_TRUE(loadCached(again));
}

// On a full disk the partial atlas was kept and took the last free space from saved progress.
TEST_F(FontCache, OnAShortDiskNoCacheIsWrittenAndNothingIsLeftBehind) {
    test::SmallFilesystem disk("4m");
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    folder = disk / "cache";
    Font roomy;
    EXPECT_FALSE(loadCached(roomy));  // 4 MB free: the atlas would fit, but leave too little
    EXPECT_NE(roomy.cacheNote().find("too little to keep"), std::string::npos) << roomy.cacheNote();
    EXPECT_TRUE(namesIn(folder).empty());
    disk.fill();
    Font full;
    EXPECT_FALSE(loadCached(full));
    EXPECT_TRUE(namesIn(folder).empty());
}

}  // namespace
}  // namespace mb
