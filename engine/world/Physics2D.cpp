#include "engine/world/Physics2D.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/world/Collider2D.h"
#include "engine/world/HandlerDispatch.h"
#include "engine/world/ICollisionHandler2D.h"
#include "engine/world/ITriggerHandler2D.h"
#include "engine/world/LayerMask.h"

namespace engine {
namespace {
struct Contact {
    Ref<Collider2D> a, b;
    uint64_t serialA, serialB;
    bool trigger;

    bool SameAs(const Contact& o) const { return serialA == o.serialA && serialB == o.serialB; }
    bool Involves(uint64_t serial) const { return serialA == serial || serialB == serial; }
};

std::vector<Contact> contacts;
// Counts contact steps; a collider's stepped shape is of use only from the step before.
uint64_t stepNumber = 1;
// Every live collider was stepped at step stepNumber and none has had its contacts ended since.
bool settled = false;
// Transform::watchedMoves() and Collider2D::shapeWorks() when the step settled: while both stand,
// every live collider's transform and kept shape are those it was stepped with.
uint64_t settledMoves = 0, settledWorks = 0;
StaticReset reset([] { Physics2D::Reset(); });

// A collider's bounds by their corners, as the pairwise comparison reads them.
struct Corners {
    float minX, minY, maxX, maxY;
    explicit Corners(const Rect& r) : minX(r.x), minY(r.y), maxX(r.xMax()), maxY(r.yMax()) {}
    bool Meet(const Corners& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

Contact MakeContact(Collider2D* a, Collider2D* b) {
    if (a->serial() > b->serial()) std::swap(a, b);
    return {Ref<Collider2D>(a), Ref<Collider2D>(b), a->serial(), b->serial(), a->isTrigger || b->isTrigger};
}

// A pair found overlapping this step, by positions in the step's list of live colliders.
struct Pair {
    uint32_t i, j;
};

// Scratch of the contact step, kept between steps so a frame allocates nothing.
struct Scratch {
    // The active and enabled colliders in the order of Collider2D::All(), as they were at
    // Collider2D::liveVersion() `liveAt`.
    std::vector<Collider2D*> live;
    uint64_t liveAt = 0;
    // Each live collider's own current shape, which stays put until the step ends.
    std::vector<const Shape2D*> shapes;
    std::vector<Corners> boxes;
    // Whether the collider had the same shape at the last step and its contacts since are the
    // ones that step found.
    std::vector<char> unchanged;
    std::vector<Pair> pairs;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// True when the live colliders are those of the last step, each stepped there and still with the
// shape and the trigger flag it had: its contacts then stand as they are.
bool NothingMoved() {
    Scratch& s = TheScratch();
    if (s.liveAt != Collider2D::liveVersion()) {
        s.live.clear();
        for (Collider2D* c : Collider2D::All())
            if (c->isActiveAndEnabled()) s.live.push_back(c);
        s.liveAt = Collider2D::liveVersion();
        return false;
    }
    if (!settled) return false;
    if (settledMoves == Transform::watchedMoves() && settledWorks == Collider2D::shapeWorks()) {
        for (const Collider2D* c : s.live)
            if (c->isTrigger != c->steppedTrigger || !c->ValuesStand()) return false;
        return true;
    }
    for (const Collider2D* c : s.live)
        if (c->isTrigger != c->steppedTrigger || c->steppedVersion != c->shapeVersion() || !c->ShapeStands())
            return false;
    return true;
}

// Takes this step's shape of every live collider. False when the last step's contacts stand:
// every live collider kept its shape since, and every contact is between live colliders.
bool TakeShapes() {
    Scratch& s = TheScratch();
    s.shapes.clear();
    s.boxes.clear();
    s.unchanged.clear();
    ++stepNumber;
    bool changed = false;
    for (Collider2D* c : s.live) {
        c->steppedIndex = static_cast<uint32_t>(s.shapes.size());
        const bool lastStep = c->steppedAt + 1 == stepNumber;
        // A shape not worked out again since it was kept is the kept one.
        if (lastStep && c->steppedVersion == c->shapeVersion() && c->ShapeStands()) {
            s.shapes.push_back(&c->steppedShape);
            s.boxes.emplace_back(c->currentBounds());
            s.unchanged.push_back(true);
        } else {
            const Shape2D& shape = c->CurrentWorldShape();
            s.shapes.push_back(&shape);
            s.boxes.emplace_back(c->currentBounds());
            const bool sameVersion = c->steppedVersion == c->shapeVersion();
            s.unchanged.push_back(lastStep &&
                                  (sameVersion || std::memcmp(&c->steppedShape, &shape, sizeof shape) == 0));
            changed = changed || !s.unchanged.back();
            if (!sameVersion) {
                c->steppedShape = shape;
                c->steppedVersion = c->shapeVersion();
            }
        }
        c->steppedAt = stepNumber;
        // Whatever comes of this step, its contacts' triggers will be those of now.
        c->steppedTrigger = c->isTrigger;
    }
    settled = true;
    settledMoves = Transform::watchedMoves();
    settledWorks = Collider2D::shapeWorks();
    auto live = [](const Ref<Collider2D>& c) { return c && c->steppedAt == stepNumber; };
    return changed || !std::all_of(contacts.begin(), contacts.end(),
                                   [&](const Contact& c) { return live(c.a) && live(c.b); });
}

// The overlapping pairs of the live colliders on different objects, ordered by their positions
// in Collider2D::All(). Two colliders that kept their shapes since the last step overlap now as
// they did then, so only pairs with a moved or new collider are compared: their boxes first, then
// their shapes. A board has a few dozen colliders, so every such pair's boxes are compared.
const std::vector<Pair>& FindOverlaps() {
    Scratch& s = TheScratch();
    s.pairs.clear();
    auto live = [](const Ref<Collider2D>& c) { return c && c->steppedAt == stepNumber; };
    for (const Contact& c : contacts) {
        if (!live(c.a) || !live(c.b)) continue;
        const uint32_t i = c.a->steppedIndex, j = c.b->steppedIndex;
        if (s.unchanged[i] && s.unchanged[j]) s.pairs.push_back({std::min(i, j), std::max(i, j)});
    }
    // A box with a NaN edge meets nothing, as every comparison with it fails.
    const auto count = static_cast<uint32_t>(s.live.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (s.unchanged[i]) continue;
        for (uint32_t j = 0; j < count; ++j) {
            // A pair of two moved colliders is compared once, from the first of them.
            if (j == i || (!s.unchanged[j] && j < i) || !s.boxes[i].Meet(s.boxes[j])) continue;
            const uint32_t first = std::min(i, j), second = std::max(i, j);
            if (&s.live[first]->gameObject() != &s.live[second]->gameObject() &&
                Shape2D::Overlap(*s.shapes[first], *s.shapes[second]))
                s.pairs.push_back({first, second});
        }
    }
    std::sort(s.pairs.begin(), s.pairs.end(),
              [](const Pair& a, const Pair& b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    return s.pairs;
}

bool Contains(const std::vector<Contact>& list, const Contact& c) {
    return std::any_of(list.begin(), list.end(), [&](const Contact& o) { return o.SameAs(c); });
}

void Notify(Collider2D& self, Collider2D& other, bool trigger, bool enter) {
    if (trigger) {
        const char* name = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
        SendToHandlers<ITriggerHandler2D>(self.gameObject(), name, [&](ITriggerHandler2D& h) {
            enter ? h.OnTriggerEnter2D(other) : h.OnTriggerExit2D(other);
        });
        return;
    }
    Collision2D collision{&other, &self};
    const char* name = enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
    SendToHandlers<ICollisionHandler2D>(self.gameObject(), name, [&](ICollisionHandler2D& h) {
        enter ? h.OnCollisionEnter2D(collision) : h.OnCollisionExit2D(collision);
    });
}

void NotifyBoth(const Contact& c, bool enter) {
    Collider2D* a = c.a.get();
    Collider2D* b = c.b.get();
    if (a && b) Notify(*a, *b, c.trigger, enter);
    a = c.a.get();
    b = c.b.get();
    if (a && b) Notify(*b, *a, c.trigger, enter);
}
}  // namespace

void Physics2D::Reset() {
    contacts.clear();
    // No collider's stepped shape goes with the contacts now.
    stepNumber += 2;
    settled = false;
    queriesHitTriggers = true;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask, float minDepth,
                                                    float maxDepth) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : Collider2D::All()) {
        if (!c->isActiveAndEnabled() || (c->isTrigger && !queriesHitTriggers)) continue;
        if (!LayerMask::Contains(layerMask, c->gameObject().layer())) continue;
        float z = c->depth();
        if (z < minDepth || z > maxDepth || !c->OverlapPoint(point)) continue;
        hits.push_back(c);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](Collider2D* a, Collider2D* b) { return a->depth() < b->depth(); });
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth) {
    auto hits = OverlapPointAll(point, layerMask, minDepth, maxDepth);
    return hits.empty() ? nullptr : hits.front();
}

void Physics2D::StepContacts() {
    if (NothingMoved()) return;
    if (!TakeShapes()) {
        // The same pairs touch; only whether one is a trigger may have changed.
        for (Contact& c : contacts) c.trigger = c.a->isTrigger || c.b->isTrigger;
        return;
    }
    const std::vector<Pair>& pairs = FindOverlaps();
    const Scratch& s = TheScratch();
    auto serials = [&](const Pair& p) {
        uint64_t a = s.live[p.i]->serial(), b = s.live[p.j]->serial();
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    // Most steps find the contacts of the last one; those need no events and no new list.
    bool same = pairs.size() == contacts.size();
    for (size_t k = 0; same && k < pairs.size(); ++k) {
        auto [a, b] = serials(pairs[k]);
        const Contact& c = contacts[k];
        same = c.serialA == a && c.serialB == b &&
               c.trigger == (s.live[pairs[k].i]->isTrigger || s.live[pairs[k].j]->isTrigger);
    }
    if (same) return;
    std::vector<Contact> now;
    now.reserve(pairs.size());
    for (const Pair& p : pairs) now.push_back(MakeContact(s.live[p.i], s.live[p.j]));
    std::vector<Contact> ended, begun;
    for (auto& c : contacts)
        if (!Contains(now, c)) ended.push_back(c);
    for (auto& c : now)
        if (!Contains(contacts, c)) begun.push_back(c);
    contacts = std::move(now);
    for (auto& c : ended) NotifyBoth(c, false);
    // A handler may have ended a contact that had only just begun.
    for (auto& c : begun)
        if (Contains(contacts, c)) NotifyBoth(c, true);
}

void Physics2D::EndContacts(Collider2D& collider) {
    // Its contacts are no longer those of the last step.
    collider.steppedAt = 0;
    settled = false;
    std::vector<Contact> ended;
    std::erase_if(contacts, [&](const Contact& c) {
        if (!c.Involves(collider.serial())) return false;
        ended.push_back(c);
        return true;
    });
    for (auto& c : ended) NotifyBoth(c, false);
}

void Physics2D::ForgetContacts(const Collider2D& collider) {
    std::erase_if(contacts, [&](const Contact& c) { return c.Involves(collider.serial()); });
}

size_t Physics2D::contactCount() {
    return contacts.size();
}

bool Physics2D::AreTouching(const Collider2D& a, const Collider2D& b) {
    Contact probe{{}, {}, std::min(a.serial(), b.serial()), std::max(a.serial(), b.serial()), false};
    return Contains(contacts, probe);
}

}  // namespace engine
