#pragma once
// Base of everything that lives in a scene, and the handle that outlives it safely.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/assert.h"

namespace engine {

class Object;

/// Shared between an object and every handle to it; the object clears it when it
/// is destroyed, so a handle can never reach freed memory.
struct ObjectAnchor {
    Object* object = nullptr;
};

/// A scene object or a component: a name, an id, and an anchor for handles.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Unique for the process, never reused.
    uint64_t InstanceId() const { return _instanceId; }

    /// True from Destroy() until the object is actually freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    const std::shared_ptr<ObjectAnchor>& Anchor() const { return _anchor; }

protected:
    friend class World;
    std::string _name;
    bool _destroying = false;

private:
    uint64_t _instanceId;
    std::shared_ptr<ObjectAnchor> _anchor;
};

/// A non-owning reference to an object that reads as none once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : _anchor(object ? static_cast<const Object*>(object)->Anchor() : nullptr) {}
    Handle(T& object) : Handle(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The object, or null once it is gone.
    T* Get() const {
        return (_anchor && _anchor->object) ? static_cast<T*>(_anchor->object) : nullptr;
    }
    /// The object, which must still be there: a dead or empty handle dereferenced is a
    /// programmer error (checked in debug and sanitizer builds). Test with Get() or
    /// operator bool where the object may be gone.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _anchor.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* Live() const {
        FLING_ASSERT(_anchor != nullptr, "an empty Handle was dereferenced");
        FLING_ASSERT(_anchor->object != nullptr, "a Handle was dereferenced after its object was freed");
        return Get();
    }

    std::shared_ptr<ObjectAnchor> _anchor;
};

}  // namespace engine
