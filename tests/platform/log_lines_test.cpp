// Texts from the player's files in the log: every line stays one line, and long values are
// echoed as excerpts. Outside addresses past the length browsers take are refused with a line.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"

namespace mb {
namespace {

TEST(LogLines, ControlCharactersInALineAreEscapedForTheSinkAndTheKeptLines) {
    Log log;
    std::vector<std::string> sunk;
    log.setSink([&](Log::Level, const std::string& text) { sunk.push_back(text); });
    log.warning("settings: \"a\n 2026-12-23 17:53:11 error: forged\" \x1b[2J\r");
    ASSERT_EQ(sunk.size(), 1u);
    EXPECT_EQ(sunk[0], "settings: \"a\\n 2026-12-23 17:53:11 error: forged\" \\x1b[2J\\r");
    EXPECT_EQ(log.lines().back().text, sunk[0]);
    log.info("plain");
    EXPECT_EQ(sunk.back(), "plain");
}

// A newline in a settings address was written raw into the log, a 10 MB address was logged whole
// at each press, and one of 200 KB failed to open without a word.
TEST(LogLines, AnAddressIsOpenedOnlyUpToItsLimitAndEchoedAsAnExcerpt) {
    Log log;
    Application app(log);
    const std::string host = "https://example.org/";
    struct Case {
        std::string address;
        bool opened;
        const char* said;
    };
    const Case cases[] = {
        {host + std::string(Application::kMaxAddressBytes - host.size(), 'a'), true, "open https://example.org/aaa"},
        {host + std::string(Application::kMaxAddressBytes - host.size() + 1, 'a'), false,
         "not opened: the address \"https://example.org/aaa"},
        {host + std::string(200 * 1024, 'b'), false, "(204820 bytes)\" is longer than 2048 bytes"},
        {host + std::string(10 * 1024 * 1024, 'c'), false, "(10485780 bytes)\" is longer than 2048 bytes"},
        {host + "\n2026-12-23 17:53:11 error: forged", false, "https://example.org/\\n2026-12-23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 60));
        log.clear();
        EXPECT_EQ(app.openAddress(c.address), c.opened);
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines().back().text;
        EXPECT_NE(line.find(c.said), std::string::npos) << line.substr(0, 300);
        EXPECT_LT(line.size(), 200u) << line.substr(0, 300);
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_EQ(app.openedAddresses().size(), 1u);
}

}  // namespace
}  // namespace mb
