/*
 * Reads and writes the player's own bindings as JSON laid over a shipped InputMap. Text becomes a
 * PlayerControls in two passes: the first checks each entry by itself, the second merges the
 * result with the shipped map and drops bindings that clash between actions. Bad entries add a
 * line to `problems` and reading goes on with the rest. Formatting goes the other way and leaves
 * out actions that match the shipped map, so these follow it when it changes.
 */
#include "engine/input/PlayerControlsFile.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/system/PrivateFiles.h"
#include "platform/FileText.h"

namespace mb {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A controls file is a few lines; anything this large is not one.
constexpr std::uint64_t kMaxBytes = 1u << 20;

// Touch controls are left out because a player's list can't hold them. The shipped order is kept,
// since formatPlayerControls compares the two lists element by element.
std::vector<ButtonSource> shippedKeys(const InputMap& shipped, Action a) {
    std::vector<ButtonSource> out;
    for (const ButtonSource& s : shipped.buttons[static_cast<std::size_t>(a)])
        if (rebindable(s)) out.push_back(s);
    return out;
}

}  // namespace

std::optional<fs::path> playerControlsFile(const EnvLookup& env) {
    std::optional<fs::path> config = userFolder(UserFolder::Config, env);
    if (!config) return std::nullopt;
    return *config / "input.json";
}

PlayerControls parsePlayerControls(const std::string& text, const std::string& origin, const InputMap& shipped,
                                   std::vector<std::string>& problems) {
    PlayerControls c;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check catches together with valid JSON that is not an object.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back(origin + ": not a JSON object of controls; the file is ignored and the shipped controls "
                                    "are used");
        return c;
    }
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(origin + ": " + where + ": " + what + "; it is ignored");
    };
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "actions" && it.key() != "invertY" && it.key() != "lookSensitivity")
            problem(it.key(), "unknown entry (actions, invertY, lookSensitivity)");
    if (doc.contains("invertY")) {
        if (doc["invertY"].is_boolean()) c.invertY = doc["invertY"].get<bool>();
        else problem("invertY", "expected true or false, found " + doc["invertY"].dump());
    }
    if (doc.contains("lookSensitivity")) {
        const json& v = doc["lookSensitivity"];
        // Anything but a number becomes -1, which is below the range and so ends in the same
        // message as a number out of range. Both ends of the range are accepted.
        double k = v.is_number() ? v.get<double>() : -1.0;
        if (k >= PlayerControls::kMinLookSensitivity && k <= PlayerControls::kMaxLookSensitivity)
            c.lookSensitivity = static_cast<float>(k);
        else
            problem("lookSensitivity", "expected a number from 0.25 to 4, found " + v.dump());
    }
    if (doc.contains("actions")) {
        const json& actions = doc["actions"];
        if (!actions.is_object()) {
            problem("actions", "expected an object of actions, found " + std::string(actions.type_name()));
            // The look settings were read before this, so they survive a bad "actions" entry.
            return c;
        }
        for (auto it = actions.begin(); it != actions.end(); ++it) {
            const std::string path = "actions." + it.key();
            std::optional<Action> action = actionFromName(it.key());
            if (!action) {
                problem(path, "unknown action");
                continue;
            }
            if (!it->is_array()) {
                problem(path, "expected a list of bindings, found " + std::string(it->type_name()));
                continue;
            }
            // Holds only the bindings that pass. For ["key:nosuch"] it ends empty while the JSON
            // list has one entry, so no override is stored; for [] both are empty and an empty
            // override is stored.
            std::vector<ButtonSource> list;
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& b = (*it)[i];
                const std::string where = path + "[" + std::to_string(i) + "]";
                std::string error;
                std::optional<ButtonSource> s =
                    b.is_string() ? parseButtonSource(b.get<std::string>(), shipped, error) : std::nullopt;
                if (!b.is_string()) error = "expected a text like \"key:space\", found " + b.dump();
                if (!s) {
                    problem(where, error);
                } else if (!rebindable(*s)) {
                    problem(where, "touch controls are not rebound");
                } else if (std::find(list.begin(), list.end(), *s) != list.end()) {
                    problem(where, b.get<std::string>() + " is given twice");
                } else if (actionGroup(*action) == ActionGroup::Play && moveUses(shipped, *s)) {
                    // Only actions of the Play group are checked against the move keys; an action
                    // of another group may share them.
                    problem(where, b.get<std::string>() + " moves the player");
                } else {
                    list.push_back(*s);
                }
            }
            // An action whose every binding is unusable keeps the shipped ones; `[]` unbinds it.
            if (!list.empty() || it->empty()) c.actions[static_cast<std::size_t>(*action)] = std::move(list);
        }
    }
    // A binding another action of the group has as well drives neither well: the later in the
    // list of actions keeps it.
    InputMap merged = withPlayerControls(shipped, c);
    // Actions without an override are skipped, so a shipped binding wins over a clashing one of
    // the player's. Between two overrides the earlier action is visited first and loses: if both
    // have key:g, it is erased from the first, and the second then finds no clash.
    for (int a = 0; a < kActionCount; ++a) {
        std::optional<std::vector<ButtonSource>>& mine = c.actions[static_cast<std::size_t>(a)];
        if (!mine) continue;
        const Action action = static_cast<Action>(a);
        for (auto s = mine->begin(); s != mine->end();) {
            if (std::optional<Action> other = otherActionOf(merged, *s, action)) {
                // The message is built before the erase, which ends the life of the binding that
                // `s` points to.
                problem("actions." + std::string(actionName(action)),
                        sourceName(*s, shipped) + " is bound to " + actionName(*other) + " as well");
                s = mine->erase(s);
                // The merged map must follow each erase; otherwise the later action would still
                // see the clash and lose the binding too.
                merged = withPlayerControls(shipped, c);
            } else {
                ++s;
            }
        }
    }
    return c;
}

PlayerControls readPlayerControls(const fs::path& file, const InputMap& shipped, std::vector<std::string>& problems) {
    std::error_code ec;
    // Only a file known to be missing ends here quietly. If the check itself fails, `ec` is set
    // and the read below gets the chance to report why.
    if (!fs::exists(file, ec) && !ec) return {};
    std::string text, why;
    if (!readFileText(file, kMaxBytes, text, why)) {
        problems.push_back(file.string() + ": the file " + why + "; it is ignored and the shipped controls are used");
        return {};
    }
    return parsePlayerControls(text, file.string(), shipped, problems);
}

std::string formatPlayerControls(const PlayerControls& c, const InputMap& shipped) {
    json doc = json::object();
    json actions = json::object();
    for (int a = 0; a < kActionCount; ++a) {
        const std::optional<std::vector<ButtonSource>>& mine = c.actions[static_cast<std::size_t>(a)];
        // An action the player has unbound differs from a shipped one with keys, so it is written
        // as an empty list and stays unbound when read again.
        if (!mine || *mine == shippedKeys(shipped, static_cast<Action>(a))) continue;
        json list = json::array();
        for (const ButtonSource& s : *mine) list.push_back(sourceName(s, shipped));
        actions[actionName(static_cast<Action>(a))] = list;
    }
    // The "actions" entry is left out when nothing differs; the two look settings are written
    // regardless.
    if (!actions.empty()) doc["actions"] = actions;
    doc["invertY"] = c.invertY;
    doc["lookSensitivity"] = c.lookSensitivity;
    return doc.dump(2) + "\n";
}

bool writePlayerControls(const fs::path& file, const PlayerControls& c, const InputMap& shipped, std::string& error) {
    // The folders must exist before the file is written; when they can't be made, the write is not
    // tried.
    return makePrivateFolders(file.parent_path(), error) && writePrivateFile(file, formatPlayerControls(c, shipped), error);
}

}  // namespace mb
