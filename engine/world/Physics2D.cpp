#include "engine/world/Physics2D.h"

#include <algorithm>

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
StaticReset reset([] { Physics2D::Reset(); });

bool RectsOverlap(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

Contact MakeContact(Collider2D* a, Collider2D* b) {
    if (a->serial() > b->serial()) std::swap(a, b);
    return {Ref<Collider2D>(a), Ref<Collider2D>(b), a->serial(), b->serial(), a->isTrigger || b->isTrigger};
}

std::vector<Contact> FindOverlaps() {
    std::vector<Collider2D*> live;
    for (Collider2D* c : Collider2D::All())
        if (c->isActiveAndEnabled()) live.push_back(c);
    std::vector<Shape2D> shapes;
    std::vector<Rect> boxes;
    for (Collider2D* c : live) {
        shapes.push_back(c->WorldShape());
        boxes.push_back(shapes.back().Bounds());
    }
    std::vector<Contact> found;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            if (&live[i]->gameObject() == &live[j]->gameObject()) continue;
            if (!RectsOverlap(boxes[i], boxes[j]) || !Shape2D::Overlap(shapes[i], shapes[j])) continue;
            found.push_back(MakeContact(live[i], live[j]));
        }
    return found;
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
    std::vector<Contact> now = FindOverlaps();
    std::vector<Contact> ended, begun;
    for (auto& c : contacts)
        if (!Contains(now, c)) ended.push_back(c);
    for (auto& c : now)
        if (!Contains(contacts, c)) begun.push_back(c);
    contacts = now;
    for (auto& c : ended) NotifyBoth(c, false);
    // A handler may have ended a contact that had only just begun.
    for (auto& c : begun)
        if (Contains(contacts, c)) NotifyBoth(c, true);
}

void Physics2D::EndContacts(Collider2D& collider) {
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
