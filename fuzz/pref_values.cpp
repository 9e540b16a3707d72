// The stored preference values. Input of the form "C" + words separated by NUL: the words after
// "prefs" of the `prefs` command, run on a store in memory. Any other input: a list of
// operations (set an int, set a float, clear) with keys and values taken from the bytes, applied
// to the SQLite store and to a store in memory; the SQLite store, and the file read back without
// changing it, must hold exactly what the one in memory holds.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsCommand.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

using mb::Preferences;

bool same(const std::vector<Preferences::Entry>& a, const std::vector<Preferences::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].kind != b[i].kind) return false;
        if (a[i].kind == Preferences::Kind::Int && a[i].intValue != b[i].intValue) return false;
        float x = a[i].floatValue, y = b[i].floatValue;
        if (a[i].kind == Preferences::Kind::Float && !(x == y || (std::isnan(x) && std::isnan(y)))) return false;
    }
    return true;
}

std::filesystem::path storeFile() {
    std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return dir / ("morphbot-fuzz-prefs-" + std::to_string(getpid()) + ".db");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 'C') {
        std::vector<std::string> args(1);
        for (std::size_t i = 1; i < size; ++i) {
            if (data[i] == 0) args.emplace_back();
            else args.back() += static_cast<char>(data[i]);
        }
        mb::MemoryPreferences store;
        store.setInt("Cash", 1500);
        std::ostringstream out, err;
        int status = mb::runPrefsCommand(args, store, out, err);
        if (status < 0 || status > 2) __builtin_trap();
        return 0;
    }

    static const std::filesystem::path file = storeFile();
    static std::unique_ptr<Preferences> store = mb::SqlitePreferences::open(file, {});
    if (!dynamic_cast<mb::SqlitePreferences*>(store.get())) __builtin_trap();
    store->clear();
    mb::MemoryPreferences model;
    std::size_t i = 0;
    auto take = [&](std::size_t n) {
        std::string s(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
        i += s.size();
        return s;
    };
    while (i < size) {
        std::uint8_t op = data[i++];
        std::string key = take(op >> 3);  // up to 31 bytes of key
        std::string raw = take(4);
        std::uint32_t bits = 0;
        std::memcpy(&bits, raw.data(), raw.size());
        switch (op & 3) {
            case 0:
                store->setInt(key, static_cast<std::int32_t>(bits));
                model.setInt(key, static_cast<std::int32_t>(bits));
                break;
            case 1: {
                float f;
                std::memcpy(&f, &bits, sizeof f);
                store->setFloat(key, f);
                model.setFloat(key, f);
                break;
            }
            case 2:
                if ((op & 4) == 0) break;  // clears are rare
                store->clear();
                model.clear();
                break;
            default: break;
        }
    }
    if (!store->unsavedReason().empty()) __builtin_trap();
    if (!same(store->entries(), model.entries())) __builtin_trap();
    std::string error;
    auto onDisk = mb::SqlitePreferences::read(file, error);
    if (!onDisk || !same(onDisk->entries(), model.entries())) __builtin_trap();
    return 0;
}
