#pragma once
// Text from files and stores shown in a message: control characters escaped (\n, \t, \x01), so
// that nothing read can move the terminal's cursor or hide a part of the message, and long texts
// cut to an excerpt that says how long they were.

#include <cstddef>
#include <string>
#include <string_view>

namespace mb {

// `text` with every byte below 0x20 and 0x7f escaped, and backslashes doubled so that the escape
// can't be forged; texts longer than `maxBytes` are cut there and end in "... (N bytes)".
std::string printable(std::string_view text, std::size_t maxBytes = 80);

// The same in double quotes, with quotes inside escaped: "a\"b".
std::string quotedText(std::string_view text, std::size_t maxBytes = 80);

// Only the control characters escaped, nothing cut: for a message already made of printable parts
// that may still hold a raw text somewhere.
std::string escapeControls(std::string_view text);

}  // namespace mb
