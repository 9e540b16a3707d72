#include "app/RunRecording.h"

#include "app/CrashReplay.h"
#include "app/Game.h"
#include "app/Recorder.h"
#include "engine/prefs/SettingsFile.h"
#include "platform/GameSettings.h"
#include "platform/World.h"

namespace mb {

namespace fs = std::filesystem;

std::optional<fs::path> lastMinuteFolder(Game& game, const EnvLookup& env) {
    if (!keepsLastMinute(game.world().service<GameSettings>())) return std::nullopt;
    std::optional<fs::path> state = userFolder(UserFolder::State, env);
    if (!state) return std::nullopt;
    return *state / "replays";
}

RunRecording::RunRecording(Game& game, RecordingOptions options) : game_(game), options_(std::move(options)) {
    if (!options_.recordFile && !options_.replaysFolder) return;
    RecorderOptions r;
    r.keepAll = options_.recordFile.has_value();
    r.lastMinute = options_.replaysFolder.has_value();
    r.houseAds = options_.houseAds;
    recorder_ = std::make_unique<Recorder>(game_, r);
    CrashReplayTargets targets;
    targets.lastMinuteFolder = options_.replaysFolder;
    targets.recordFile = options_.recordFile;
    targets.logFile = options_.logFile;
    crash_ = std::make_unique<CrashReplay>(*recorder_, targets);
}

RunRecording::~RunRecording() {
    crash_.reset();
    recorder_.reset();
}

bool RunRecording::finish(std::string& error) {
    if (!options_.recordFile || !recorder_) return true;
    if (!recorder_->writeAll(*options_.recordFile, error)) return false;
    game_.world().log().info("replay: the run is recorded in " + options_.recordFile->string());
    return true;
}

std::optional<fs::path> RunRecording::keepLastMinute(const std::string& why) {
    Log& log = game_.world().log();
    if (!options_.replaysFolder || !recorder_) {
        log.warning("replay: " + why + ": the last minute is not kept (the setting \"Keep the last minute\" is off)");
        return std::nullopt;
    }
    std::string error;
    std::optional<fs::path> file = recorder_->writeLastMinute(*options_.replaysFolder, error);
    if (!file) {
        log.warning("replay: " + why + ": the last minute could not be kept: " + error);
        return std::nullopt;
    }
    log.warning("replay: " + why + ": the last minute is in " + file->string());
    return file;
}

}  // namespace mb
