/*
 * Holds a label's string and style, with a count that lets a reader notice text changes.
 */
#pragma once
// A text label of the user interface.

#include <string>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Math.h"

namespace mb {

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    // Counts every call, even when the new text equals the old one.
    void setText(std::string t) { text_ = std::move(t); ++changes_; }
    int changeCount() const { return changes_; }

    int fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;

    static void reflect(TypeBuilder<Text>& t);

private:
    std::string text_;
    int changes_ = 0;
};

}  // namespace mb
