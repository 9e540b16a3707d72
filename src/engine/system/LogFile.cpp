#include "engine/system/LogFile.h"

#include <ctime>
#include <system_error>

namespace mb {

namespace fs = std::filesystem;

namespace {

fs::path numbered(const fs::path& folder, int n) {
    return folder / (n == 0 ? std::string("morphbot.log") : "morphbot." + std::to_string(n) + ".log");
}

}  // namespace

bool LogFile::open(const fs::path& folder, std::string& error, int keep) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "can't make the log folder \"" + folder.string() + "\": " + ec.message();
        return false;
    }
    if (keep < 1) keep = 1;
    fs::remove(numbered(folder, keep - 1), ec);
    for (int n = keep - 2; n >= 0; --n) {
        if (fs::exists(numbered(folder, n), ec)) fs::rename(numbered(folder, n), numbered(folder, n + 1), ec);
    }
    path_ = numbered(folder, 0);
    out_.open(path_, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "can't write the log file \"" + path_.string() + "\"";
        return false;
    }
    return true;
}

void LogFile::write(Log::Level level, const std::string& text) {
    if (!out_) return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    out_ << stamp << ' ' << toString(level) << ": " << text << '\n';
    out_.flush();
}

}  // namespace mb
