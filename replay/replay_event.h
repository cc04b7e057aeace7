#pragma once
// One named happening of a run, replayed by calling the same method on the same object.

#include <string>
#include <string_view>
#include <variant>

#include "engine/nrbf/codec.h"

/// The parameter handed to an event's method: none, a float or a text.
using ReplayEventParameter = std::variant<std::monostate, float, std::string>;

/// An event at a time since the recording's origin.
class ReplayEvent {
public:
    /// An empty event (the decoder fills it).
    ReplayEvent() = default;
    /// Sets all four members.
    ReplayEvent(float time, std::string objectPath, std::string methodName, ReplayEventParameter parameter)
        : _time(time), _gameObjectPath(std::move(objectPath)), _methodName(std::move(methodName)),
          _methodParameter(std::move(parameter)) {}

    /// Seconds since the recording's origin when it was added.
    float Time() const { return _time; }
    /// Path of the receiving object below the recording root.
    const std::string& GameObjectPath() const { return _gameObjectPath; }
    /// The receiver's method.
    const std::string& MethodName() const { return _methodName; }
    /// The parameter handed to the method.
    const ReplayEventParameter& MethodParameter() const { return _methodParameter; }

    /// The class record's name in replay files.
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayEvent";
    /// The four members, in file order.
    static void NrbfMap(auto&& self, auto& m) {
        m("Time", self._time);
        m("GameObjectPath", self._gameObjectPath);
        m("MethodName", self._methodName);
        m("MethodParameter", self._methodParameter);
    }

private:
    float _time = 0;
    std::string _gameObjectPath;
    std::string _methodName;
    ReplayEventParameter _methodParameter;
};
