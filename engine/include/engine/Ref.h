#pragma once
// Intrusive reference counting.
//
// Every engine object starts with one reference. `create()` functions hand that reference to the
// auto-release pool, which drops it at the end of the frame: an object that nobody retained by then dies.
// Parents retain their children; actions retain their targets while they run; RefPtr retains what it holds.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    // Inline: every RefPtr ends in one, and the frame's loops hold many.
    void release() {
        assert(referenceCount_ > 0);
        if (--referenceCount_ == 0) delete this;
    }
    // Queues one release for the end of the frame. Returns this, for chaining.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    uint32_t referenceCount_ = 1;
};

// The frame's pool of pending releases; the director drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases every queued object (objects queued while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer over a Ref: retains on copy-in, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { if (ptr_) ptr_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(ptr_, o.ptr_); return *this; }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& o) const { return ptr_ == o.ptr_; }
    bool operator==(const T* p) const { return ptr_ == p; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(ptr_, o.ptr_); }

private:
    T* ptr_ = nullptr;
};

// Runs T's init with the given arguments; returns an auto-released object, or null when init fails.
// Game classes use it as:  static Foo* create() { return engine::createRef<Foo>(); }
template <class T, class... Args>
T* createRef(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

// The end of a create() whose constructor is not public:
//     auto* sprite = new Sprite(); return createdOrNull(sprite, sprite->initWithFile(file));
// Auto-releases the object when its init succeeded; otherwise destroys it and returns null.
template <class T>
T* createdOrNull(T* object, bool initialized) {
    if (initialized) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

}  // namespace engine
