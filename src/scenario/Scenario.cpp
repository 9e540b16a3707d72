/*
 * Turns scenario text into steps and problems without running anything. parseScenario cuts the
 * text at line feeds, splitScenarioLine breaks each line into words, and parseScenarioStep turns
 * the words into a step. A line that fails at either stage becomes a problem under its line number
 * and reading goes on, so one pass gathers the errors of the whole file.
 */
#include "scenario/Scenario.h"

namespace mb {
namespace {

// Counting '\r' as blank lets files with CRLF line ends read the same as those with LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Puts quotes and escapes back, so splitting the result again gives equal words; runs of blanks
// between words shrink to one space.
std::string joinWords(const std::vector<ScenarioWord>& words) {
    std::string s;
    for (const ScenarioWord& w : words) {
        if (!s.empty()) s += ' ';
        if (!w.quoted) {
            s += w.text;
            continue;
        }
        s += '"';
        for (char c : w.text) {
            if (c == '"' || c == '\\') s += '\\';
            s += c;
        }
        s += '"';
    }
    return s;
}

}  // namespace

bool splitScenarioLine(std::string_view line, std::vector<ScenarioWord>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        // Inside a bare word '#' is an ordinary character: a#b stays one word.
        if (line[i] == '#') break;  // a comment starts a word and runs to the end of the line
        ScenarioWord w;
        if (line[i] == '"') {
            std::size_t open = i++;
            w.quoted = true;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        // i is already past the backslash, so as a zero-based index it equals the
                        // backslash's column counted from 1.
                        error = "column " + std::to_string(i) + ": unknown escape in quotes; write \\\" or \\\\";
                        return false;
                    }
                    c = line[i++];
                }
                w.text += c;
            }
            if (!closed) {
                error = "the quote opened at column " + std::to_string(open + 1) + " is not closed";
                return false;
            }
            if (i < line.size() && !isBlank(line[i])) {
                error = "column " + std::to_string(i + 1) + ": a quoted word must be followed by a blank";
                return false;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"') {
                    error = "column " + std::to_string(i + 1) + ": a quote inside a word; quote the whole word";
                    return false;
                }
                w.text += line[i++];
            }
        }
        // An empty pair of quotes still gives a word, with empty text and quoted set.
        words.push_back(std::move(w));
    }
    return true;
}

Scenario parseScenario(std::string_view text, std::string file) {
    Scenario s;
    s.file = std::move(file);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before any line is skipped, so blank and comment lines keep the numbers in step
        // with the file.
        ++lineNo;
        if (end == text.size() && line.empty()) break;

        std::vector<ScenarioWord> words;
        std::string error;
        if (!splitScenarioLine(line, words, error)) {
            s.problems.push_back({lineNo, error});
            continue;
        }
        if (words.empty()) continue;
        ScenarioStep step;
        step.line = lineNo;
        step.text = joinWords(words);
        if (!parseScenarioStep(words, step, error)) {
            s.problems.push_back({lineNo, error});
            continue;
        }
        s.steps.push_back(std::move(step));
    }
    return s;
}

}  // namespace mb
