#pragma once
// The mission briefing: types the statement of the level being played into the briefing label,
// one letter every 0.08 s after a first pause of 0.5 s, with a typing sound per letter until the
// mission has started. Sits on the mygamemanager's object and plays on its audio source.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Text.h"

namespace mb {

class AudioClip;

class missions : public Component {
public:
    static constexpr float kFirstPause = 0.5f;
    static constexpr float kLetterPause = 0.08f;

    Ref<Text> missionbottom;                    // receives the typed statement
    std::vector<std::string> bottomstatements;  // per level: the statement
    std::shared_ptr<AudioClip> typingsound;     // once per letter while the sound is on

    void start() override;

    // The letters of a statement in typing order. Each holds the text appended and the number of
    // pauses it takes: two for a character that takes two text units (outside the basic plane),
    // so the pace is the same as typing unit by unit; one otherwise.
    struct Letter {
        std::string text;
        int steps = 1;
    };
    static std::vector<Letter> letters(const std::string& statement);

    static void reflect(TypeBuilder<missions>& t);

private:
    Routine missionbottomread();
    bool soundOn() const;

    std::int32_t n = 0;  // the statement to type: the level being played, 0-based
};

}  // namespace mb
