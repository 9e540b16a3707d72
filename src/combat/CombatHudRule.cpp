#include "combat/CombatHudRule.h"

#include <cmath>
#include <functional>

#include "combat/DamageManager.h"
#include "combat/GameUI.h"
#include "combat/Spawner.h"
#include "kit/PlayerController.h"
#include "level/levelmanager.h"
#include "platform/World.h"

namespace mb {

std::int32_t CombatHudRule::countEnemies(GameObject& setUp) {
    std::int32_t n = 0;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (o.getComponent<DamageManager>() && !o.compareTag("Player") && !o.compareTag("traffic")) ++n;
        if (const Spawner* s = o.getComponent<Spawner>(); s && s->enemyCount > 0.0f)
            n += static_cast<std::int32_t>(std::ceil(s->enemyCount));
        for (Transform* child : o.transform().children()) visit(child->gameObject());
    };
    visit(setUp);
    return n;
}

void CombatHudRule::start() {
    enemies_ = 0;
    if (const levelmanager* lm = levelmanager::instance.get()) {
        const std::int64_t level = static_cast<std::int64_t>(lm->selectedlevel) - 1;
        if (level >= 0 && level < static_cast<std::int64_t>(lm->levels.size()))
            if (GameObject* setUp = lm->levels[static_cast<std::size_t>(level)].get()) enemies_ = countEnemies(*setUp);
    }
    if (GameUI* ui = hud.get()) ui->totalenemies = enemies_;
    update();
}

bool CombatHudRule::wanted() const {
    if (enemies_ <= 0) return false;
    if (PlayerController::flying(world())) return true;  // the aircraft's guns
    for (const Ref<GameObject>& form : armedForms)
        if (const GameObject* f = form.get(); f && f->activeInHierarchy()) return true;
    return false;
}

void CombatHudRule::update() {
    GameObject* root = combatHud.get();
    if (!root) return;
    const bool on = wanted();
    if (root->activeSelf() != on) root->setActive(on);
}

void CombatHudRule::reflect(TypeBuilder<CombatHudRule>& t) {
    t.field("combatHud", &CombatHudRule::combatHud)
        .field("hud", &CombatHudRule::hud)
        .field("armedForms", &CombatHudRule::armedForms);
}

}  // namespace mb
