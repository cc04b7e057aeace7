#pragma once
// An event wired in scene data: a list of calls of registered methods on scene objects.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

/// One wired call: the method `Method` of the object or component `Target`, with an
/// optional float or text argument.
struct TLEventCall {
    engine::Handle<engine::Object> Target;
    std::string Method;
    engine::MethodArg Argument;
};

/// The calls a scene wires to an event, run in order when it is raised.
/// Scene data: [ { "target": { "ref": 3 }, "method": "Play", "argument": 0.5 }, ... ]
/// ("argument" is optional: a number or a text).
struct TLEvent {
    std::vector<TLEventCall> Calls;

    bool Empty() const { return Calls.empty(); }
    /// Runs every call in order. A call on an object reaches every component of it that
    /// has the method (GameObject::SendMessage); on a component, that component only. A
    /// destroyed target is skipped; a method nobody has is logged as a warning.
    void Invoke() const;
};

template <>
struct engine::FieldCodec<TLEvent> {
    static void Read(const Json& j, TLEvent& v, const RefResolver& refs);
    static Json Write(const TLEvent& v, RefWriter& refs);
};
