/*
 * Runs the calls wired to an event and converts them to and from scene JSON. Read rebuilds the
 * list from an array of entries, Invoke passes each entry's method name and argument to its
 * target, and Write gives back the form that Read takes. List order is run order and is kept both
 * ways.
 */
#include "ui/tween/tl_event.h"

#include "engine/base/log.h"
#include "engine/core/field_numbers.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

void TLEvent::Invoke() const {
    // A call may change the list (a component rewired); run a copy.
    const std::vector<TLEventCall> calls = Calls;
    for (const TLEventCall& call : calls) {
        // Resolved when the call's turn comes, so a target destroyed by an earlier call of the
        // same run is skipped.
        engine::Object* target = call.Target.Get();
        if (!target) continue;
        bool reached = false;
        if (auto* object = dynamic_cast<engine::GameObject*>(target)) {
            reached = object->SendMessage(call.Method, call.Argument) > 0;
        } else if (auto* component = dynamic_cast<engine::Component*>(target)) {
            // A lookup that finds no type leaves reached false and ends in the warning below, as
            // does a target that is neither object nor component.
            const engine::TypeInfo* type = engine::Types::FindByInstance(*component);
            reached = type && type->Call(*component, call.Method, call.Argument);
        }
        if (!reached) engine::Log::Warning("Event call " + call.Method + " reached nothing on " + target->Name(), target);
    }
}

void engine::FieldCodec<TLEvent>::Read(const Json& j, TLEvent& v, const RefResolver& refs) {
    if (!j.is_array()) throw std::runtime_error("expected a list of calls");
    // Cleared before the entries are checked, so a bad third entry throws with the first two
    // already in the list.
    v.Calls.clear();
    for (const Json& entry : j) {
        if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string())
            throw std::runtime_error("a call needs a \"method\" text");
        TLEventCall call;
        if (entry.contains("target")) FieldCodec<Handle<Object>>::Read(entry["target"], call.Target, refs);
        call.Method = entry["method"].get<std::string>();
        if (entry.contains("argument")) {
            const Json& a = entry["argument"];
            if (a.is_number()) call.Argument = MethodArg(engine::ReadFloatField(a));
            else if (a.is_string()) call.Argument = MethodArg(a.get<std::string>());
            else if (!a.is_null()) throw std::runtime_error("a call's argument is a number or a text");
        }
        v.Calls.push_back(std::move(call));
    }
}

engine::Json engine::FieldCodec<TLEvent>::Write(const TLEvent& v, RefWriter& refs) {
    Json list = Json::array();
    for (const TLEventCall& call : v.Calls) {
        Json entry = {{"target", FieldCodec<Handle<Object>>::Write(call.Target, refs)}, {"method", call.Method}};
        // An argument that is neither float nor text writes no "argument" key, and Read then
        // leaves the call's argument at its default.
        if (auto* f = std::get_if<float>(&call.Argument.value)) entry["argument"] = *f;
        if (auto* s = std::get_if<std::string>(&call.Argument.value)) entry["argument"] = *s;
        list.push_back(std::move(entry));
    }
    return list;
}
