/*
 * Numbers objects from 1 upwards and ties each one's shared anchor to its lifetime for handles.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : _instanceId(g_nextInstanceId++), _anchor(std::make_shared<ObjectAnchor>()) {
    _anchor->object = this;
}

Object::~Object() { _anchor->object = nullptr; }

}  // namespace engine
