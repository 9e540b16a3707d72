#pragma once
// Opens outside addresses with the desktop's browser through SDL (xdg-open started directly, no
// shell in between). Application::openAddress has already refused anything but http(s); a failure
// here is logged, never retried another way.

#include "platform/Application.h"

namespace mb {

class Log;

class SdlDesktop final : public Desktop {
public:
    explicit SdlDesktop(Log& log) : log_(log) {}
    bool openAddress(const std::string& url) override;

private:
    Log& log_;
};

}  // namespace mb
