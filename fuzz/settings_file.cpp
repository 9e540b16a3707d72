// The settings file: any bytes as assets/settings.json or the player's own. Whatever the text, a
// file is read or refused with a line; unknown keys are told in one line; every line is one line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/prefs/SettingsFile.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static mb::World world;
    mb::GameSettings settings(world);
    mb::Log log;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool read = mb::readSettingsText(text, "fuzz.json", settings, log);
    if (!read && log.lines().size() != 1) __builtin_trap();  // a refusal says why, once
    // At most one line per known key (a value that is not a text) and one for all unknown keys.
    if (log.lines().size() > 5) __builtin_trap();
    for (const mb::Log::Line& line : log.lines())
        if (line.text.find('\n') != std::string::npos || line.text.size() > 4096) __builtin_trap();
    (void)mb::adsAllowed(settings);
    return 0;
}
