/*
 * Types the briefing of the level being played into a label, letter by letter. start() turns the
 * played level into an index and starts the typing routine, which fetches the statement, has
 * letters() cut it up and appends one piece after another with a pause before each. The sound
 * switch is read again after every pause, so the typing can fall silent halfway through.
 */
#include "level/missions.h"

#include "level/ListEntry.h"
#include "level/StoredKeys.h"
#include "level/levelmanager.h"
#include "level/mygamemanager.h"
#include "platform/World.h"

namespace mb {
namespace {

// The length of the UTF-8 sequence that starts with `lead`, or 0 for a byte that starts none.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

}  // namespace

std::vector<missions::Letter> missions::letters(const std::string& statement) {
    std::vector<Letter> out;
    std::size_t i = 0;
    while (i < statement.size()) {
        int len = sequenceLength(static_cast<unsigned char>(statement[i]));
        bool whole = len > 0 && i + static_cast<std::size_t>(len) <= statement.size();
        // Each continuation byte must read 10xxxxxx, and `whole` ends the loop at the first that
        // does not. The bytes C3 A9 make one letter; C3 41 make two, C3 alone and then 41.
        for (int k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(statement[i + static_cast<std::size_t>(k)]) >> 6) == 0x2;
        if (!whole) len = 1;  // a stray byte types as a letter of its own
        out.push_back(Letter{statement.substr(i, static_cast<std::size_t>(len)), whole && len == 4 ? 2 : 1});
        i += static_cast<std::size_t>(len);
    }
    return out;
}

void missions::start() {
    n = levelmanager::playedLevel(world().prefs(), bottomstatements.size()) - 1;
    startRoutine(missionbottomread());
}

bool missions::soundOn() const {
    const mygamemanager* results = gameObject().getComponent<mygamemanager>();
    return results && results->soundchk;
}

Routine missions::missionbottomread() {
    if (Text* label = missionbottom.get()) label->setText("");
    co_await wait(kFirstPause);

    const std::string* statement =
        requireEntry(world().log(), "missions.bottomstatements", bottomstatements, n);
    if (!statement) co_return;

    for (const Letter& letter : letters(*statement)) {
        for (int step = 1; step <= letter.steps; ++step) {
            co_await wait(kLetterPause);
            if (soundOn())
                if (AudioSource* source = gameObject().getComponent<AudioSource>())
                    source->playOneShot(typingsound);
            // A letter of two steps sounds after both pauses but shows only after the second, 0.16
            // s in.
            if (step < letter.steps) continue;
            if (Text* label = missionbottom.get()) label->setText(label->text() + letter.text);
        }
    }
}

void missions::reflect(TypeBuilder<missions>& t) {
    t.field("missionbottom", &missions::missionbottom)
        .field("bottomstatements", &missions::bottomstatements)
        .field("typingsound", &missions::typingsound);
}

}  // namespace mb
