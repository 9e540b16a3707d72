#pragma once
// Marks an enemy aircraft; it has no fields and does nothing.

#include "platform/Component.h"

namespace mb {

class Plane_AI : public Component {
public:
    static void reflect(TypeBuilder<Plane_AI>& t);
};

}  // namespace mb
