/*
 * Flattens the widget tree of each enabled canvas into one vector in which a parent stands before
 * its children and children point back to it by index. Rectangle, scale and clip are worked out on
 * the way down, each from the parent's finished values. hitTest relies on that order: it searches
 * the vector from the back for what is drawn on top, then climbs the parent indices to find the
 * controls that respond. placeElement does the same arithmetic for a single chain of parents, so a
 * change to the placing steps has to be made in both.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ModalPanel.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {

namespace {

template <class T>
T* enabledComponent(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// The element's transform moves its rectangle by its local x and y (reference pixels) and scales it
// about its pivot by its local scale, as tweens and pulsing buttons do; what lies inside scales
// with it. Returns the scale for what lies inside.
float moveAndScale(ScreenRect& rect, const Transform& t, Vec3 pivot, float scale) {
    // The move uses the scale of the parent, not the element's own. A negative local scale only
    // resizes, since the factors below are taken as absolute values.
    const Vec3 p = t.localPosition();
    const Vec3 k = t.localScale();
    rect.x += p.x * scale;
    rect.y += p.y * scale;
    if (k.x != 1.0f || k.y != 1.0f) {
        // The pivot point is fixed before the size changes. A rectangle at x 0 and 100 wide with
        // pivot 0.5, scaled by 2, keeps its pivot at 50 and becomes 200 wide from x -50.
        const float px = rect.x + pivot.x * rect.width, py = rect.y + pivot.y * rect.height;
        rect.width *= std::fabs(k.x);
        rect.height *= std::fabs(k.y);
        rect.x = px - pivot.x * rect.width;
        rect.y = py - pivot.y * rect.height;
    }
    // One number has to stand for both axes inside, so it is their geometric mean: local scales 4
    // and 1 give 2.
    return scale * std::sqrt(std::fabs(k.x * k.y));
}

// Depth first: a child is appended and its whole subtree follows before the next sibling, which
// makes vector order equal drawing order.
void layoutChildren(GameObject& o, int parentIndex, float scale, std::vector<UiElement>& out) {
    for (Transform* t : o.transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeInHierarchy()) continue;
        // Fetched again for each child and not used after push_back, because growing the vector
        // may move its elements and leave the reference dangling.
        const UiElement& parent = out[static_cast<std::size_t>(parentIndex)];
        UiElement e;
        e.object = &child;
        e.canvas = parent.canvas;
        e.parent = parentIndex;
        e.scale = scale;
        const UiRect* r = child.getComponent<UiRect>();
        // A child without a UiRect takes over the parent's whole rectangle.
        e.rect = r ? placeRect(*r, parent.rect, scale) : parent.rect;
        e.scale = moveAndScale(e.rect, child.transform(), r ? r->pivot : Vec3{0.5f, 0.5f, 0.0f}, scale);
        e.clip = parent.clip;
        // A scroll area cuts its children but not itself. The result is inherited, so nested areas
        // narrow the clip step by step.
        if (parent.scrollArea) e.clip = intersect(e.clip, parent.rect);
        e.image = enabledComponent<Image>(child);
        e.text = enabledComponent<Text>(child);
        e.button = enabledComponent<Button>(child);
        e.slider = enabledComponent<Slider>(child);
        e.scrollArea = enabledComponent<ScrollArea>(child);
        e.modal = enabledComponent<ModalPanel>(child);
        out.push_back(e);
        layoutChildren(child, static_cast<int>(out.size() - 1), e.scale, out);
    }
}

}  // namespace

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    // Rectangles that don't meet give width or height 0 instead of a negative size, and contains
    // is then false for every point.
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

float canvasScale(const Canvas& c, float w, float h) {
    // A reference size of 1 or less falls back to 1280 x 720, which also keeps the divisions below
    // defined.
    float rw = c.referenceWidth > 1.0f ? c.referenceWidth : 1280.0f;
    float rh = c.referenceHeight > 1.0f ? c.referenceHeight : 720.0f;
    if (w <= 0.0f || h <= 0.0f) return 1.0f;
    float m = std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f);
    // Mixed in log space so that doubling either side doubles the scale.
    float lw = std::log2(w / rw), lh = std::log2(h / rh);
    // At m 0 only the width counts, at 1 only the height. A 2560 x 720 screen with reference 1280
    // x 720 and m 0.5 gives logs 1 and 0, so a scale of about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

ScreenRect placeRect(const UiRect& r, const ScreenRect& p, float s) {
    float ax0 = p.x + r.anchorMin.x * p.width, ax1 = p.x + r.anchorMax.x * p.width;
    float ay0 = p.y + r.anchorMin.y * p.height, ay1 = p.y + r.anchorMax.y * p.height;
    // With equal anchors sizeDelta is the size itself; with anchors apart it is added to the
    // stretch. A parent 1000 wide, anchors 0 and 1, sizeDelta -40, pivot 0.5 and scale 2 give
    // width 920 starting at 40.
    float w = (ax1 - ax0) + r.sizeDelta.x * s;
    float h = (ay1 - ay0) + r.sizeDelta.y * s;
    float px = ax0 + (ax1 - ax0) * r.pivot.x + r.anchoredPosition.x * s;
    float py = ay0 + (ay1 - ay0) * r.pivot.y + r.anchoredPosition.y * s;
    return {px - r.pivot.x * w, py - r.pivot.y * h, w, h};
}

std::vector<UiElement> layoutUi(World& world, float w, float h) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.findAll<Canvas>())
        if (c->enabled()) canvases.push_back(c);
    // Stable, so canvases with the same sortOrder keep the order in which the world listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiElement> out;
    for (Canvas* c : canvases) {
        UiElement root;
        root.object = &c->gameObject();
        root.canvas = c;
        // A canvas fills the screen whatever its own transform or UiRect says.
        root.rect = {0, 0, w, h};
        root.clip = root.rect;
        root.scale = canvasScale(*c, w, h);
        root.image = enabledComponent<Image>(*root.object);
        out.push_back(root);
        layoutChildren(*root.object, static_cast<int>(out.size() - 1), root.scale, out);
    }
    return out;
}

std::optional<PlacedElement> placeElement(GameObject& element, float w, float h) {
    if (!element.activeInHierarchy()) return std::nullopt;
    // The element and its parents up to the nearest enabled canvas, placed from the canvas down.
    std::vector<GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (Transform* t = &element.transform(); t && !canvas; t = t->parent()) {
        canvas = enabledComponent<Canvas>(t->gameObject());
        // The canvas stays out of the chain, since it is the starting rectangle. For a canvas
        // object itself the chain is empty and the result is the full screen.
        if (!canvas) chain.push_back(&t->gameObject());
    }
    if (!canvas) return std::nullopt;
    PlacedElement placed{{0, 0, w, h}, canvasScale(*canvas, w, h)};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UiRect* r = (*it)->getComponent<UiRect>();
        float scale = placed.scale;
        if (r) placed.rect = placeRect(*r, placed.rect, scale);
        placed.scale = moveAndScale(placed.rect, (*it)->transform(), r ? r->pivot : Vec3{0.5f, 0.5f, 0.0f}, scale);
    }
    return placed;
}

UiHit hitTest(const std::vector<UiElement>& elements, float x, float y) {
    UiHit hit;
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        const UiElement& e = elements[static_cast<std::size_t>(i)];
        bool target = e.image || e.button || e.slider || e.scrollArea;
        if (!target || !e.rect.contains(x, y) || !e.clip.contains(x, y)) continue;
        hit.element = i;
        break;
    }
    for (int i = hit.element; i >= 0; i = elements[static_cast<std::size_t>(i)].parent) {
        const UiElement& e = elements[static_cast<std::size_t>(i)];
        // The first control met on the way up wins, so button and slider are never both set. The
        // scroll area is searched for separately: a button in a list yields both.
        if (!hit.button && !hit.slider) {
            if (e.button) hit.button = e.button;
            else if (e.slider) hit.slider = e.slider;
        }
        if (!hit.scrollArea && e.scrollArea) hit.scrollArea = e.scrollArea;
    }
    return hit;
}

float sliderValueAt(const Slider& s, const ScreenRect& r, float x) {
    float t = r.width > 0.0f ? std::clamp((x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    return s.minValue + (s.maxValue - s.minValue) * t;
}

float clampScroll(float viewLow, float viewHigh, float contentLow, float contentHigh, float wanted, bool alignHigh) {
    float view = viewHigh - viewLow, content = contentHigh - contentLow;
    // Content that fits ignores the wanted move and gets the one that lines it up with the view's
    // edge.
    if (content <= view) return alignHigh ? viewHigh - contentHigh : viewLow - contentLow;
    // Content larger than the view: its low edge stays at or below the view's, its high edge at
    // or above.
    float most = viewLow - contentLow;     // moving up until the low edges meet
    float least = viewHigh - contentHigh;  // moving down until the high edges meet
    // The bounds are in order because the content is larger here. For a view 0 to 100 and content
    // -150 to 100 they are 0 and 150, so a wanted 200 becomes 150.
    return std::clamp(wanted, least, most);
}

}  // namespace mb
