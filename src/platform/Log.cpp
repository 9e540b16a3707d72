#include "platform/Log.h"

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
    lines_.push_back(Line{level, text});
    if (lines_.size() > kKeptLines) lines_.pop_front();
    if (sink_) sink_(level, text);
}

bool Log::contains(const std::string& fragment) const {
    for (const Line& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace mb
