// The one reader of the files the game reads, on what may be planted where a file should be: a
// FIFO, a link to an endless device, a folder, a file past the limit.
#include "platform/FileText.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "../prefs/TempFolder.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

TEST(FileText, WhatIsNotAFileWithinTheLimitIsRefusedWithoutWaitingOrGrowing) {
    test::TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // opening it to read would wait for a writer
    fs::create_symlink("/dev/zero", dir / "zero");          // reading it would never end
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "nothing", dir / "dangling");
    {
        std::ofstream(dir / "big") << std::string(1001, 'x');
        std::ofstream sparse(dir / "sparse");  // 4 GB that take no room
    }
    fs::resize_file(dir / "sparse", 4ull << 30);
    std::ofstream(dir / "fits") << std::string(1000, 'y');
    struct Case {
        const char* name;
        const char* why;  // empty: read
    };
    const Case cases[] = {
        {"fifo", "is a FIFO (named pipe), not a file"},
        {"zero", "is a device, not a file"},
        {"folder", "is a folder, not a file"},
        {"dangling", "does not exist"},
        {"missing", "does not exist"},
        {"big", "is 1001 bytes, more than the limit of 1000"},
        {"sparse", "is 4294967296 bytes, more than the limit of 1000"},
        {"fits", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "before", why;
        bool read = readFileText(dir / c.name, 1000, text, why);
        EXPECT_EQ(read, *c.why == '\0');
        if (read) {
            EXPECT_EQ(text, std::string(1000, 'y'));
        } else {
            EXPECT_EQ(why, c.why);
            EXPECT_EQ(text, "before");
        }
    }
}

}  // namespace
}  // namespace mb
