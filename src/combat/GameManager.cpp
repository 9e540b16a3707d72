/*
 * Keeps the running totals that GameUI reads for its kill count, and passes game over on to that
 * HUD.
 */
#include "combat/GameManager.h"

#include "combat/GameUI.h"
#include "platform/World.h"

namespace mb {

void GameManager::start() {
    Score = 0;
    Killed = 0;
}

void GameManager::AddScore(std::int32_t score) {
    Score += score;
    Killed += 1;
}

void GameManager::GameOver() {
    // In this mode onGUI calls neither playing nor paused, which freezes the labels and icons.
    if (GameUI* ui = world().findFirst<GameUI>()) ui->Mode = GameUI::kGameOver;
}

void GameManager::reflect(TypeBuilder<GameManager>& t) {
    t.field("Score", &GameManager::Score)
        .field("Killed", &GameManager::Killed)
        .op("AddScore", &GameManager::addScoreOp)
        .op("GameOver", &GameManager::GameOver);
}

}  // namespace mb
