/*
 * Registers the public fields of the three layout components with the reflection builder, each
 * under its member name. There is no layout logic here, and the default values stay with the
 * member declarations.
 */
#include "platform/UiRect.h"

#include "platform/Reflection.h"

namespace mb {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceWidth", &Canvas::referenceWidth)
        .field("referenceHeight", &Canvas::referenceHeight)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder)
        .field("navigation", &Canvas::navigation);
}

void UiRect::reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

// content is a reference to another object, yet it is registered in the same way as the plain
// values.
void ScrollArea::reflect(TypeBuilder<ScrollArea>& t) {
    t.field("content", &ScrollArea::content)
        .field("horizontal", &ScrollArea::horizontal)
        .field("vertical", &ScrollArea::vertical)
        .field("wheelStep", &ScrollArea::wheelStep);
}

}  // namespace mb
