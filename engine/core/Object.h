#pragma once
#include <memory>

namespace engine {

// Base of everything the engine owns and hands out: it carries the "still alive?" token that Ref reads.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

// A weak reference to an engine object: turns null once the object is gone. Hold these across frames,
// never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, like assigning a pointer
        if (p) {
            alive_ = static_cast<const Object*>(p)->aliveToken();
            ptr_ = p;
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() {
        alive_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::shared_ptr<bool> alive_;
    T* ptr_ = nullptr;
};

}  // namespace engine
