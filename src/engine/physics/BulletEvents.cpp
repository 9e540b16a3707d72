// The trigger and contact callbacks of a physics step: the pairs Bullet found, compared with the
// last step's, sent to the game in registration order.
#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace mb::bullet {

// ---- callbacks ----------------------------------------------------------------------------

void BulletWorld::collectPairs(std::vector<TriggerPair>& triggers, std::vector<ContactPair>& contacts) {
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Bullet keeps a manifold for objects whose bounds overlap, even when the shapes
        // themselves don't touch.
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const ObjectTag* ta = tagOf(oa);
        const ObjectTag* tb = tagOf(ob);
        if (!ta || !tb) continue;
        bool triggerPair = ta->kind == ObjectTag::Kind::Trigger || tb->kind == ObjectTag::Kind::Trigger;
        // Where this manifold's contacts begin; the search for an equal pair below need not look
        // at earlier ones.
        std::size_t firstOfManifold = contacts.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRecord* ca = colliderAt(oa, p.m_index0);
            ColliderRecord* cb = colliderAt(ob, p.m_index1);
            if (!ca || !cb) continue;
            if (triggerPair) {
                // Bullet also reports points that are still slightly apart; for a trigger only
                // touching or overlapping counts.
                if (p.getDistance() > 0.0f) continue;
                // The pair is stored from the trigger's side. When both colliders are triggers,
                // two pairs are stored, one for each.
                if (ca->trigger) triggers.push_back({ca->ref, cb->ref, {ca->key, cb->key}, {ca->order, cb->order}});
                if (cb->trigger) triggers.push_back({cb->ref, ca->ref, {cb->key, ca->key}, {cb->order, ca->order}});
                continue;
            }
            // A manifold is one pair of colliders but for compound parts: keep the deepest point
            // of each pair.
            bool swapped = ca->order > cb->order;
            // The collider with the lower order becomes `a`, whichever body Bullet put first. The
            // manifold's point keeps Bullet's order, so `swapped` is needed later to turn the
            // normal.
            if (swapped) std::swap(ca, cb);
            auto same = std::find_if(contacts.begin() + static_cast<std::ptrdiff_t>(firstOfManifold), contacts.end(),
                                     [&](const ContactPair& c) { return c.a == ca && c.b == cb; });
            if (same == contacts.end()) {
                contacts.push_back({ca, cb, {std::min(ca->key, cb->key), std::max(ca->key, cb->key)}, m, j, swapped});
            } else if (p.getDistance() < m->getContactPoint(same->point).getDistance()) {
                same->point = j;
            }
        }
    }
}

// Compares this step's pairs with those kept in triggerPairs_ and contactKeys_, stores the new
// ones, and only then calls the game. Trigger exits go first, then enters, stays and collisions.
void BulletWorld::sendEvents() {
    // The lists live in the object and are cleared before use, so their memory is reused from step
    // to step.
    EventScratch& e = scratch_;
    std::vector<TriggerPair>& now = e.now;
    std::vector<ContactPair>& touching = e.touching;
    now.clear();
    touching.clear();
    collectPairs(now, touching);
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    // Several contact points can give the same trigger pair. Sorting by order puts the copies side
    // by side for unique() and sets the order of the callbacks.
    std::sort(now.begin(), now.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.order < y.order; });
    now.erase(std::unique(now.begin(), now.end(),
                          [](const TriggerPair& x, const TriggerPair& y) { return x.order == y.order; }),
              now.end());
    // The binary searches need the keys sorted by value, which is not the order of the callbacks.
    auto keysOf = [](const std::vector<TriggerPair>& pairs, std::vector<Key>& keys) {
        keys.clear();
        for (const TriggerPair& p : pairs) keys.push_back(p.key);
        std::sort(keys.begin(), keys.end());
    };
    std::vector<Key>& nowKeys = e.nowKeys;
    std::vector<Key>& beforeKeys = e.beforeKeys;
    keysOf(now, nowKeys);
    keysOf(triggerPairs_, beforeKeys);
    std::vector<TriggerPair>& exits = e.exits;
    std::vector<TriggerPair>& enters = e.enters;
    exits.clear();
    enters.clear();
    // If the last step had pairs P and Q and this one has Q and R, P exits, R enters, and both Q
    // and R get a stay.
    for (const TriggerPair& p : triggerPairs_)
        if (!std::binary_search(nowKeys.begin(), nowKeys.end(), p.key)) exits.push_back(p);
    for (const TriggerPair& p : now)
        if (!std::binary_search(beforeKeys.begin(), beforeKeys.end(), p.key)) enters.push_back(p);
    // Copied rather than moved, because `now` is still needed for the stay callbacks.
    triggerPairs_ = now;

    // Contacts new since the last step, in registration order, copied out of Bullet before any
    // callback can change the world.
    std::vector<Key>& touchingKeys = e.touchingKeys;
    touchingKeys.clear();
    std::vector<const ContactPair*>& fresh = e.fresh;
    fresh.clear();
    for (const ContactPair& c : touching) {
        touchingKeys.push_back(c.key);
        // contactKeys_ still holds the last step's keys here. `fresh` points into `touching`,
        // which must not change until the hits are built.
        if (!std::binary_search(contactKeys_.begin(), contactKeys_.end(), c.key)) fresh.push_back(&c);
    }
    std::sort(touchingKeys.begin(), touchingKeys.end());
    touchingKeys.erase(std::unique(touchingKeys.begin(), touchingKeys.end()), touchingKeys.end());
    contactKeys_.swap(touchingKeys);
    std::sort(fresh.begin(), fresh.end(), [](const ContactPair* x, const ContactPair* y) {
        return std::pair(x->a->order, x->b->order) < std::pair(y->a->order, y->b->order);
    });
    std::vector<Hit>& hits = e.hits;
    hits.clear();
    for (const ContactPair* c : fresh) {
        // One pair can come from more than one manifold; after the sort these are neighbours, and
        // only the first makes a hit.
        if (!hits.empty() && hits.back().a == c->a->ref && hits.back().b == c->b->ref) continue;
        const btManifoldPoint& p = c->manifold->getContactPoint(c->point);
        Hit h;
        h.a = c->a->ref;
        h.b = c->b->ref;
        h.bodyA = c->a->owner ? c->a->owner->ref : Ref<Rigidbody>();
        h.bodyB = c->b->owner ? c->b->owner->ref : Ref<Rigidbody>();
        // Bullet gives a point on each surface; the middle between them is used.
        h.point = (fromBt(p.getPositionWorldOnA()) + fromBt(p.getPositionWorldOnB())) * 0.5f;
        // Bullet's normal points from its second body to its first. Turned when the pair was
        // swapped, it points from `b` to `a` in both cases.
        h.normalOnB = c->swapped ? -fromBt(p.m_normalWorldOnB) : fromBt(p.m_normalWorldOnB);
        // A collider without a body counts as standing still.
        h.velocityA = c->a->owner ? c->a->owner->velocityBefore : Vec3::zero();
        h.velocityB = c->b->owner ? c->b->owner->velocityBefore : Vec3::zero();
        hits.push_back(h);
    }

    // The callbacks may change anything; every link is looked up again before it is used.
    Physics& physics = world_.physics();
    for (const TriggerPair& p : exits)
        if (Collider* t = p.trigger.get())
            if (Collider* o = p.other.get()) physics.sendTriggerExit(*t, *o);
    for (const TriggerPair& p : enters)
        if (Collider* t = p.trigger.get())
            if (Collider* o = p.other.get()) physics.sendTriggerEnter(*t, *o);
    for (const TriggerPair& p : now)
        if (Collider* t = p.trigger.get())
            if (Collider* o = p.other.get()) physics.sendTriggerStay(*t, *o);
    // A collision goes to the object that has the body, which may not be the one with the
    // collider; without a body the collider's own object gets it.
    auto receiver = [](const Ref<Rigidbody>& body, Collider& c) -> GameObject& {
        Rigidbody* b = body.get();
        return b ? b->gameObject() : c.gameObject();
    };
    for (const Hit& h : hits) {
        Collider* a = h.a.get();
        Collider* b = h.b.get();
        if (!a || !b) continue;
        // Each side is told about the other, with the other's velocity relative to its own: with A
        // moving at 5 towards a resting B, A is told -5 and B is told 5.
        Collision toA{b, &b->gameObject(), h.bodyB.get(), h.point, h.normalOnB, h.velocityB - h.velocityA};
        physics.sendCollisionEnter(receiver(h.bodyA, *a), toA);
        // The callback just sent may have destroyed either collider, so the pointers from before
        // it can't be used for the second one.
        a = h.a.get();
        b = h.b.get();
        if (!a || !b) continue;
        Collision toB{a, &a->gameObject(), h.bodyA.get(), h.point, -h.normalOnB, h.velocityA - h.velocityB};
        physics.sendCollisionEnter(receiver(h.bodyB, *b), toB);
    }
}

}  // namespace mb::bullet
