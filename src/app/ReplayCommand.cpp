/*
 * Plays a recording without a window, from the file to the exit status. openReplayFile() loads and
 * checks the file, a game is built from replayGameOptions(), and a Replayer steps through the
 * frames until its status is no longer Playing. The result goes to `out`, failures and mismatches
 * to `err`.
 */
#include "app/ReplayCommand.h"

#include <ostream>

#include "app/Headless.h"
#include "app/Replayer.h"
#include "app/Version.h"
#include "platform/FileText.h"

namespace mb {

bool openReplayFile(const std::string& file, ReplayReader& reader, std::string& error) {
    std::string bytes, why;
    if (!readFileText(file, kMaxReplayBytes, bytes, why)) {
        // The reason reads on from "it", because the caller prints the file's name and a colon in
        // front.
        error = "it " + why;
        return false;
    }
    return reader.open(std::move(bytes), version(), error);
}

GameOptions replayGameOptions(const std::filesystem::path& assetDir) {
    GameOptions g;
    g.assetDir = assetDir;
    g.memoryPrefs = true;
    g.userSettings = false;
    g.userControls = false;
    return g;
}

int runReplayHeadless(const ReplayRun& run, std::ostream& out, std::ostream& err) {
    ReplayReader reader;
    std::string error;
    // Checked before the game is built, so an unusable file costs no asset loading.
    if (!openReplayFile(run.file, reader, error)) {
        err << "morphbot: can't play the replay \"" << run.file << "\": " << error << "\n";
        return 2;
    }
    Game game(replayGameOptions(run.assetDir), printingLogSink(err, run.verbose));
    if (!game.openAssets(error)) {
        err << "morphbot: " << error << "\n";
        return 2;
    }
    Replayer replayer(reader, game);
    if (!replayer.begin(error)) {
        err << "morphbot: can't play the replay \"" << run.file << "\": " << error << "\n";
        return 2;
    }
    while (replayer.step() == Replayer::Status::Playing) {
    }
    if (replayer.status() == Replayer::Status::Mismatch) {
        err << "morphbot: replay \"" << run.file << "\": " << replayer.message() << "\n";
        return 1;
    }
    out << "replay \"" << run.file << "\": " << replayer.message() << "\n";
    return 0;
}

}  // namespace mb
