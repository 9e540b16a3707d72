/*
 * Compares a scroll area's content with its window and switches two markers, one for each end of
 * the list. Both the per-frame check and the paging work on the same Extent, which turns
 * horizontal and vertical lists into one measure: offset 0 at the start and negative further on.
 */
#include "menus/ScrollHint.h"

#include <algorithm>

#include "platform/World.h"

namespace mb {
namespace {

constexpr float kSlack = 1.0f;     // reference pixels that don't count as more to see
constexpr float kPageShare = 0.8f;  // of a window, per page

void setShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
}

}  // namespace

bool ScrollHint::extent(Extent& out) const {
    const ScrollArea* a = area.get();
    if (!a) return false;
    const GameObject* content = a->content.get();
    const UiRect* view = a->gameObject().getComponent<UiRect>();
    const UiRect* inner = content ? content->getComponent<UiRect>() : nullptr;
    if (!view || !inner) return false;
    // The content moves by its rectangle's position (dragging) plus its transform (tweens).
    if (a->horizontal) {
        out.offset = inner->anchoredPosition.x + content->transform().localPosition().x;
        out.content = inner->sizeDelta.x;
        out.window = view->sizeDelta.x;
    } else {
        // Vertical lists move up to show what lies below.
        out.offset = -(inner->anchoredPosition.y + content->transform().localPosition().y);
        out.content = inner->sizeDelta.y;
        out.window = view->sizeDelta.y;
    }
    return true;
}

void ScrollHint::update() {
    Extent e;
    if (!extent(e)) return;
    // With content 1000, window 400 and offset -100, both markers show: -100 is below -1, and the
    // content's end at 900 lies beyond 401.
    setShown(before, e.offset < -kSlack);
    setShown(after, e.offset + e.content > e.window + kSlack);
}

void ScrollHint::page(std::int32_t direction) {
    Extent e;
    ScrollArea* a = area.get();
    if (!a || !extent(e) || direction == 0) return;
    // The furthest offset that still fills the window, or 0 when the content is shorter. In the
    // same example it is -600: paging on from -100 goes to -420, and the next page would reach
    // -740 but stops at -600.
    const float lowest = std::min(0.0f, e.window - e.content);
    const float wanted = std::clamp(e.offset - static_cast<float>(direction > 0 ? 1 : -1) * e.window * kPageShare,
                                    lowest, 0.0f);
    UiRect* inner = a->content->getComponent<UiRect>();
    // Adds the difference instead of assigning the target, because offset also contains the
    // transform's share. The vertical case subtracts, as extent negated y.
    if (a->horizontal) inner->anchoredPosition.x += wanted - e.offset;
    else inner->anchoredPosition.y -= wanted - e.offset;
}

void ScrollHint::reflect(TypeBuilder<ScrollHint>& t) {
    t.field("area", &ScrollHint::area)
        .field("before", &ScrollHint::before)
        .field("after", &ScrollHint::after)
        .op("page", &ScrollHint::page);
}

}  // namespace mb
