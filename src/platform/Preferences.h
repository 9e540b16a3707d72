#pragma once
// The stored preferences: the game's only persistent data, ints and floats by key.
//
// Every write is visible to every later read at once. An int never written reads as 0; a float
// never written reads as the default the caller gives. Keys are compared exactly, case included.
// The game never deletes keys and never asks for a flush: a backend that keeps data on disk makes
// each write durable before it returns.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mb {

class Preferences {
public:
    enum class Kind { Int, Float };

    // One stored pair, for tools that list the store.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        std::int32_t intValue = 0;
        float floatValue = 0.0f;
        bool operator==(const Entry&) const = default;
    };

    virtual ~Preferences() = default;

    virtual std::int32_t getInt(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual float getFloat(const std::string& key, float defaultValue) const = 0;
    virtual void setFloat(const std::string& key, float value) = 0;

    // Tools only (the `prefs` command, scenarios); the game's components never call these.
    virtual std::optional<Entry> find(const std::string& key) const = 0;
    virtual std::vector<Entry> entries() const = 0;  // sorted by key
    virtual void clear() = 0;

    // Why some change held in memory has not reached the disk (a full disk, an I/O error); empty
    // when every change so far is durable. A store that keeps nothing on disk never fails.
    virtual std::string unsavedReason() const { return {}; }
};

// A store that lives in memory only: tests, scenarios and --headless runs without a file.
class MemoryPreferences final : public Preferences {
public:
    std::int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    float getFloat(const std::string& key, float defaultValue) const override;
    void setFloat(const std::string& key, float value) override;
    std::optional<Entry> find(const std::string& key) const override;
    std::vector<Entry> entries() const override;
    void clear() override;

private:
    std::vector<Entry> entries_;  // kept sorted by key
};

}  // namespace mb
