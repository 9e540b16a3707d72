#pragma once
// The play scene's panels and the way out of a level: success (unlock, reward, success panel),
// failure, pause, the mission briefing, and the buttons that go on to the level selection, home to
// the main menu or restart the level. Both result flows show an interstitial and freeze the game
// 4 s later. Sits on the level manager's object.

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class AudioClip;

class mygamemanager : public Component {
public:
    static constexpr std::int32_t kReward = 1000;
    static constexpr float kFreezeDelay = 4.0f;

    Ref<GameObject> successpanel;
    Ref<GameObject> failpanel;
    Ref<GameObject> pausedpanel;
    Ref<GameObject> missionpanel;
    Ref<GameObject> gameplaycontrols;  // hidden by the level manager when the last target is done
    Ref<GameObject> timeuppanel;
    std::shared_ptr<AudioClip> buttonSound;
    bool soundchk = true;  // false once the mission has started: the briefing types silently

    void start() override;

    void Success();
    void Failed();

    // Panel buttons.
    void Timeup();
    void Paused();
    void Mission();
    void Next();
    void Restart();
    void Home();
    void Resume();
    void Startmission();

    static void reflect(TypeBuilder<mygamemanager>& t);

private:
    // The freeze after a result; only run as its delayed call.
    void delays();
    void click();
    void setTimeScale(float s);
};

}  // namespace mb
