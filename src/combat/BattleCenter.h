#pragma once
// The centre of battle of the play scene: enemy aircraft patrol around the one BattleCenter.

#include "platform/Component.h"

namespace mb {

class BattleCenter : public Component {
public:
    bool FixedFloor = true;
    static void reflect(TypeBuilder<BattleCenter>& t);
};

}  // namespace mb
