#pragma once
// The show on a transition object while the player changes form: the parts of the form left
// (`from`'s children) fold into the middle, spinning as they shrink; at the swap a burst of
// particles and the morph sound; then the parts of the form entered (`to`'s children) unfold out
// of it, overshooting a little as they settle. It starts each time the transition object is
// shown, runs in game time (a pause holds it) and is over well within the level manager's 3 s.
//
//   Robot To Car      FormMorph (from: its Robot Parts, to: its Car Parts, burst, sound)
//     Robot Parts     Body, Head, Arm L, ...   each folds from where it stands
//     Car Parts       Body, Cabin, Wheel FL, ...
//     Burst           ParticleSystem (not looping, not playing on awake)
//     View            the transition's camera

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class AudioClip;
class ParticleSystem;

class FormMorph : public Component {
public:
    Ref<GameObject> from;             // holds the parts of the form left
    Ref<GameObject> to;               // holds the parts of the form entered
    Ref<ParticleSystem> burst;        // played at the swap
    std::shared_ptr<AudioClip> sound; // played on this object's AudioSource when the change starts
    Vec3 centre{0.0f, 1.0f, 0.0f};    // where the parts fold to, in the holders' frame
    float foldSeconds = 0.8f;
    float unfoldSeconds = 1.2f;       // starts when the fold ends
    float spin = 270.0f;              // degrees a part turns while it folds

    void awake() override;
    void onEnable() override;
    void update() override;

    // How far the fold (0 to 1) and the unfold (0 to 1, overshooting on the way) are after `t`
    // seconds of the change.
    float foldAt(float t) const;
    float unfoldAt(float t) const;
    float elapsed() const { return t_; }

    static void reflect(TypeBuilder<FormMorph>& t);

private:
    struct Part {
        Ref<GameObject> object;
        Vec3 position, scale;
        Quat rotation;
        Vec3 axis;  // what it spins about
    };
    static void collect(GameObject* holder, std::vector<Part>& parts);
    void pose(std::vector<Part>& parts, float out);  // 0: at rest, 1: folded away

    std::vector<Part> from_, to_;
    float t_ = 0.0f;
    bool burst_ = false;
};

}  // namespace mb
