/*
 * Finds the known name closest to a mistyped one and phrases it as a hint. The search gives each
 * candidate a smaller allowed distance than the best so far, and the distance function gives up as
 * soon as that can't be met. Both add to one work counter, which ends hints once the budget is
 * spent.
 */
#include "data/NameHint.h"

#include <algorithm>
#include <cctype>

#include "platform/Printable.h"

namespace mb {

std::size_t boundedEditDistance(std::string_view a, std::string_view b, std::size_t limit, std::size_t& work) {
    const std::size_t n = a.size(), m = b.size(), over = limit + 1;
    // Each edit changes the length by one at most, so a larger gap can't be closed within the
    // limit.
    if ((n > m ? n - m : m - n) > limit) return over;
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // Three rows (the swap looks two rows back); only the band |i - j| <= limit is computed, the
    // cells around it read as `over`.
    thread_local std::vector<std::size_t> cells;  // kept between calls: most names are short
    cells.assign(3 * (m + 1), over);
    auto row = [&](std::size_t i) { return cells.data() + (i % 3) * (m + 1); };
    for (std::size_t j = 0; j <= std::min(m, limit); ++j) row(0)[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        std::size_t* cur = row(i);
        // Rows are reused modulo 3, so i + 2 lands on row i - 1 and i + 1 on row i - 2.
        const std::size_t* prev = row(i + 2);
        const std::size_t* prev2 = row(i + 1);
        std::size_t lo = i > limit ? i - limit : 0, hi = std::min(m, i + limit);
        // This cell may still hold a value from three rows ago, and the first cell of the band
        // reads it as its left neighbour.
        if (lo > 0) cur[lo - 1] = over;
        std::size_t best = over;
        for (std::size_t j = lo; j <= hi; ++j) {
            std::size_t d;
            if (j == 0) {
                d = i;
            } else {
                d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
                if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                    d = std::min(d, prev2[j - 2] + 1);
            }
            cur[j] = std::min(d, over);
            best = std::min(best, cur[j]);
        }
        work += hi - lo + 1;
        // Later rows only add edits to earlier ones, so a row wholly over the limit settles the
        // answer.
        if (best > limit) return over;
    }
    return row(n)[m];
}

std::string NameHint::didYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    // Up to 2 characters allow a difference in case only, 3 or 4 allow one edit, longer names two.
    const std::size_t limit = name.size() <= 2 ? 0 : (name.size() < 5 ? 1 : 2);
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    for (const std::string& c : candidates) {
        // A spent budget drops the hint even if a match was already found.
        if (work_ >= budget_) return {};
        ++work_;
        std::size_t gap = c.size() > name.size() ? c.size() - name.size() : name.size() - c.size();
        if (gap > limit) continue;
        // A later candidate must be closer than the best so far.
        if (best && bestDistance == 0) break;
        // The break above rules out a best distance of 0, so this subtraction can't wrap.
        std::size_t cut = best ? bestDistance - 1 : limit;
        std::size_t d = boundedEditDistance(name, c, cut, work_);
        if (d <= cut) {
            best = &c;
            bestDistance = d;
        }
    }
    return best ? " (did you mean " + quotedText(*best) + "?)" : "";
}

}  // namespace mb
