#pragma once
// " (did you mean "x"?)" for a name that was not found: the closest known name, when it is a
// typo or two away.
//
// The work is bounded, whatever the document: only names of a similar length are compared, each
// with an edit distance that looks at a band around the diagonal and stops at the cut-off, and
// one check spends at most a fixed amount of work on hints in all (a document with thousands of
// broken links gets hints on the first ones, and its messages without one after that).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

class NameHint {
public:
    // Characters compared and names looked at, for every hint of one check.
    static constexpr std::size_t kDefaultBudget = 5'000'000;

    explicit NameHint(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    // " (did you mean "x"?)", or empty when no candidate is close enough or the budget is spent.
    std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates);

    // The work done so far, in the units of the budget.
    std::size_t work() const { return work_; }

private:
    std::size_t budget_;
    std::size_t work_ = 0;
};

// Edits (insert, delete, replace, swap two neighbours) from a to b, ignoring case, when they are at
// most `limit`; else limit + 1. Adds the characters compared to `work`.
std::size_t boundedEditDistance(std::string_view a, std::string_view b, std::size_t limit, std::size_t& work);

}  // namespace mb
