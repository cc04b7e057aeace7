#pragma once
// Component types known by name: how the scene loader creates them, which fields
// scene files may set (with their code defaults), and which methods can be called by
// name (messages). Nothing else can be reached by name. The files that register types
// include this (with the whole JSON library); headers need only type_info.h.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/field_numbers.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

namespace engine {

// Numbers are range-checked (engine/core/field_numbers.h): a value the field cannot
// hold is an error of the file, not a wrapped or undefined value.
#define FLING_SIMPLE_CODEC(Type, read)                                            \
    template <>                                                                   \
    struct FieldCodec<Type> {                                                     \
        static void Read(const Json& j, Type& v, const RefResolver&) { v = read; } \
        static Json Write(const Type& v, RefWriter&) { return Json(v); }          \
    };
FLING_SIMPLE_CODEC(bool, j.get<bool>())
FLING_SIMPLE_CODEC(int, ReadIntegerField<int>(j))
FLING_SIMPLE_CODEC(int64_t, ReadIntegerField<int64_t>(j))
FLING_SIMPLE_CODEC(uint32_t, ReadIntegerField<uint32_t>(j))
FLING_SIMPLE_CODEC(float, ReadFloatField(j))
FLING_SIMPLE_CODEC(double, ReadDoubleField(j))
FLING_SIMPLE_CODEC(std::string, j.get<std::string>())
#undef FLING_SIMPLE_CODEC

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, const RefResolver&) { v = ReadEnumField<E>(j); }
    static Json Write(const E& v, RefWriter&) { return Json(static_cast<int>(v)); }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const Json& j, V& v, const RefResolver&) {
        if (!j.is_array() || j.size() > N) throw std::runtime_error("expected an array of up to " + std::to_string(N) + " numbers");
        for (glm::length_t i = 0; i < static_cast<glm::length_t>(j.size()); ++i) v[i] = ReadFloatField(j[i]);
    }
    static Json Write(const V& v, RefWriter&) {
        Json j = Json::array();
        for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
        return j;
    }
};


template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const Json& j, Handle<T>& v, const RefResolver& refs) {
        Object* o = refs.Resolve(j);
        if (!o) {
            v = nullptr;
            return;
        }
        if (auto* t = dynamic_cast<T*>(o)) {
            v = t;
            return;
        }
        // A reference to an object where a component is wanted means that object's component.
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                v = go->GetComponent<T>();
                if (v) return;
            }
        }
        throw std::runtime_error("reference to '" + o->Name() + "' is not of the field's type");
    }
    static Json Write(const Handle<T>& v, RefWriter& refs) { return refs.Reference(v.Get()); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(const Json& j, std::vector<E>& v, const RefResolver& refs) {
        if (!j.is_array()) throw std::runtime_error("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::Read(j[i], v[i], refs);
    }
    static Json Write(const std::vector<E>& v, RefWriter& refs) {
        Json j = Json::array();
        for (auto& e : v) j.push_back(FieldCodec<E>::Write(e, refs));
        return j;
    }
};

template <class T>
class TypeBuilder;

/// The registry of component types.
class Types {
public:
    /// Registers T under `name`. A type is registered once: later calls change nothing,
    /// since parsed scene data points into the first registration's field tables.
    template <class T>
    static TypeBuilder<T> Register(std::string name);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* FindByInstance(const Component& component);
    static std::vector<const TypeInfo*> All();

private:
    template <class T>
    friend class TypeBuilder;
    static TypeInfo& Add(std::string name, std::type_index type);
    /// Where repeated registrations write: a table nobody reads.
    static TypeInfo& Scratch();
    static TypeInfo* FindMutable(std::type_index type);
    /// Records `base` as the base of `info` and copies its fields and methods; a base
    /// that is not registered yet is an error of the registration order.
    static void LinkBase(TypeInfo& info, std::type_index base);
};

/// Declares the fields and methods of a registered type.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// Derives from the registered type B: inherits its fields and methods, and queries
    /// for B (by type name or in templates) find T. Register B first.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        Types::LinkBase(_info, typeid(B));
        return *this;
    }

    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const Json& j, const RefResolver& refs) {
            FieldCodec<V>::Read(j, static_cast<T&>(c).*member, refs);
        };
        f.write = [member](const Component& c, RefWriter& refs) {
            return FieldCodec<V>::Write(static_cast<const T&>(c).*member, refs);
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        return AddMethod(std::move(name), MethodInfo::Arg::None,
                         [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(float)) {
        return AddMethod(std::move(name), MethodInfo::Arg::Float, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::get<float>(a.value));
        });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(const std::string&)) {
        return AddMethod(std::move(name), MethodInfo::Arg::Text, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::get<std::string>(a.value));
        });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(std::string)) {
        return AddMethod(std::move(name), MethodInfo::Arg::Text, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::get<std::string>(a.value));
        });
    }

private:
    TypeBuilder& AddMethod(std::string name, MethodInfo::Arg arg, std::function<void(Component&, const MethodArg&)> call) {
        std::erase_if(_info.methods, [&](const MethodInfo& m) { return m.name == name; });
        _info.methods.push_back({std::move(name), arg, std::move(call)});
        return *this;
    }
    TypeInfo& _info;
};

template <class T>
TypeBuilder<T> Types::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (FindMutable(typeid(T))) return TypeBuilder<T>(Scratch());
    TypeInfo& info = Add(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    return TypeBuilder<T>(info);
}

}  // namespace engine
