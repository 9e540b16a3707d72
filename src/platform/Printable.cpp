/*
 * Turns raw text into something fit for a message. The three public functions share one escaping
 * loop and differ in its mode and in how much of the text they let through.
 */
#include "platform/Printable.h"

namespace mb {
namespace {

enum class Mode { Plain, Quoted, ControlsOnly };

std::string escape(std::string_view text, std::size_t maxBytes, Mode mode) {
    std::string s;
    // The limit counts bytes of the input, so the escaped result can be longer than maxBytes.
    std::size_t shown = text.size() > maxBytes ? maxBytes : text.size();
    // Cut on a character boundary, not inside a UTF-8 sequence.
    while (shown < text.size() && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    for (std::size_t i = 0; i < shown; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\n': s += "\\n"; continue;
            case '\t': s += "\\t"; continue;
            case '\r': s += "\\r"; continue;
            // ControlsOnly gets text that may be escaped already; doubling its backslashes would
            // turn a finished \n into \\n.
            case '\\': s += mode == Mode::ControlsOnly ? "\\" : "\\\\"; continue;
            case '"':
                s += mode == Mode::Quoted ? "\\\"" : "\"";
                continue;
            default: break;
        }
        // Other control bytes become two hex digits: 0x1b is written as \x1b.
        if (c < 0x20 || c == 0x7f) {
            const char* hex = "0123456789abcdef";
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        } else {
            s += static_cast<char>(c);
        }
    }
    // The size given is that of the whole input, not of the excerpt.
    if (shown < text.size()) s += "... (" + std::to_string(text.size()) + " bytes)";
    return s;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) { return escape(text, maxBytes, Mode::Plain); }

std::string quotedText(std::string_view text, std::size_t maxBytes) {
    return "\"" + escape(text, maxBytes, Mode::Quoted) + "\"";
}

std::string escapeControls(std::string_view text) { return escape(text, text.size(), Mode::ControlsOnly); }

}  // namespace mb
