/*
 * Registers component types, finds them by name or C++ type, and uses the tables found to create
 * components, read their defaults and call their methods. Registration fills one process-wide
 * registry: a type is added first, then linked to a base, whose fields and methods are copied at
 * that moment. A base therefore has to be registered completely before the types deriving from it.
 * Lookups return pointers into the registry, which removes no type.
 */
#include "engine/core/reflection.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "engine/base/log.h"

namespace engine {
namespace {

// The vector owns the tables on the heap, so the raw pointers in both maps stay valid as it grows.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

/// Writes nothing meaningful: defaults never hold references worth keeping.
class NullRefWriter : public RefWriter {
public:
    Json Reference(const Object*) override { return nullptr; }
};

// Reads only the first two characters, so callers can pass the rest of the text: "80FF" gives 128.
// The view must hold at least two; "8G" throws because parsing stops early.
int HexByte(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + 2, v, 16);
    if (ec != std::errc() || p != s.data() + 2) throw std::runtime_error("bad colour text");
    return v;
}

TypeInfo& ScratchTable() {
    static TypeInfo scratch;
    return scratch;
}

}  // namespace

// The text "#FF8000" becomes the bytes 255, 128, 0 with alpha 255, while the array [1, 0.5, 0]
// gets alpha 1. The colour is assigned only after every part has parsed, so a throw leaves it
// unchanged.
void FieldCodec<Color>::Read(const Json& j, Color& v, const RefResolver&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) throw std::runtime_error("colour text must be #RRGGBB or #RRGGBBAA");
        if (s[0] != '#') throw std::runtime_error("colour text must start with #");
        std::string_view t(s);
        v = Color::FromBytes(HexByte(t.substr(1)), HexByte(t.substr(3)), HexByte(t.substr(5)),
                             s.size() == 9 ? HexByte(t.substr(7)) : 255);
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) throw std::runtime_error("colour must be [r, g, b] or [r, g, b, a]");
    v = {ReadFloatField(j[0]), ReadFloatField(j[1]), ReadFloatField(j[2]), j.size() == 4 ? ReadFloatField(j[3]) : 1.0f};
}

Json FieldCodec<Color>::Write(const Color& v, RefWriter&) { return Json::array({v.r, v.g, v.b, v.a}); }

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The result points into the fields vector, so adding fields to this type can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

// Converts the argument to the kind the method was registered with, because the stored callables
// read the variant with std::get, which throws on another kind. False means an unknown method or
// an argument that a float method cannot use.
bool TypeInfo::Call(Component& component, std::string_view method, const MethodArg& arg) const {
    const MethodInfo* m = FindMethod(method);
    if (!m) return false;
    switch (m->arg) {
        case MethodInfo::Arg::None: m->call(component, MethodArg()); return true;
        case MethodInfo::Arg::Float: {
            if (auto* f = std::get_if<float>(&arg.value)) {
                m->call(component, *f);
                return true;
            }
            if (auto* s = std::get_if<std::string>(&arg.value)) {
                float value = 0;
                auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), value);
                // The whole text must be a number: "1.5" passes, "1.5s" and an empty text are
                // refused.
                if (ec == std::errc() && p == s->data() + s->size()) {
                    m->call(component, value);
                    return true;
                }
            }
            if (arg.IsNone()) {
                m->call(component, 0.0f);
                return true;
            }
            return false;
        }
        case MethodInfo::Arg::Text: {
            if (auto* s = std::get_if<std::string>(&arg.value)) {
                m->call(component, *s);
                return true;
            }
            if (auto* f = std::get_if<float>(&arg.value)) {
                // The shortest form of a float that reads back exactly takes at most 15
                // characters, so the buffer suffices and ec needs no check.
                char buffer[32];
                auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
                m->call(component, std::string(buffer, p));
                return true;
            }
            m->call(component, std::string());
            return true;
        }
    }
    return false;
}

// Null for types without a factory, that is abstract ones or those lacking a default constructor.
// The type pointer is set after construction, so a constructor cannot rely on it.
std::unique_ptr<Component> TypeInfo::Create() const {
    if (!create) return nullptr;
    std::unique_ptr<Component> c = create();
    c->_type = this;
    return c;
}

// Builds a throwaway component and writes out what its constructor left in the fields; handles
// come out as null.
Json TypeInfo::Defaults() const {
    Json out = Json::object();
    if (!create) return out;
    std::unique_ptr<Component> c = create();
    NullRefWriter refs;
    for (auto& f : fields) out[f.name] = f.write(*c, refs);
    return out;
}

// Cleared on each use so repeated registrations do not pile up fields, yet kept at one address, by
// which LinkBase recognises it.
TypeInfo& Types::Scratch() {
    ScratchTable() = TypeInfo();
    return ScratchTable();
}

TypeInfo& Types::Add(std::string name, std::type_index type) {
    Registry& r = Reg();
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    r.types.push_back(std::move(info));
    r.byName[std::move(name)] = raw;
    r.byType[type] = raw;
    return *raw;
}

void Types::LinkBase(TypeInfo& info, std::type_index base) {
    if (&info == &ScratchTable()) return;  // a repeated registration changes nothing
    TypeInfo* found = FindMutable(base);
    if (!found) {
        Log::Error("type '" + info.name + "' is registered before its base type; register the base first");
        return;
    }
    // Only the first base counts; linking again would copy the tables twice.
    if (info.base) return;
    info.base = found;
    info.fields.insert(info.fields.begin(), found->fields.begin(), found->fields.end());
    // Lookup takes the first match, so inherited methods go behind the type's own: a "Fire"
    // registered before the link wins over the base's "Fire".
    info.methods.insert(info.methods.end(), found->methods.begin(), found->methods.end());
}

TypeInfo* Types::FindMutable(std::type_index type) {
    auto it = Reg().byType.find(type);
    return it == Reg().byType.end() ? nullptr : it->second;
}

const TypeInfo* Types::Find(std::string_view name) {
    auto it = Reg().byName.find(name);
    return it == Reg().byName.end() ? nullptr : it->second;
}

// typeid gives the object's dynamic type and the match is exact, so an unregistered subclass
// yields null even if its base is registered.
const TypeInfo* Types::FindByInstance(const Component& component) {
    return FindMutable(typeid(component));
}

std::vector<const TypeInfo*> Types::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : Reg().types) out.push_back(t.get());
    return out;
}

}  // namespace engine
