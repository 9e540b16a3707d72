#include "platform/Preferences.h"

#include <algorithm>

namespace mb {

namespace {

// The first entry whose key is not less than `key`: the entry itself when it is stored, else the
// place where it belongs.
template <typename Entries>
auto lowerBound(Entries& entries, const std::string& key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Preferences::Entry& e, const std::string& k) { return e.key < k; });
}

// Stores `entry`, replacing the value and kind of an entry with the same key.
void put(std::vector<Preferences::Entry>& entries, Preferences::Entry entry) {
    const auto it = lowerBound(entries, entry.key);
    if (it != entries.end() && it->key == entry.key) {
        *it = std::move(entry);
    } else {
        entries.insert(it, std::move(entry));
    }
}

}  // namespace

std::int32_t MemoryPreferences::getInt(const std::string& key) const {
    const auto it = lowerBound(entries_, key);
    if (it == entries_.end() || it->key != key || it->kind != Kind::Int) return 0;
    return it->intValue;
}

float MemoryPreferences::getFloat(const std::string& key, float defaultValue) const {
    const auto it = lowerBound(entries_, key);
    if (it == entries_.end() || it->key != key || it->kind != Kind::Float) return defaultValue;
    return it->floatValue;
}

void MemoryPreferences::setInt(const std::string& key, std::int32_t value) {
    put(entries_, Entry{key, Kind::Int, value, 0.0f});
}

void MemoryPreferences::setFloat(const std::string& key, float value) {
    put(entries_, Entry{key, Kind::Float, 0, value});
}

std::optional<Preferences::Entry> MemoryPreferences::find(const std::string& key) const {
    const auto it = lowerBound(entries_, key);
    if (it == entries_.end() || it->key != key) return std::nullopt;
    return *it;
}

std::vector<Preferences::Entry> MemoryPreferences::entries() const { return entries_; }

void MemoryPreferences::clear() { entries_.clear(); }

}  // namespace mb
