#include "platform/Log.h"

#include <algorithm>

#include "platform/Printable.h"

namespace mb {

const char* toString(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "?";
}

void Log::write(Level level, const std::string& text) {
    if (level == Level::Error) ++errors_;
    // A text taken from a file (an address, a key) must not start a line of its own choosing.
    const bool raw = std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    lines_.push_back(Line{level, raw ? escapeControls(text) : text});
    if (lines_.size() > kKeptLines) lines_.pop_front();
    if (sink_) sink_(level, lines_.back().text);
}

bool Log::contains(const std::string& fragment) const {
    for (const Line& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace mb
