/*
 * Reads the arguments from left to right into a CommandLine, then checks the finished set for
 * options that don't go together and picks the command. Options and command words are only noted
 * during the reading, so most conflicts are found whatever order they were typed in. The first
 * error stops the reading and is the one reported. Help and version skip the final check, but not
 * errors met while reading.
 */
#include "app/CommandLine.h"

#include "platform/Numbers.h"

namespace mb {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "1280x720", each side 64 to 16384.
std::optional<WindowSize> parseWindowSize(std::string_view text) {
    // Splits at the first small x: "1280x720" gives 1280 and 720, while "1280X720" has none and is
    // refused.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    std::optional<std::int64_t> w = parseInteger(text.substr(0, x));
    std::optional<std::int64_t> h = parseInteger(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    // Checked while the sides are still 64 bits wide, so a huge number is refused here and can't
    // be cut down to a fitting int by the casts below.
    auto fits = [](std::int64_t side) { return side >= 64 && side <= 16384; };
    if (!fits(*w) || !fits(*h)) return std::nullopt;
    return WindowSize{static_cast<int>(*w), static_cast<int>(*h)};
}

// Holds the state of one parse. The index i_ is shared: run, text and prefsWords each move it past
// what they take, so an option's value is not seen again as an argument of its own.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    CommandLineResult run() {
        while (error_.empty() && i_ < args_.size()) {
            const std::string& a = args_[i_++];
            // A lone "-" and an empty argument are not options; they go to positional.
            if (a.size() > 1 && a[0] == '-')
                option(a);
            else
                positional(a);
        }
        // Skipped for help and version, so "--frames 5 --seconds 2 --help" still shows the help
        // although the two options conflict.
        if (error_.empty() && !help_ && !version_) validate();
        if (!error_.empty()) return {std::nullopt, error_};
        if (version_) cl_.command = AppCommand::Version;
        // Set after version, so help wins when both are given.
        if (help_) cl_.command = AppCommand::Help;
        return {cl_, {}};
    }

private:
    void option(const std::string& a) {
        std::string name = a;
        std::optional<std::string> inlineValue;
        if (startsWith(a, "--")) {
            // Only the first "=" separates name and value: "--prefs=a=b" gives the value "a=b".
            // Options with a single dash are not split, so "-v=1" is looked up whole and is
            // unknown.
            std::size_t eq = a.find('=');
            if (eq != std::string::npos) {
                name = a.substr(0, eq);
                inlineValue = a.substr(eq + 1);
            }
        }
        auto flag = [&](bool& target) {
            if (inlineValue) return fail(name + " takes no value");
            if (target) return fail(name + " is given twice");
            target = true;
        };
        // Set directly and not through flag, so asking for help twice is no error.
        if (name == "--help" || name == "-h") {
            help_ = true;
        } else if (name == "--version") {
            flag(version_);
        } else if (name == "--headless") {
            flag(headless_);
        } else if (name == "--scenario") {
            flag(scenarioFlag_);
        } else if (name == "--demo") {
            flag(cl_.demo);
        } else if (name == "--memory-prefs") {
            flag(cl_.memoryPrefs);
        } else if (name == "--verbose" || name == "-v") {
            flag(cl_.verbose);
        } else if (name == "--scene") {
            text(name, inlineValue, cl_.scene);
        } else if (name == "--prefs") {
            text(name, inlineValue, cl_.prefsPath);
        } else if (name == "--assets") {
            text(name, inlineValue, cl_.assetDir);
        } else if (name == "--screenshot") {
            text(name, inlineValue, cl_.screenshot);
        } else if (name == "--record") {
            text(name, inlineValue, cl_.record);
        } else if (name == "--replay") {
            text(name, inlineValue, cl_.replay);
        } else if (name == "--press") {
            // A fresh local for each --press keeps text from calling the second one a repeat; the
            // ids collect in the order given.
            std::optional<std::string> v;
            if (!text(name, inlineValue, v)) return;
            cl_.presses.push_back(*v);
        } else if (name == "--window-size") {
            std::optional<std::string> v;
            // The value goes through a local, so text can't see an earlier --window-size; the
            // repeat has to be caught here.
            if (cl_.windowSize) return fail(name + " is given twice");
            if (!text(name, inlineValue, v)) return;
            cl_.windowSize = parseWindowSize(*v);
            if (!cl_.windowSize) return fail("--window-size needs WIDTHxHEIGHT, each 64 to 16384, not \"" + *v + "\"");
        } else if (name == "--frames") {
            std::optional<std::string> v;
            if (!text(name, inlineValue, v)) return;
            auto n = parseInteger(*v);
            if (!n || *n < 0) return fail("--frames needs a whole number of 0 or more, not \"" + *v + "\"");
            cl_.frames = *n;
        } else if (name == "--level") {
            std::optional<std::string> v;
            if (!text(name, inlineValue, v)) return;
            auto n = parseInteger(*v);
            // The upper bound also keeps the value well within int for the cast below.
            if (!n || *n < 1 || *n > 1000) return fail("--level needs a level number of 1 or more, not \"" + *v + "\"");
            cl_.level = static_cast<int>(*n);
        } else if (name == "--seconds") {
            std::optional<std::string> v;
            if (!text(name, inlineValue, v)) return;
            auto s = parseReal(*v);
            if (!s || *s < 0) return fail("--seconds needs a number of 0 or more, not \"" + *v + "\"");
            cl_.seconds = *s;
        } else if (name == "--seed") {
            std::optional<std::string> v;
            if (!text(name, inlineValue, v)) return;
            auto s = parseUnsigned(*v);
            if (!s) return fail("--seed needs a whole number of 0 or more, not \"" + *v + "\"");
            cl_.seed = *s;
        } else {
            fail("unknown option \"" + name + "\"");
        }
    }

    // Takes the option's value (inline or the next argument) into `target`.
    bool text(const std::string& name, const std::optional<std::string>& inlineValue,
              std::optional<std::string>& target) {
        // A target that is already filled means the option was given before. This works only when
        // the caller passes the lasting field itself, as --scene and --prefs do.
        if (target) {
            fail(name + " is given twice");
            return false;
        }
        if (inlineValue) {
            if (inlineValue->empty()) {
                fail(name + " needs a value");
                return false;
            }
            target = *inlineValue;
            return true;
        }
        // A following "--" word is taken as the next option, so "--scene --headless" reports a
        // missing value instead of loading a scene called "--headless". A single dash passes:
        // "--frames -3" takes "-3" and is then refused by the number check. A value that really
        // starts with "--" can be given as "--scene=--name".
        if (i_ >= args_.size() || startsWith(args_[i_], "--") || args_[i_].empty()) {
            fail(name + " needs a value");
            return false;
        }
        target = args_[i_++];
        return true;
    }

    // The command words count only until a command is chosen. After that, or after --scenario, the
    // same words are file names: "check help" checks a file called help. Files must follow their
    // command, so "a.txt --scenario" fails at a.txt.
    void positional(const std::string& a) {
        if (!word_ && !scenarioFlag_) {
            if (a == "help") {
                help_ = true;
                return;
            }
            if (a == "scenario" || a == "check") {
                word_ = a == "scenario" ? AppCommand::Scenario : AppCommand::Check;
                return;
            }
            if (a == "prefs") {
                word_ = AppCommand::Prefs;
                prefsWords();
                return;
            }
        }
        if (scenarioFlag_ || word_ == AppCommand::Scenario || word_ == AppCommand::Check) {
            cl_.files.push_back(a);
            return;
        }
        fail("unexpected argument \"" + a + "\"");
    }

    // Everything after "prefs" belongs to the prefs command, except where the store is.
    void prefsWords() {
        // Takes all the remaining arguments, so run has nothing left to read afterwards. Words
        // with a dash are passed on untouched, which lets "prefs set Cash int -5" carry a negative
        // value; for the same reason "--verbose" after prefs is one of its words and not the
        // common option.
        while (error_.empty() && i_ < args_.size()) {
            const std::string& a = args_[i_++];
            if (a == "--prefs" || startsWith(a, "--prefs=")) {
                option(a);
            } else if (a == "--help" || a == "-h") {
                // Turned into the prefs command's own word, so help asked for here doesn't bring
                // up the general usage text.
                cl_.prefsArgs.push_back("help");
            } else {
                cl_.prefsArgs.push_back(a);
            }
        }
    }

    // Runs once all arguments are read. The order of the blocks matters: later ones leave out
    // conflicts that earlier ones have refused, and each block that chooses a command returns
    // before the defaults below it. A new option has to be weighed against every block that should
    // refuse it.
    void validate() {
        if (cl_.frames && cl_.seconds) return fail("give --frames or --seconds, not both");
        if (cl_.prefsPath && cl_.memoryPrefs) return fail("give --prefs or --memory-prefs, not both");

        if (cl_.level && !cl_.demo) return fail("--level names the demo's first level: it goes with --demo");
        // Chooses no command: the demo goes on to the blocks below and becomes a headless or a
        // windowed run there.
        if (cl_.demo) {
            if (word_ || scenarioFlag_ || cl_.replay)
                return fail("--demo plays the game's levels on its own: it can't be used with a command, --scenario or "
                            "--replay");
            if (cl_.scene || !cl_.presses.empty() || cl_.record)
                return fail("the demo starts on the menu and plays by itself: --scene, --press and --record are not "
                            "used with --demo");
        }
        // The demo is already ruled out at this point, and so are files, since those are collected
        // only after a command word or --scenario.
        if (cl_.replay) {
            if (word_ || scenarioFlag_ || cl_.record)
                return fail("--replay plays a recording on its own: it can't be used with a command, --scenario or "
                            "--record");
            if (cl_.scene || cl_.frames || cl_.seconds || cl_.seed || cl_.prefsPath || cl_.memoryPrefs ||
                !cl_.presses.empty() || cl_.screenshot)
                return fail("a replay brings its own scene, frames, seed and stored values: --scene, --frames, "
                            "--seconds, --seed, --prefs, --memory-prefs, --press and --screenshot are not used with "
                            "--replay");
            if (headless_ && cl_.windowSize)
                return fail("--window-size needs the window: it can't be used with --headless");
            // A replay is one command with or without a window, so the switch is handed on in the
            // result. Ordinary headless play is told apart by its own command instead.
            cl_.headless = headless_;
            cl_.command = AppCommand::Replay;
            return;
        }
        // Comes before the two blocks it speaks for, which therefore don't test --record
        // themselves.
        if (cl_.record && (word_ == AppCommand::Prefs || word_ == AppCommand::Check))
            return fail("--record records a run of the game: it can't be used with prefs or check");
        if (word_ == AppCommand::Prefs) {
            if (headless_ || scenarioFlag_ || anyRunOption() || cl_.memoryPrefs || cl_.seed ||
                cl_.assetDir || cl_.verbose)
                return fail("prefs takes only --prefs PATH besides its own words");
            cl_.command = AppCommand::Prefs;
            return;
        }
        if (word_ == AppCommand::Check) {
            if (headless_ || scenarioFlag_ || anyRunOption() || cl_.prefsPath || cl_.memoryPrefs ||
                cl_.seed || cl_.assetDir)
                return fail("check takes only scene document files");
            if (cl_.files.empty()) return fail("check needs at least one file");
            cl_.command = AppCommand::Check;
            return;
        }
        if (word_ == AppCommand::Scenario || scenarioFlag_) {
            // "scenario" and "--scenario" are two spellings of the same request, so using both
            // counts as a repeat. --headless is allowed with either one.
            if (word_ == AppCommand::Scenario && scenarioFlag_) return fail("--scenario is given twice");
            if (anyRunOption())
                return fail("scenarios choose their own scenes and frames: --scene, --frames, --seconds, --press and "
                            "--screenshot are not used with them");
            if (cl_.files.empty()) return fail("--scenario needs at least one file");
            // There is one recording file to write, so three scenario files with --record are
            // refused with "not 3".
            if (cl_.record && cl_.files.size() != 1)
                return fail("--record records one scenario file, not " + std::to_string(cl_.files.size()));
            cl_.command = AppCommand::Scenario;
            return;
        }
        // Reached only without a command word, --scenario or --replay, so this is the plain game
        // or the demo. Options that need a window are refused here instead of being ignored.
        if (headless_) {
            if (cl_.screenshot)
                return fail("--screenshot needs the window: it can't be used with --headless");
            if (!cl_.presses.empty()) return fail("--press needs the window: it can't be used with --headless");
            if (cl_.windowSize) return fail("--window-size needs the window: it can't be used with --headless");
            cl_.command = AppCommand::Headless;
            return;
        }
        // A windowed run with neither limit has no set end, so there would be no moment for the
        // picture.
        if (cl_.screenshot && !cl_.frames && !cl_.seconds)
            return fail("--screenshot needs --frames N or --seconds S: when to take the picture");
        cl_.command = AppCommand::Play;
    }

    // The options that shape a single game run, refused alike by prefs, check and scenarios. One
    // added here is refused by all three; the seed, the stores and the recording are left out
    // because scenarios accept them.
    bool anyRunOption() const {
        return cl_.scene || cl_.frames || cl_.seconds || cl_.screenshot || !cl_.presses.empty() || cl_.windowSize;
    }

    // Keeps the first message, so a later failure can't hide the cause. A non-empty error_ is also
    // what stops the reading loops, so a message must not be empty.
    void fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }

    // A reference to the caller's list, which must outlive the parser; parseCommandLine uses the
    // parser up within the call.
    const std::vector<std::string>& args_;
    // The next argument not yet taken.
    std::size_t i_ = 0;
    CommandLine cl_;
    // Empty both when no command word was given and when scenarios were asked for with --scenario,
    // so scenario checks must look at scenarioFlag_ as well.
    std::optional<AppCommand> word_;
    bool headless_ = false;
    bool scenarioFlag_ = false;
    bool help_ = false;
    bool version_ = false;
    std::string error_;
};

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) { return Parser(args).run(); }

// Printed on request and also after every command line error. The exit statuses and option forms
// are written out by hand, so a change to option, validate or the runners has to be repeated here.
std::string usageText() {
    return "usage:\n"
           "  morphbot [--scene NAME] [--frames N | --seconds S] [--screenshot FILE] [--window-size WxH] [COMMON]\n"
           "      play in a window; with --screenshot, save a picture after N frames and quit\n"
           "      --press ID (again for more): press the scene's button of that id, one a frame\n"
           "  morphbot --headless [--scene NAME] [--frames N | --seconds S] [COMMON]\n"
           "      run without window or sound at 60 frames a second of game time\n"
           "  morphbot --headless --scenario FILE... [COMMON]   (or: morphbot scenario FILE...)\n"
           "      run scenario files; exit 0 when all pass, 1 on a failure, 2 on bad input\n"
           "  morphbot --demo [--level N] [--frames N | --seconds S] [--screenshot FILE] [--window-size WxH] [COMMON]\n"
           "      the demo: the autopilot plays 20 s of each level, one after another, from level N (1);\n"
           "      any key, click, touch or pad button hands the game to the player on the main menu\n"
           "      (the demo never touches the player's progress)\n"
           "  morphbot --headless --demo [--level N] [--frames N | --seconds S] [COMMON]\n"
           "      the demo's levels once, each to its end, as fast as the machine goes\n"
           "  morphbot --replay FILE [--headless] [--window-size WxH] [--assets PATH] [--verbose]\n"
           "      play a recording back (Space pause, . one frame, ] faster, [ slower, Escape ends);\n"
           "      exit 0 when the world matches the recording, 1 when it differs, 2 when the file can't be played\n"
           "  morphbot prefs list | get KEY | set KEY int|float VALUE | reset [--prefs PATH]\n"
           "      look at or edit the stored preferences\n"
           "  morphbot check FILE...\n"
           "      validate scene documents\n"
           "common options:\n"
           "  --seed N            seed of the run's random numbers\n"
           "  --record FILE       record the run (the game, or one scenario file) for --replay\n"
           "  --prefs PATH        the preferences file (else $MORPHBOT_PREFS, else the user's data folder)\n"
           "  --memory-prefs      keep preferences in memory only\n"
           "  --assets PATH       the asset folder (scenes/, prefabs/, build.json)\n"
           "  --verbose, -v       print every log line\n"
           "  --help, -h          this text\n"
           "  --version           the version of this build\n";
}

}  // namespace mb
