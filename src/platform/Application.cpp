/*
 * Checks an address by length and then by form, and only then records it and passes it to the
 * desktop.
 */
#include "platform/Application.h"

#include "platform/Log.h"
#include "platform/Printable.h"

namespace mb {

bool Application::isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
    std::string rest;
    if (startsWith("https://")) {
        rest = url.substr(8);
    } else if (startsWith("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest[0] == '/') return false;  // needs a host
    // Unsigned, so that bytes from 0x80 up do not turn negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;      // no spaces or control characters
    return true;
}

bool Application::openAddress(const std::string& url) {
    if (url.size() > kMaxAddressBytes) {
        log_.warning("not opened: the address " + quotedText(url) + " is longer than " +
                     std::to_string(kMaxAddressBytes) + " bytes");
        return false;
    }
    if (!isWebAddress(url)) {
        log_.warning("not opened: " + quotedText(url) + " is not an http(s) address");
        return false;
    }
    // Recorded before the desktop is asked, so the list also holds addresses it failed to open.
    // With no desktop set, the call returns true.
    opened_.push_back(url);
    log_.info("open " + printable(url));
    return !desktop_ || desktop_->openAddress(url);
}

}  // namespace mb
