/*
 * Fills and empties one board slot and decides what a drop on it does. A slot's state is simply
 * the children of its holder, so an accepted drop reparents the objects first and animates them
 * afterwards. CheckMerging picks the outcome, Merge animates two items of equal level, and
 * MergeStep, run in the middle of that animation, raises the level and pays out the experience.
 * The source slot gets its new box when the merge starts, not when it ends.
 */
#include "minigames/rescue/ParkingItem.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"
#include "engine/world/Camera.h"
#include "minigames/rescue/Box.h"
#include "minigames/rescue/Drag.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/XpEffect.h"

void ParkingItem::Start() {
    if (!_exp) _exp = engine::GameObject::FindObjectOfType<Exp>(true);
    if (!_popUps) _popUps = engine::GameObject::FindObjectOfType<PopUps>(true);
}

MergeItem* ParkingItem::MakeItem(const engine::Prefab& item) {
    if (!holder || !item) return nullptr;
    engine::GameObject* made = engine::GameObject::Instantiate(item, holder.get());
    made->transform().SetLocalPosition({0, 0, 0});
    MergeItem* merge = made->GetComponent<MergeItem>();
    return merge ? merge : made->AddComponent<MergeItem>();
}

void ParkingItem::GenerateBox(ParkingItem* parkingItem) {
    Parking* parking = Parking::Instance;
    if (!parking || !parkingItem || !parkingItem->holder || !parking->box) return;
    // Counted only after the checks above, so a call that places nothing uses up no number. The
    // increment comes first, so from 0 the first box asks KindForDrop for drop 1.
    const int n = ++Parking::boxGenerated;
    const BoxType kind = Box::KindForDrop(parking->config, n);
    engine::GameObject* made = engine::GameObject::Instantiate(parking->box, parkingItem->holder.get());
    made->transform().SetLocalPosition({0, 0, 0});
    Box* box = made->GetComponent<Box>();
    if (!box) box = made->AddComponent<Box>();
    box->MoveToParking(parkingItem, kind);
}

void ParkingItem::GenerateRandomItem(const engine::Prefab& item, bool fx) {
    if (MergeItem* made = MakeItem(item)) made->RandomLevel(fx);
}

void ParkingItem::GenerateSpecificItem(const engine::Prefab& item, int level, bool fx) {
    if (MergeItem* made = MakeItem(item)) made->SpecificLevel(level, fx);
}

// At once, so that the slot counts as empty for what is put into it next. Whatever was still
// to happen to its content (a vanish, a merge) goes with it.
void ParkingItem::DestroyItemInParking() {
    if (!holder) return;
    // The loop relies on DestroyImmediate lowering childCount at once; with a deferred destroy it
    // would never end.
    while (holder->childCount() > 0)
        engine::GameObject::DestroyImmediate(holder->GetChild(holder->childCount() - 1));
}

int ParkingItem::ParkedItemsCount() const {
    // Counts direct children of any kind, boxes too, and gives 0 both for an empty slot and for
    // one without a holder. CheckMerging therefore tests the holder again before it moves an item
    // in.
    return holder ? static_cast<int>(holder->childCount()) : 0;
}

MergeItem* ParkingItem::Item() const {
    return holder ? holder->GetComponentInChildren<MergeItem>(true) : nullptr;
}

Box* ParkingItem::HeldBox() const {
    return holder ? holder->GetComponentInChildren<Box>(true) : nullptr;
}

int ParkingItem::MergeXp(int newLevel) {
    // Doubles with each level: reaching level 3 gives 2^3 = 8. Rounding before the cast keeps a
    // pow result a hair under 8 from being cut to 7.
    return static_cast<int>(std::lround(std::pow(2.0, newLevel)));
}

// ---------------------------------------------------------------- the drop rule

void ParkingItem::CheckMerging(MergeItem& dragged, std::function<void()> callBack) {
    Drag* drag = dragged.GetDrag();
    engine::GameObject* draggedParent = dragged.gameObject().parent();
    // A parked item sits under a holder and the holder under its slot, so the slot is two parents
    // up. When it is null, only a move into an empty slot can succeed.
    ParkingItem* source = draggedParent && draggedParent->parent()
                              ? draggedParent->parent()->GetComponent<ParkingItem>()
                              : nullptr;
    auto flyBack = [drag] {
        if (drag) drag->GetBackToCurrentParking(nullptr);
    };
    const int count = ParkedItemsCount();
    if (count == 1) {
        engine::GameObject* child = holder->GetChild(0);
        MergeItem* target = child->GetComponent<MergeItem>();
        if (!target) return flyBack();
        if (!target->CanDrag() || !dragged.CanDrag() || !source) return flyBack();
        const int maxLevel = Parking::Instance ? Parking::Instance->maxLevel : 0;
        // The new level must stay below maxLevel: with maxLevel 5 two items of level 3 become a 4,
        // but two of level 4 fall through to the swap. Without a Parking the limit is 0, so no
        // pair from level 0 up merges.
        if (target->Level == dragged.Level && dragged.Level + 1 < maxLevel)
            return Merge(*target, dragged, *source);
        // Both parents change before either flight starts, so each slot already counts its new
        // item while the two are in the air.
        dragged.gameObject().SetParent(holder.get());
        target->gameObject().SetParent(source->holder.get());
        if (drag) drag->GetBackToCurrentParking(this);
        if (Drag* other = target->GetDrag()) other->GetBackToCurrentParking(source);
        return;
    }
    // Two children mean a merge is under way here, since Merge parks the dragged item beside the
    // target until MergeStep removes it.
    if (count == 2) return flyBack();
    if (count > 2 || !holder) return flyBack();
    // The slot counts as taken from here on, although the item needs kMoveSeconds to arrive. This
    // is the one outcome that runs callBack.
    dragged.gameObject().SetParent(holder.get());
    const engine::Vector3 to = holder->transform().position();
    engine::Transform& moved = dragged.transform();
    engine::Tweens::Move(moved, {to.x, to.y, moved.position().z}, kMoveSeconds)
        ->OnComplete([callBack = std::move(callBack)] {
            if (callBack) callBack();
        })
        .SetTarget(&dragged.gameObject());
}

// The target stays and levels up, the dragged item is used up; the source slot gets its box at
// once. Every step is bound to the target: a replay that empties the slot ends them.
void ParkingItem::Merge(MergeItem& target, MergeItem& dragged, ParkingItem& source) {
    // The box goes in while the dragged item is still the source's child; the reparenting below
    // then leaves the box behind in the source slot.
    source.GenerateBox(&source);
    engine::Transform& c = target.transform();
    const engine::Vector3 p = c.position();
    const engine::Vector3 scale = c.localScale();
    target.EnableDrag(false);
    dragged.EnableDrag(false);
    target.ChangeSortOrder(kMergeTargetOrder);
    dragged.ChangeSortOrder(kMergeDraggedOrder);
    dragged.gameObject().SetParent(target.gameObject().parent());
    engine::Transform& d = dragged.transform();
    d.SetPosition(p);
    engine::Ref<engine::GameObject> draggedObject(&dragged.gameObject());
    engine::Ref<MergeItem> kept(&target);
    auto sequence = engine::Tweens::CreateSequence();
    // Each Append starts after the previous step and each Join runs beside it: 0.2 s apart to p.x
    // - 0.75 and p.x + 0.75, then 0.2 s back together.
    sequence->Append(engine::Tweens::Move(c, {p.x - kMergeSpread, p.y, p.z}, kMergeSlideSeconds));
    sequence->Join(engine::Tweens::Move(d, {p.x + kMergeSpread, p.y, p.z}, kMergeSlideSeconds));
    sequence->Append(engine::Tweens::Move(c, p, kMergeSlideSeconds));
    sequence->Join(engine::Tweens::Move(d, p, kMergeSlideSeconds));
    // The dragged item goes in the merge step, which would end a sequence still holding its
    // tweens: the growth is a sequence of its own.
    sequence->AppendCallback([this, kept, draggedObject, scale] {
        if (!kept) return;
        MergeStep(*kept, draggedObject.get());
        engine::Transform& grown = kept->transform();
        auto growth = engine::Tweens::CreateSequence();
        // Up to 1.4 times the size and back, 0.1 s each, so dragging returns about 0.6 s after the
        // drop.
        growth->Append(engine::Tweens::Scale(grown, scale * kMergeGrowth, kMergeGrowSeconds));
        growth->Append(engine::Tweens::Scale(grown, scale, kMergeGrowSeconds));
        growth->AppendCallback([kept] {
            if (!kept) return;
            kept->EnableDrag(true);
            kept->ChangeSortOrder(kRestOrder);
        });
        growth->SetTarget(&kept->gameObject());
    });
    sequence->SetTarget(&target.gameObject());
}

void ParkingItem::MergeStep(MergeItem& target, engine::GameObject* dragged) {
    if (dragged) {
        dragged->SetActive(false);
        engine::GameObject::Destroy(dragged);
    }
    target.Level += 1;
    target.SetSprite(true);
    const int xp = MergeXp(target.Level);
    Parking* parking = Parking::Instance;
    if (!_exp) _exp = engine::GameObject::FindObjectOfType<Exp>(true);
    if (_exp) _exp->Add(xp);
    // The level and the experience are settled by now; without a Parking only the effects and the
    // sound are left out.
    if (!parking) return;
    const engine::Vector3 at = holder ? holder->transform().position() : transform().position();
    if (parking->xpEffect) {
        engine::GameObject* effect =
            engine::GameObject::Instantiate(parking->xpEffect, &parking->gameObject());
        effect->transform().SetPosition(at);
        if (auto* info = effect->GetComponent<XpEffect>()) info->SetInfo(xp);
    }
    if (parking->xpParticleBlue) {
        engine::GameObject* particle =
            engine::GameObject::Instantiate(parking->xpParticleBlue, &parking->gameObject());
        particle->transform().SetPosition(transform().position());
        if (auto* system = particle->GetComponent<engine::ParticleSystem>()) system->Play();
        parking->MoveParticleXp(particle);
    }
    if (SoundPlayer::instance) SoundPlayer::instance->PlayMergeClip();
}

// ---------------------------------------------------------------- highlights

void ParkingItem::EnableMergeIndicator(const MergeItem& dragged) {
    MergeItem* held = Item();
    if (!indicator || !held || ParkedItemsCount() != 1) return;
    // The slot the drag began in can still hold the dragged item, which would match its own level.
    if (held == &dragged) {
        indicator->SetActive(false);
        return;
    }
    if (held->Level == dragged.Level) indicator->SetActive(true);
}

void ParkingItem::DisableMergeIndicator() {
    if (indicator) indicator->SetActive(false);
}
