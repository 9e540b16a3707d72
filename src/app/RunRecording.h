#pragma once
// The recording of a run of the game, windowed or headless: the --record file, and the last
// minute kept for F9, a crash or a failed check while the "Keep the last minute" setting is on
// (`keepLastMinute` in settings.json; the Controls panel turns it on and off, at once). Made
// after the game's assets are open and before its first scene loads.
//
//   RunRecording recording(game, {.recordFile = file, .replaysFolder = replaysFolder(env)});
//   ... the run; F9: recording.keepLastMinute("F9") ...
//   recording.finish(error);               // writes the --record file

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/system/UserFolders.h"

namespace mb {

class CrashReplay;
class Game;
class Recorder;

struct RecordingOptions {
    std::optional<std::filesystem::path> recordFile;     // --record
    std::optional<std::filesystem::path> replaysFolder;  // where the last minute goes; none: never kept
    std::optional<std::filesystem::path> logFile;        // the run's log file, told of a crash's replay
};

// The replays folder of the player: the state folder's replays/ (none without a state folder).
std::optional<std::filesystem::path> replaysFolder(const EnvLookup& env);

class RunRecording {
public:
    RunRecording(Game& game, RecordingOptions options);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    Recorder* recorder() { return recorder_.get(); }
    // Whether the last minute is kept now: a replays folder, and the setting on.
    bool keepsLastMinute() const;

    // Writes the --record file, if there is one. False, with why, when it can't be written.
    bool finish(std::string& error);
    // Writes the last minute into the replays folder and logs where (`why`: "F9", "a failed
    // check", ...). The file, or none (logged) when the setting is off or it can't be written.
    std::optional<std::filesystem::path> keepLastMinute(const std::string& why);

private:
    void followSetting();

    Game& game_;
    RecordingOptions options_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<CrashReplay> crash_;
    std::shared_ptr<RunRecording*> self_;
    std::optional<std::uint64_t> settingChanges_;  // the setting's changes when last looked at
};

}  // namespace mb
