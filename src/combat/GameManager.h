#pragma once
// The score keeper of the play scene: the score and the kill count reported by the enemies'
// death hooks, and game over reported by the player's.

#include <cstdint>

#include "platform/Component.h"

namespace mb {

class GameManager : public Component {
public:
    std::int32_t Score = 0;
    std::int32_t Killed = 0;

    void start() override;
    void AddScore(std::int32_t score);
    // Puts the scene's combat HUD into its game-over mode.
    void GameOver();

    static void reflect(TypeBuilder<GameManager>& t);

private:
    void addScoreOp(int score) { AddScore(score); }
};

}  // namespace mb
