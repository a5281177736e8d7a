#pragma once

#include <memory>

namespace engine {

// Base of everything that lives in the scene tree. It carries a lifetime token so that a
// Ref can tell when the object has been destroyed.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifetime() const { return life_; }

  protected:
    // Turns every Ref to this object null; the memory may live a little longer.
    void Expire() { life_.reset(); }

  private:
    std::shared_ptr<void> life_ = std::make_shared<char>();
};

// A weak reference to a scene object: null once the object has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object) : ptr_(object), life_(object ? object->lifetime() : std::weak_ptr<void>{}) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine
