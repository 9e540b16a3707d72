// The expectations of scenario files (`expect`, `log`) and the log lines a file allows.
#include "scenario/ExpectVerbs.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Numbers.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "scenario/ScenarioRun.h"
#include "scenario/VerbWords.h"
#include "scenario/ScenarioCheck.h"
#include "scenario/ScenarioPlayVerbs.h"

namespace mb {

namespace {

// Reads the check from a[from] on; with a fixed kind, checks it suits now, when the file is read.
bool readCheck(const Words& a, std::size_t from, std::optional<ValueKind> kind, Check& check, std::string& error) {
    if (!Check::parse(a, from, check, error)) return false;
    // Without a kind, as for fields and preferences, the value's type is only known once the step
    // runs, so a check that does not suit it shows up then and not here.
    if (kind)
        if (auto why = check.unfitFor(*kind)) {
            error = *why;
            return false;
        }
    return true;
}

// expect active|activeself|exists|text|fill|position OBJECT CHECK
bool expectOnObject(const std::string& subject, const Words& a, ScenarioStep& step, std::string& error) {
    // Motion subjects are missing from this table because motionKind gives their kind. The other
    // subjects that verbExpect sends here need a row, since at() below throws for a name it does
    // not find.
    static const std::map<std::string, ValueKind> kinds = {
        {"active", ValueKind::Bool}, {"activeself", ValueKind::Bool}, {"exists", ValueKind::Bool},
        {"text", ValueKind::Text},   {"fill", ValueKind::Real},       {"position", ValueKind::Vector},
        {"travelled", ValueKind::Real},
    };
    // The least that makes sense is the object and one word of check.
    if (a.size() < 2) {
        error = "usage: expect " + subject + " OBJECT == VALUE";
        return false;
    }
    Check check;
    auto motion = motionKind(subject);
    // The check starts at word 1, after the object. kinds.at is reached only when motionKind knew
    // nothing of the subject.
    if (!readCheck(a, 1, motion ? *motion : kinds.at(subject), check, error)) return false;
    std::string ref = a[0].text;
    if (motion) {
        // The step runs after the parsed words may be gone, so the lambda keeps its own copies of
        // the subject, the reference and the check.
        step.run = onObject(ref, true, [subject, ref, check](ScenarioRun&, GameObject& o) {
            return check.against(subject + " of " + ref, motionValue(subject, o));
        });
        return true;
    }
    if (subject == "travelled") {
        step.run = onObject(ref, true, [ref, check](ScenarioRun& run, GameObject& o) {
            // Marks are looked up by the reference's text, so this line must name the object just
            // as the mark's key does. A missing mark is an error in the scenario, not a failed
            // expectation.
            auto mark = run.marks().find(ref);
            if (mark == run.marks().end())
                return StepOutcome::error("nothing marked " + ref + " yet: mark it first (mark " + ref + ")");
            Vec3 p = o.transform().position();
            // Height is left out, and the distance is the straight line from the mark, not the
            // length of the path. With the mark at x 10, z 20 and the object now at x 13, z 24, dx
            // is 3 and dz is 4, giving 5 whatever the climb; a full circle back to the mark gives
            // 0.
            float dx = p.x - mark->second.first, dz = p.z - mark->second.second;
            return check.against("ground travelled by " + ref, static_cast<double>(std::sqrt(dx * dx + dz * dz)));
        });
        return true;
    }
    if (subject == "exists") {
        // This one calls find itself instead of going through onObject, because a missing object
        // is an answer here: it becomes the value false, so "exists == false" can pass. The reason
        // find gives is dropped.
        step.run = [ref, check](ScenarioRun& run) {
            std::string why;
            return check.against("that " + ref + " exists", run.find(ref, why) != nullptr);
        };
        return true;
    }
    step.run = onObject(ref, true, [subject, ref, check](ScenarioRun&, GameObject& o) -> StepOutcome {
        std::string why;
        if (subject == "active") return check.against("active of " + ref, o.activeInHierarchy());
        if (subject == "activeself") return check.against("activeself of " + ref, o.activeSelf());
        if (subject == "position") return check.against("position of " + ref, o.transform().position());
        if (subject == "text") {
            Text* t = uiOf<Text>(o, ref, "Text", why);
            if (!t) return StepOutcome::failed(why);
            return check.against("text of " + ref, t->text());
        }
        // Only fill is left at this point: the motion subjects, travelled and exists returned
        // while parsing, and the rest were handled above.
        Image* img = uiOf<Image>(o, ref, "Image", why);
        if (!img) return StepOutcome::failed(why);
        return check.against("fill of " + ref, static_cast<double>(img->fillAmount()));
    });
    return true;
}

bool expectField(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    // Three words at least: the object, the Type.field member and the check, which starts at word
    // 2.
    if (a.size() < 3) {
        error = "usage: expect field OBJECT Type.field == VALUE";
        return false;
    }
    std::string type, name;
    // Stays empty when the member is written without an entry number; the step then compares the
    // field's whole value.
    std::optional<std::size_t> index;
    if (!r.member(1, "field", type, name, &index)) return false;
    Check check;
    // The field's type comes from the object's component, which is looked up only when the step
    // runs, so no kind can be checked yet.
    if (!readCheck(a, 2, std::nullopt, check, error)) return false;
    std::string ref = a[0].text;
    std::string subject = a[1].text + " of " + ref;
    step.run = onObject(ref, true, [ref, type, name, index, check, subject](ScenarioRun&, GameObject& o) {
        std::string why;
        FieldAt at = fieldOf(o, ref, type, name, why);
        if (!at.field) return StepOutcome::failed(why);
        FieldValue v = at.field->get(*at.component);
        // Asking for an entry of something that is not a list is an error in the line, while a
        // list that is too short is a failed expectation. Entries count from 0: with 3 entries,
        // [2] is the last and [3] fails.
        if (index) {
            const auto* list = std::get_if<FieldValue::List>(&v.value);
            if (!list) return StepOutcome::error(type + "." + name + " is not a list");
            if (*index >= list->size())
                return StepOutcome::failed(subject + ": the list has " + std::to_string(list->size()) +
                                           " entries, so no entry [" + std::to_string(*index) + "]");
            // The entry is copied out first because list points into v. Assigning it to v directly
            // would read from the very list that the assignment replaces.
            FieldValue entry = (*list)[*index];
            v = entry;
        }
        return check.against(subject, checkValueOf(v));
    });
    return true;
}

bool expectPref(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() < 2) {
        error = "usage: expect pref KEY == VALUE  (or == unset)";
        return false;
    }
    Check check;
    if (!readCheck(a, 1, std::nullopt, check, error)) return false;
    std::string key = a[0].text;
    // Only the bare word unset has the special meaning; in quotes it is compared as ordinary text.
    bool unsetCheck = check.value.size() == 1 && !check.value[0].quoted && check.value[0].text == "unset";
    // Being stored or not has no order, so operators such as >= are refused while the line is
    // parsed.
    if (unsetCheck && check.op != CheckOp::Eq && check.op != CheckOp::Ne) {
        error = "unset is compared with == or != only";
        return false;
    }
    step.run = [key, check, unsetCheck](ScenarioRun& run) {
        std::optional<Preferences::Entry> e = run.world().prefs().find(key);
        std::string subject = "pref \"" + key + "\"";
        if (unsetCheck) {
            bool wantUnset = check.op == CheckOp::Eq;
            // One comparison serves both operators: "== unset" passes when there is no entry, "!=
            // unset" when there is one.
            if (wantUnset == !e.has_value()) return StepOutcome::done();
            std::string actual = !e ? "not stored"
                                    : e->kind == Preferences::Kind::Int ? std::to_string(e->intValue)
                                                                        : formatReal(e->floatValue);
            return StepOutcome::failed("expected " + subject + " " + check.expectedText() + ", actual " + actual);
        }
        if (!e) {
            // The game reads an int that was never written as 0.
            if (!check.unfitFor(ValueKind::Int)) {
                // With nothing stored, a check that suits an int is made against 0: "== 0" passes
                // and "== 5" fails. The note added on failure tells a missing entry from a stored
                // 0.
                StepOutcome o = check.against(subject, std::int64_t{0});
                if (o.kind == StepOutcome::Kind::Failed) o.message += " (not stored)";
                return o;
            }
            // A check that does not suit an int, such as one against text, fails here whatever its
            // operator, as there is no value to compare.
            return StepOutcome::failed("expected " + subject + " " + check.expectedText() + ", actual not stored");
        }
        // The kind that was stored decides the comparison, so the same line may be checked as an
        // int or as a real depending on what the game wrote.
        if (e->kind == Preferences::Kind::Int) return check.against(subject, static_cast<std::int64_t>(e->intValue));
        return check.against(subject, static_cast<double>(e->floatValue));
    };
    return true;
}

bool expectAds(const Words& a, ScenarioStep& step, std::string& error) {
    static const char* usage = "expect ads interstitial|shown|banner|bannerhide|initialize|bannervisible == VALUE";
    if (a.size() < 2) {
        error = std::string("usage: ") + usage;
        return false;
    }
    std::string kind = a[0].text;
    bool visible = kind == "bannervisible";
    // Names are checked here because the choice in the step takes whatever is left over as
    // initialize; a misspelt name would otherwise be compared with the wrong count.
    if (!visible && kind != "interstitial" && kind != "shown" && kind != "banner" && kind != "bannerhide" &&
        kind != "initialize") {
        error = "\"" + kind + "\" is not an ad count: use interstitial, shown, banner, bannerhide, initialize or bannervisible";
        return false;
    }
    Check check;
    // bannervisible is a yes or no, the others are whole counts, so an unsuitable value is refused
    // while the line is parsed.
    if (!readCheck(a, 1, visible ? ValueKind::Bool : ValueKind::Int, check, error)) return false;
    step.run = [kind, visible, check](ScenarioRun& run) {
        AdService& ads = run.world().ads();
        if (visible) return check.against("the banner visible", ads.bannerVisible());
        int n = kind == "interstitial" ? ads.interstitialCount()
                : kind == "shown"      ? ads.interstitialShownCount()
                : kind == "banner"     ? ads.bannerShowCount()
                : kind == "bannerhide" ? ads.bannerHideCount()
                                       : ads.initializeCount();
        return check.against(kind == "shown" ? std::string("interstitial ads shown") : kind + " ads",
                             static_cast<std::int64_t>(n));
    };
    return true;
}

bool expectSound(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() < 2) {
        error = "usage: expect sound CLIP >= N  (CLIP * counts every sound)";
        return false;
    }
    Check check;
    if (!readCheck(a, 1, ValueKind::Int, check, error)) return false;
    std::string clip = a[0].text;
    step.run = [clip, check](ScenarioRun& run) {
        Audio& audio = run.world().audio();
        // The * is a word of its own here, not a pattern: "shot*" would be looked up as a clip of
        // exactly that name.
        std::int64_t n = clip == "*" ? audio.totalPlayed() : audio.countPlayed(clip);
        return check.against(clip == "*" ? std::string("sounds played") : "plays of sound \"" + clip + "\"",
                             static_cast<std::int64_t>(n));
    };
    return true;
}

bool expectWorldValue(const std::string& subject, const Words& a, ScenarioStep& step, std::string& error) {
    Check check;
    // There is no object word, so the check starts at word 0. The caller passes only scene or
    // timescale, and whatever is not scene is treated as the time scale.
    if (!readCheck(a, 0, subject == "scene" ? ValueKind::Text : ValueKind::Real, check, error)) return false;
    if (subject == "scene") {
        step.run = [check](ScenarioRun& run) { return check.against("scene", run.world().activeSceneName()); };
    } else {
        step.run = [check](ScenarioRun& run) {
            return check.against("time scale", static_cast<double>(run.world().time().timeScale()));
        };
    }
    return true;
}

// expect volume music == 0.3 / expect volume sound == 0: the game's sound mix (the settings).
bool expectVolume(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.empty() || (a[0].text != "music" && a[0].text != "sound")) {
        error = "usage: expect volume music|sound == VALUE";
        return false;
    }
    const bool music = a[0].text == "music";
    Check check;
    // The word music or sound is cut off first, so a line with nothing after it reaches
    // Check::parse with no words.
    if (!readCheck(Words(a.begin() + 1, a.end()), 0, ValueKind::Real, check, error)) return false;
    step.run = [check, music](ScenarioRun& run) {
        const Audio& audio = run.world().audio();
        return check.against(music ? "music volume" : "sound volume",
                             static_cast<double>(music ? audio.musicVolume() : audio.effectsVolume()));
    };
    return true;
}

bool expectLog(const Words& a, ScenarioStep& step, std::string& error) {
    Check check;
    if (!readCheck(a, 0, ValueKind::Text, check, error)) return false;
    // The log is searched for a text rather than compared as one value, so the other operators are
    // refused.
    if (check.op != CheckOp::Contains && check.op != CheckOp::NotContains) {
        error = "the log is checked with contains or !contains";
        return false;
    }
    std::string text = check.value[0].text;
    bool want = check.op == CheckOp::Contains;
    // Expecting a line also allows it, so an error line that the scenario provokes on purpose does
    // not fail the file. With !contains nothing is allowed.
    if (want) step.allowsLog = text;
    step.run = [text, want](ScenarioRun& run) {
        // The test covers both directions: the text found when wanted, or absent when not. It
        // looks at the log as it stands when this step runs, so a line written later does not
        // count.
        if (run.world().log().contains(text) == want) return StepOutcome::done();
        return StepOutcome::failed(std::string("expected the log ") + (want ? "to contain" : "not to contain") +
                                   " \"" + text + "\", actual " + (want ? "no such line" : "a line has it"));
    };
    return true;
}

}  // namespace

bool verbExpect(const Words& a, ScenarioStep& step, std::string& error) {
    // Set before the words are read, so the step is marked as an expectation even when parsing
    // fails.
    step.expectation = true;
    if (a.empty()) {
        error = "usage: expect WHAT ... == VALUE (see docs/scenarios.md)";
        return false;
    }
    std::string subject = a[0].text;
    // The subject is taken off, so in the functions below word 0 is the object, key, clip or, for
    // scene, timescale and log, the start of the check.
    Words rest(a.begin() + 1, a.end());
    // A subject added here must also be known to motionKind or have a row in the table of
    // expectOnObject.
    if (subject == "active" || subject == "activeself" || subject == "exists" || subject == "text" ||
        subject == "fill" || subject == "position" || subject == "travelled" || motionKind(subject))
        return expectOnObject(subject, rest, step, error);
    if (subject == "field") return expectField(rest, step, error);
    if (subject == "pref") return expectPref(rest, step, error);
    if (subject == "ads") return expectAds(rest, step, error);
    if (subject == "sound") return expectSound(rest, step, error);
    if (subject == "timescale" || subject == "scene") return expectWorldValue(subject, rest, step, error);
    if (subject == "log") return expectLog(rest, step, error);
    if (subject == "volume") return expectVolume(rest, step, error);
    error = "expect what? \"" + subject +
            "\" is not one of active, activeself, exists, text, fill, position, travelled, speed, slip, height, "
            "heading, upright, grounded, field, pref, ads, sound, volume, "
            "timescale, scene, log";
    return false;
}

bool verbLog(const Words& a, ScenarioStep& step, std::string& error) {
    // The log verb is a shorter way to write "expect log": the same words follow, and a wanted
    // text is allowed in the same way.
    step.expectation = true;
    return expectLog(a, step, error);
}

// allow log "text": an error line of the log with that text does not fail the file.
bool verbAllow(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() != 2 || a[0].text != "log" || a[1].text.empty()) {
        error = "usage: allow log \"text\"";
        return false;
    }
    // The permission lies in this field, set while the line is parsed; the step itself does
    // nothing when it runs and is not marked as an expectation.
    step.allowsLog = a[1].text;
    step.run = [](ScenarioRun&) { return StepOutcome::done(); };
    return true;
}

}  // namespace mb
