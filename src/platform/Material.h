#pragma once
// A material: a flat colour with an optional glow, known by name.

#include <string>

#include "platform/Math.h"

namespace mb {

class Material {
public:
    explicit Material(std::string name, Color color = {1, 1, 1, 1}, Color emission = {0, 0, 0, 1})
        : color(color), emission(emission), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    Color color;
    Color emission;

private:
    std::string name_;
};

}  // namespace mb
