#pragma once
// The base of everything that lives in a scene (objects and their components), and weak references to it.
//
// An object is alive from its creation until the end of the frame in which it was destroyed. A `Ref` to it
// reads as empty from then on, so tweens, routines and callbacks holding one can tell the object has gone
// without ever touching freed memory.

#include <memory>

namespace engine {

// Shared between an object and every Ref to it; outlives the object.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() = default;
  // A copy is a new object with a life of its own.
  Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  // True once the object has actually been destroyed (end of the frame of its Destroy).
  bool IsDestroyed() const { return !life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// A weak reference to an Object (or a class derived from it). Empty when made from nullptr and
// once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object), life_(object ? object->Life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : object_(other.object_), life_(other.life_) {}

  T* Get() const { return life_ && life_->alive ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() {
    object_ = nullptr;
    life_.reset();
  }
  // Two refs are equal when they name the same object, alive or not.
  bool operator==(const Ref& other) const { return object_ == other.object_; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  template <class U>
  friend class Ref;
  T* object_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
