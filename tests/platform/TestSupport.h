/*
 * Records which lifecycle steps components receive, and in what order, as strings a test can
 * compare. Every override and operation of a probe passes through one private function, which
 * appends "label.step" to a list shared by the whole test program. That list outlives a single
 * test, so a test has to clear it before it compares the contents.
 */
#pragma once
// A small component that writes every lifecycle step it gets into a shared journal.

#include <string>
#include <vector>

#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb::test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public Component {
public:
    std::string label = "probe";
    Ref<GameObject> link;
    Ref<Probe> peer;
    int calls = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onTriggerEnter(Collider&) override { note("triggerEnter"); }
    void ping() { ++calls; note("ping"); }
    // The total grows by n, not by one: ping() and then pingWith(3) leave calls at 4 and note
    // "ping" and "ping3".
    void pingWith(int n) { calls += n; note("ping" + std::to_string(n)); }

    static void reflect(TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("link", &Probe::link)
            .field("peer", &Probe::peer)
            .op("ping", &Probe::ping)
            .op("pingWith", &Probe::pingWith);
    }

    // Steps other than update and fixedUpdate, which would flood the journal.
    bool quietFrames = true;

private:
    void note(const std::string& step) {
        if (quietFrames && (step == "update" || step == "fixedUpdate")) return;
        journal().push_back(label + "." + step);
    }
};

// Starts before Probe.
class EarlyProbe : public Probe {
public:
    // This hides the reflect of Probe, so the base has to be named here to tie the two
    // descriptions together.
    static void reflect(TypeBuilder<EarlyProbe>& t) { t.base<Probe>().executionOrder(-100); }
};

inline void registerTestTypes() {
    TypeRegistry::global().add<Probe>("Probe");
    TypeRegistry::global().add<EarlyProbe>("EarlyProbe");
}

inline Probe& addProbe(GameObject& o, const std::string& label) {
    Probe& p = o.addComponent<Probe>();
    // Set after the component was added, so a step noted during addComponent carries the default
    // "probe".
    p.label = label;
    return p;
}

}  // namespace mb::test
