#pragma once
// The developer log. Lines carry no behaviour; they go to a sink (stderr in the game) and the
// last ones are kept for tests and the developer overlay. Every line is one line: control
// characters in it (a newline, an escape sequence) are written escaped, as \n or \x1b.

#include <deque>
#include <functional>
#include <string>

namespace mb {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };
    using Sink = std::function<void(Level, const std::string&)>;

    void info(const std::string& text) { write(Level::Info, text); }
    void warning(const std::string& text) { write(Level::Warning, text); }
    void error(const std::string& text) { write(Level::Error, text); }
    void write(Level level, const std::string& text);

    void setSink(Sink sink) { sink_ = std::move(sink); }
    const Sink& sink() const { return sink_; }
    const std::deque<Line>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    std::size_t errorCount() const { return errors_; }
    void clear() { lines_.clear(); errors_ = 0; }

    static constexpr std::size_t kKeptLines = 2000;

private:
    Sink sink_;
    std::deque<Line> lines_;
    std::size_t errors_ = 0;
};

const char* toString(Log::Level level);

}  // namespace mb
