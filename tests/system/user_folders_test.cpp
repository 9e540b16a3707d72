// The per-user folders: the XDG variable when it is an absolute path, else the one under HOME.
#include "engine/system/UserFolders.h"

#include <gtest/gtest.h>

#include <map>

namespace mb {
namespace {

// Each row gives a folder kind, a complete environment and the expected path, where nullopt means
// that no folder can be named.
TEST(UserFolders, FollowTheXdgRules) {
    struct Row {
        UserFolder kind;
        std::map<std::string, std::string> env;
        std::optional<std::string> expected;
    };
    // The rows go from a usable XDG variable to HOME alone, then to variables that must be
    // ignored: a relative path, an empty one, and one that belongs to another kind. The last two
    // have no usable HOME either.
    const Row rows[] = {
        {UserFolder::Data, {{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", "/home/ann"}}, "/xdg/data/morphbot"},
        {UserFolder::State, {{"XDG_STATE_HOME", "/xdg/state"}, {"HOME", "/home/ann"}}, "/xdg/state/morphbot"},
        {UserFolder::Config, {{"XDG_CONFIG_HOME", "/xdg/config"}, {"HOME", "/home/ann"}}, "/xdg/config/morphbot"},
        {UserFolder::Data, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/morphbot"},
        {UserFolder::State, {{"HOME", "/home/ann"}}, "/home/ann/.local/state/morphbot"},
        {UserFolder::Config, {{"HOME", "/home/ann"}}, "/home/ann/.config/morphbot"},
        {UserFolder::State, {{"XDG_STATE_HOME", "state"}, {"HOME", "/home/ann"}}, "/home/ann/.local/state/morphbot"},
        {UserFolder::Config, {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.config/morphbot"},
        {UserFolder::State, {{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", "/home/ann"}}, "/home/ann/.local/state/morphbot"},
        {UserFolder::State, {}, std::nullopt},
        {UserFolder::Config, {{"HOME", ""}}, std::nullopt},
    };
    for (const Row& row : rows) {
        // The lookup reads the row instead of the real environment, so the machine's own settings
        // don't matter. It keeps an unset variable (nullopt) apart from one set to an empty
        // string.
        const EnvLookup env = [&row](const std::string& name) -> std::optional<std::string> {
            auto it = row.env.find(name);
            if (it == row.env.end()) return std::nullopt;
            return it->second;
        };
        auto folder = userFolder(row.kind, env);
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, row.expected)
            << static_cast<int>(row.kind) << " " << (row.env.empty() ? "" : row.env.begin()->first);
    }
}

}  // namespace
}  // namespace mb
