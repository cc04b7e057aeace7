#pragma once
// What a component's header needs to declare how its own field types read from and
// write to scene data, and what readers of the type tables see: the registered type,
// its fields and methods. Only the JSON declarations come with it; the codecs of the
// common types and the registry are in reflection.h, for the files that register types.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

using Json = nlohmann::json;

/// The optional argument of a method called by name: none, a float or a text.
struct MethodArg {
    std::variant<std::monostate, float, std::string> value;

    MethodArg() = default;
    MethodArg(float f) : value(f) {}
    MethodArg(std::string s) : value(std::move(s)) {}
    MethodArg(const char* s) : value(std::string(s)) {}
    bool IsNone() const { return value.index() == 0; }
};

/// Turns reference entries of scene data into objects while a file is instantiated.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// The object a reference entry names, or null.
    virtual Object* Resolve(const Json& entry) const = 0;
};

/// Turns object pointers into reference entries while live objects are written out.
class RefWriter {
public:
    virtual ~RefWriter() = default;
    virtual Json Reference(const Object* object) = 0;
};

/// How a field type reads from and writes to scene data. Specialise for new types.
template <class V, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<Color> {
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(const Json& j, Color& v, const RefResolver&);
    static Json Write(const Color& v, RefWriter&);
};

/// A field scene data can set.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, const RefResolver&)> read;
    std::function<Json(const Component&, RefWriter&)> write;
};

/// A method that can be called by name.
struct MethodInfo {
    enum class Arg { None, Float, Text };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, const MethodArg&)> call;
};

/// A registered component type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// The registered type it derives from (`TypeBuilder::Base`), or null.
    const TypeInfo* base = nullptr;

    /// True when this is the named type or derives from it through registered bases,
    /// so a query for a base type finds every derived one.
    bool IsA(std::string_view typeName) const;
    bool IsA(const TypeInfo& other) const;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    /// Calls `method` on `component`; false when the type has no such method or the
    /// argument cannot be given to it (a text that is not a number for a float
    /// method). A method without a parameter ignores the argument.
    bool Call(Component& component, std::string_view method, const MethodArg& arg) const;
    /// A new component of this type with its fields set from scene data.
    std::unique_ptr<Component> Create() const;
    /// Field values of a freshly made instance: the code defaults.
    Json Defaults() const;
};

}  // namespace engine
