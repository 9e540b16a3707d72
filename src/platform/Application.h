#pragma once
// Quitting and opening outside addresses.
//
// Only http and https addresses of at most kMaxAddressBytes are opened, and never through a shell;
// anything else is refused with a log line. The desktop behind it (if any) does the opening.

#include <string>
#include <vector>

namespace mb {

class Log;

class Desktop {
public:
    virtual ~Desktop() = default;
    // False when no browser took the address.
    virtual bool openAddress(const std::string& url) = 0;
};

class Application {
public:
    explicit Application(Log& log) : log_(log) {}

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuit() { quitRequested_ = false; }

    // Longer addresses are refused (browsers and servers take about this much at most).
    static constexpr std::size_t kMaxAddressBytes = 2048;

    // Returns false (and logs) when the address is not an http(s) address or is too long, or when
    // the desktop could not open it.
    bool openAddress(const std::string& url);
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    static bool isWebAddress(const std::string& url);

    void setDesktop(Desktop* d) { desktop_ = d; }

private:
    Log& log_;
    Desktop* desktop_ = nullptr;
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
};

}  // namespace mb
