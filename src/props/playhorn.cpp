/*
 * Plays a horn clip as a one-shot, or logs what is missing.
 */
#include "props/playhorn.h"

#include "platform/World.h"

namespace mb {

void playhorn::playhorn1() {
    // With both missing, the warning names only the audio source.
    if (!audio || !impact) {
        world().log().warning("playhorn on \"" + gameObject().name() + "\": no " + (audio ? "impact clip" : "audio source") +
                              " to sound the horn with");
        return;
    }
    audio->playOneShot(impact, kVolumeScale);
}

void playhorn::reflect(TypeBuilder<playhorn>& t) {
    t.field("impact", &playhorn::impact).field("audio", &playhorn::audio).op("playhorn1", &playhorn::playhorn1);
}

}  // namespace mb
