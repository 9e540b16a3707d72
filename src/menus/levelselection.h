#pragma once
// The level selection: one button per level in a horizontally scrolling list, the unlocked ones
// pressable and the others marked as locked, the picked one pulsing; the pick is stored for the
// play scene, captioned "MISSION " and the level number, and its statement typed letter by
// letter. A mode panel can sit in front of the list; its second mode becomes pressable once five
// levels have been won.
//
// A locked level card, pressed, shakes and says which level opens it (`lockednote`); the line
// that says when the other mode opens (`othermodenote`) goes once it is open. Opening the list
// also undoes a drag of it, so that the picked card comes into view.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace mb {

class AudioClip;

class levelselection : public Component {
public:
    static constexpr float kFirstPause = 0.5f;
    static constexpr float kLetterPause = 0.08f;
    static constexpr float kScrollTime = 0.5f;
    static constexpr float kRestScale = 0.8f;
    static constexpr std::int32_t kOtherModeFrom = 6;  // unlocked levels that open the other mode

    std::vector<Ref<GameObject>> levels;      // the level buttons; index k is level k + 1
    std::vector<float> lvlpos;                // per level: the content's local x that shows its button
    std::int32_t selectedlevel = 0;           // the picked level, 1-based
    std::shared_ptr<AudioClip> buttonSound;
    std::shared_ptr<AudioClip> typingsound;   // once per typed letter
    Ref<Text> missiontext;                    // "MISSION " and the picked level
    Ref<Text> missionhead;                    // receives the typed statement
    std::vector<std::string> headstatements;  // per level: its statement
    Ref<GameObject> contentarea;              // the scrolling content that holds the buttons
    Ref<GameObject> lvlselection;             // the list part of the panel
    Ref<GameObject> seasonselection;          // the mode panel
    Ref<GameObject> othermode;                // the second mode's button
    Ref<Text> lockednote;                     // optional: says when a pressed locked level opens
    Ref<GameObject> othermodenote;            // optional: says when the second mode opens

    static constexpr float kShakeTime = 0.4f;
    static constexpr float kShakeWidth = 12.0f;  // reference pixels

    void onEnable() override;

    void selected_level(std::int32_t lvl);
    // The locked card of level `lvl` was pressed.
    void lockedlevel(std::int32_t lvl);
    void afterseason();
    void modeselected();

    static void reflect(TypeBuilder<levelselection>& t);

private:
    Routine missionheadread();
    Routine shake(Ref<GameObject> card);
    void settleShake();
    void restAllButOne();
    std::int32_t repairedUnlocked();
    void caption(std::int32_t level);
    void playOnOwnSource(const std::shared_ptr<AudioClip>& clip);

    std::int32_t n = 0;  // the statement to type: selectedlevel - 1 when a run starts
    RoutineHandle typing_{};
    RoutineHandle shaking_{};
    Ref<GameObject> shaken_;  // the card the running shake moves
    float shakenX_ = 0.0f;    // where it rests
};

}  // namespace mb
