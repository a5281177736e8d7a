#pragma once

#include "engine/core/GameObject.h"

namespace engine {

enum class DuplicateRule { DestroyObject, DestroyComponent };

// First wins: registers self in field, or destroys the later copy. Returns whether self won.
template <class T>
bool ClaimFirstInstance(T*& field, T* self, DuplicateRule rule = DuplicateRule::DestroyObject) {
    if (field == nullptr || field == self) {
        field = self;
        return true;
    }
    if (rule == DuplicateRule::DestroyObject) {
        GameObject::Destroy(&self->gameObject());
    } else {
        GameObject::Destroy(self);
    }
    return false;
}

// Newest wins: the earlier instance is destroyed (its component only) and self takes the field.
template <class T>
void ClaimNewestInstance(T*& field, T* self) {
    if (field && field != self) GameObject::Destroy(field);
    field = self;
}

// For OnDestroy: clears the field when it still names self.
template <class T>
void ReleaseInstance(T*& field, const T* self) {
    if (field == self) field = nullptr;
}

}  // namespace engine
