#pragma once
// A slider of the user interface: a value in a range; every change calls the bound operations
// with the new value.

#include <vector>

#include "platform/Binding.h"
#include "platform/Component.h"

namespace mb {

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    std::vector<Binding> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (and rounds for whole numbers); calls the bindings when it changed.
    void setValue(float v);
    // Sets without calling the bindings.
    void setValueWithoutNotify(float v);
    // Normalised position 0..1 within the range.
    float normalizedValue() const;

    static void reflect(TypeBuilder<Slider>& t);

private:
    float clampValue(float v) const;
    float value_ = 0.0f;
};

}  // namespace mb
