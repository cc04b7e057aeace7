/*
 * Plays named tween presets from a lazily loaded library on game objects. The Play variants find a
 * preset and choose which values and flags override it; PlayStep then checks the values against
 * the action and picks the engine tween, and Launch starts it through a descriptor that knows the
 * end value and how to reset. The library is one process-wide state, loaded on first need,
 * replaced by UseResource and dropped by Unload. Trigger works on components instead, collecting
 * the tweens they start and attaching one completion action to the longest.
 */
#include "ui/tween/tl.h"

#include <initializer_list>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "ui/tween/tl_component.h"
#include "ui/tween/tl_tween_desc.h"

using engine::GameObject;
using engine::Handle;
using engine::Tween;
using engine::Tweens;

namespace {

constexpr const char* MissingAsset = "TweensLibrary: resource file is not found!";

// `loaded` means that a load was tried, not that it worked: true with a null resource is a
// remembered failure.
struct LibraryState {
    bool loaded = false;
    std::shared_ptr<TLResource> resource;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

TLResource* Resource() {
    LibraryState& s = State();
    if (!s.loaded) {
        // Set before the attempt so that a failed load is not repeated on every call. Only Unload
        // allows another try, and UseResource can supply a library directly.
        s.loaded = true;
        try {
            s.resource = TLResource::Load();
        } catch (const TLResourceError& error) {
            engine::Log::Error(error.what());
            s.resource = nullptr;
        }
    }
    return s.resource.get();
}

void LogMissingElement(const std::string& name) {
    engine::Log::Exception("TweensLibrary: element " + name + " is not found");
}

// The transform property a preset reads and writes.
enum class Property { Position, Rotation, Scale, LocalPosition, LocalRotation };

glm::vec3 Read(const engine::Transform& t, Property p) {
    switch (p) {
        case Property::Position: return t.Position();
        case Property::Rotation: return t.EulerAngles();
        // Scale is the local scale; unlike position and rotation it has no separate world form
        // here.
        case Property::Scale: return t.LocalScale();
        case Property::LocalPosition: return t.LocalPosition();
        case Property::LocalRotation: return t.LocalEulerAngles();
    }
    return {};
}

void Write(engine::Transform& t, Property p, const glm::vec3& v) {
    switch (p) {
        case Property::Position: t.SetPosition(v); break;
        case Property::Rotation: t.SetEulerAngles(v); break;
        case Property::Scale: t.SetLocalScale(v); break;
        case Property::LocalPosition: t.SetLocalPosition(v); break;
        case Property::LocalRotation: t.SetLocalEulerAngles(v); break;
    }
}

/// Getter, absolute setter and relative setter of one property bound to its target.
/// They hold handles, so a reset that runs after the target is gone does nothing.
template <class T>
struct Accessors {
    std::function<T()> get;
    std::function<void(const T&)> set;
    std::function<void(const T&)> add;
};

Accessors<glm::vec3> VectorAccessors(GameObject* object, Property p) {
    Handle<GameObject> h(object);
    return {[h, p] { return h ? Read(h->GetTransform(), p) : glm::vec3(0.0f); },
            [h, p](const glm::vec3& v) {
                if (h) Write(h->GetTransform(), p, v);
            },
            [h, p](const glm::vec3& v) {
                // Adds to the value the property has at the time of the call, not to one
                // remembered from the start.
                if (h) Write(h->GetTransform(), p, Read(h->GetTransform(), p) + v);
            }};
}

Accessors<float> AxisAccessors(GameObject* object, Property p, int axis) {
    Handle<GameObject> h(object);
    return {[h, p, axis] { return h ? Read(h->GetTransform(), p)[axis] : 0.0f; },
            [h, p, axis](const float& v) {
                if (!h) return;
                // The whole vector is read, changed in one place and written back, so the other
                // axes keep their current values: setting axis 1 of (1, 2, 3) to 9 writes (1, 9,
                // 3).
                glm::vec3 whole = Read(h->GetTransform(), p);
                whole[axis] = v;
                Write(h->GetTransform(), p, whole);
            },
            [h, p, axis](const float& v) {
                if (!h) return;
                glm::vec3 whole = Read(h->GetTransform(), p);
                whole[axis] += v;
                Write(h->GetTransform(), p, whole);
            }};
}

/// The first component of the given visual kinds, kind by kind, each searched depth
/// first on `target` and its active descendants.
template <class I>
I* FindVisual(GameObject* target, std::initializer_list<engine::VisualKind> order) {
    // The order of kinds outranks closeness: with CanvasGroup listed first, a canvas group on a
    // deep child is chosen before a graphic on the target itself.
    for (engine::VisualKind kind : order) {
        I* found = nullptr;
        target->VisitDepthFirst(false, [&](const GameObject& o) {
            for (auto& c : o.Components()) {
                if (c->IsDestroying()) continue;
                auto* candidate = dynamic_cast<I*>(c.get());
                if (candidate && candidate->GetVisualKind() == kind) {
                    found = candidate;
                    return false;
                }
            }
            return true;
        });
        if (found) return found;
    }
    return nullptr;
}

template <class T>
const T* ValueOf(const TLValue& value) {
    // Null stands both for no value and for a value of another type. The pointer refers into
    // `value`, so it must not outlive it.
    return value && std::holds_alternative<T>(*value) ? &std::get<T>(*value) : nullptr;
}

const char* KindName(int kind) { return kind == 0 ? "a vector" : kind == 1 ? "a float" : "a colour"; }

void RequireValues(const TLElement& e, TLElementTweenType direction, const TLValue& from, const TLValue& to) {
    // The hundreds digit of an action code is the index its value must have in the variant: 104 /
    // 100 = 1, a float. New action codes and the order of the variant's alternatives must keep to
    // this.
    const int kind = static_cast<int>(e.ActionType()) / 100;
    auto fits = [kind](const TLValue& v) { return v && static_cast<int>(v->index()) == kind; };
    // Only the ends that the direction uses are checked. A To tween accepts a from value that is
    // missing or of the wrong type, and ValueOf then hands the descriptor null for it.
    bool needsFrom = direction == TLElementTweenType::From || direction == TLElementTweenType::FromTo;
    bool needsTo = direction == TLElementTweenType::To || direction == TLElementTweenType::FromTo;
    const std::string action = TLActionTypeName(e.ActionType());
    if (needsFrom && !fits(from))
        throw std::invalid_argument("TweensLibrary: " + e.Name() + " (" + action + ") needs " + KindName(kind) +
                                    " as its from value");
    if (needsTo && !fits(to))
        throw std::invalid_argument("TweensLibrary: " + e.Name() + " (" + action + ") needs " + KindName(kind) +
                                    " as its to value");
}

/// Makes the descriptor (which may jump the property), starts the tween to its end
/// value and finishes it with the preset's target, ease, relative flag and reset.
template <class T>
Tween Launch(const TLElement& e, GameObject* target, TLElementTweenType direction, const TLValue& from,
             const TLValue& to, bool isRelative, bool reset, const Accessors<T>& access,
             const std::function<Tween(const T& end, bool relative)>& start) {
    // Shared because the reset callback may run long after this function returns; the callback's
    // copy keeps the descriptor alive until then.
    auto desc = std::make_shared<TLTweenDesc<T>>(direction, access.get, access.set, access.add, ValueOf<T>(from),
                                                 ValueOf<T>(to), isRelative);
    Tween tween = start(desc->Value, desc->IsRelative());
    if (!tween) return {};
    // The relative flag is taken from the descriptor rather than from the parameter, so the tween
    // and the end value computed for it agree.
    tween.SetTarget(target).SetEase(e.Ease()).SetRelative(desc->IsRelative());
    if (reset) TL::OnComplete(tween, [desc] { desc->Reset(); });
    return tween;
}

Tween PlayStep(const TLElement& e, GameObject* target, TLElementTweenType direction, const TLValue& from,
               const TLValue& to, bool isRelative, bool reset) {
    // This check has to come first, since later messages use the target's name.
    if (!target) {
        engine::Log::Error("TweensLibrary: no object to play " + e.Name() + " on");
        return {};
    }
    if (e.IsGeneric()) {
        engine::Log::Error("TweensLibrary: can't play generic element " + target->Name());
        return {};
    }
    const TLElementActionType action = e.ActionType();
    // An unknown action gives an empty tween without a log entry, and is stopped before its code
    // is used to work out a value kind.
    if (!IsKnownTLActionType(action)) return {};
    // A missing or mistyped value throws std::invalid_argument, whereas the checks above return an
    // empty tween. Callers of the Play functions must expect both.
    RequireValues(e, direction, from, to);
    const float duration = e.GetTime();
    const int code = static_cast<int>(action);
    // The relative flag is ignored here because Launch sets it on the finished tween; the engine
    // call needs only the end value.
    auto vectorPlay = [&](Property p, auto startTween) {
        return Launch<glm::vec3>(e, target, direction, from, to, isRelative, reset, VectorAccessors(target, p),
                                 [&](const glm::vec3& end, bool) { return startTween(end); });
    };
    // Passes the relative flag on, because the single-angle turns below build a different end
    // vector for relative tweens.
    auto axisPlay = [&](Property p, int axis, auto startTween) {
        return Launch<float>(e, target, direction, from, to, isRelative, reset, AxisAccessors(target, p, axis),
                             [&](const float& end, bool relative) { return startTween(end, relative); });
    };
    switch (action) {
        case TLElementActionType::Position:
            return vectorPlay(Property::Position, [&](const glm::vec3& end) { return Tweens::Move(target, end, duration); });
        case TLElementActionType::Rotation:
            return vectorPlay(Property::Rotation, [&](const glm::vec3& end) {
                return Tweens::Rotate(target, end, duration, engine::RotateMode::Shortest);
            });
        case TLElementActionType::Scale:
            return vectorPlay(Property::Scale, [&](const glm::vec3& end) { return Tweens::Scale(target, end, duration); });
        case TLElementActionType::LocalPosition:
            return vectorPlay(Property::LocalPosition,
                              [&](const glm::vec3& end) { return Tweens::LocalMove(target, end, duration); });
        case TLElementActionType::LocalRotation:
            return vectorPlay(Property::LocalRotation, [&](const glm::vec3& end) {
                // The whole local rotation asks for Beyond360, while the world rotation and the
                // single-angle turns ask for Shortest.
                return Tweens::LocalRotate(target, end, duration, engine::RotateMode::Beyond360);
            });
        case TLElementActionType::Fade: {
            // A canvas group anywhere in the searched tree wins, then a graphic, then a sprite.
            auto* fadeable = FindVisual<engine::Fadeable>(
                target, {engine::VisualKind::CanvasGroup, engine::VisualKind::Graphic, engine::VisualKind::Sprite});
            if (!fadeable) {
                engine::Log::Error("TweensLibrary: can't fade " + target->Name());
                return Tween{};
            }
            // `fadeable` is a bare interface pointer that cannot tell whether its object still
            // exists. The handle to the component behind it can, so each accessor tests `owner`
            // before touching the pointer.
            Handle<engine::Component> owner(dynamic_cast<engine::Component*>(fadeable));
            Accessors<float> access{[owner, fadeable] { return owner ? fadeable->GetAlpha() : 0.0f; },
                                    [owner, fadeable](const float& a) {
                                        if (owner) fadeable->SetAlpha(a);
                                    },
                                    [owner, fadeable](const float& a) {
                                        if (owner) fadeable->SetAlpha(fadeable->GetAlpha() + a);
                                    }};
            return Launch<float>(e, target, direction, from, to, isRelative, reset, access,
                                 [&](const float& end, bool) { return Tweens::Fade(fadeable, end, duration); });
        }
        case TLElementActionType::Color: {
            // Canvas groups are not in this list, so an object with only a canvas group can fade
            // but not be coloured.
            auto* colorable =
                FindVisual<engine::Colorable>(target, {engine::VisualKind::Graphic, engine::VisualKind::Sprite});
            if (!colorable) {
                engine::Log::Error("TweensLibrary: can't color " + target->Name());
                return Tween{};
            }
            // Guards the bare `colorable` pointer in the same way as in the fade case.
            Handle<engine::Component> owner(dynamic_cast<engine::Component*>(colorable));
            Accessors<engine::Color> access{
                [owner, colorable] { return owner ? colorable->GetColor() : engine::Color::White(); },
                [owner, colorable](const engine::Color& c) {
                    if (owner) colorable->SetColor(c);
                },
                [owner, colorable](const engine::Color& c) {
                    if (owner) colorable->SetColor(colorable->GetColor() + c);
                }};
            return Launch<engine::Color>(e, target, direction, from, to, isRelative, reset, access,
                                         [&](const engine::Color& end, bool) {
                                             return Tweens::ColorTo(colorable, end, duration);
                                         });
        }
        // The single-axis actions have no case of their own and are worked out from their number
        // below.
        default: break;
    }
    // The per-axis actions: 101-103 world position, 104-106 world angles, 107-109 scale,
    // 110-112 local position, 113-115 local angles.
    const int axis = (code - 101) % 3;
    // Worked example: 112 - 101 = 11; 11 / 3 = 3 selects local position and 11 % 3 = 2 selects z.
    // The codes must stay in consecutive x, y, z triples for this to hold.
    switch ((code - 101) / 3) {
        case 0:
            return axisPlay(Property::Position, axis, [&](float end, bool) {
                return axis == 0 ? Tweens::MoveX(target, end, duration)
                       : axis == 1 ? Tweens::MoveY(target, end, duration)
                                   : Tweens::MoveZ(target, end, duration);
            });
        case 2:
            return axisPlay(Property::Scale, axis, [&](float end, bool) {
                return axis == 0 ? Tweens::ScaleX(target, end, duration)
                       : axis == 1 ? Tweens::ScaleY(target, end, duration)
                                   : Tweens::ScaleZ(target, end, duration);
            });
        case 3:
            return axisPlay(Property::LocalPosition, axis, [&](float end, bool) {
                return axis == 0 ? Tweens::LocalMoveX(target, end, duration)
                       : axis == 1 ? Tweens::LocalMoveY(target, end, duration)
                                   : Tweens::LocalMoveZ(target, end, duration);
            });
        case 1:
        case 4: {
            // One angle turns the short way to E; the others are asked to stay where they
            // are (relative: to move by nothing), so only the chosen angle moves.
            const bool local = (code - 101) / 3 == 4;
            const Property p = local ? Property::LocalRotation : Property::Rotation;
            return axisPlay(p, axis, [&](float end, bool relative) {
                // With current angles (10, 20, 30), axis 1 and an end of 90, an absolute turn goes
                // to (10, 90, 30) and a relative one moves by (0, 90, 0). The angles are read
                // after the descriptor was made, so any jump it caused is included.
                glm::vec3 angles = relative ? glm::vec3(0.0f) : Read(target->GetTransform(), p);
                angles[axis] = end;
                return local ? Tweens::LocalRotate(target, angles, duration, engine::RotateMode::Shortest)
                             : Tweens::Rotate(target, angles, duration, engine::RotateMode::Shortest);
            });
        }
        // Reached by codes past the last triple, such as 116, where 15 / 3 = 5.
        default: return {};
    }
}

}  // namespace

Tween TL::Play(const std::string& name, GameObject* target) {
    const TLElement* e = Get(name);
    if (!e) return {};
    // Direction, values and flags all come from the preset; the other named variants replace some
    // of them.
    return PlayStep(*e, target, e->TweenType(), e->From(), e->To(), e->IsRelative(), e->ResetOnComplete());
}

Tween TL::Play(const TLElement& element, GameObject* target) {
    // The element comes from the caller, yet nothing plays while the library is missing.
    if (!Resource()) {
        engine::Log::Error(MissingAsset);
        return {};
    }
    return PlayStep(element, target, element.TweenType(), element.From(), element.To(), element.IsRelative(),
                    element.ResetOnComplete());
}

Tween TL::PlayTo(const std::string& name, GameObject* target, const TLValue& to, bool isRelative, bool resetOnComplete) {
    const TLElement* e = Get(name);
    if (!e) return {};
    // The preset's own direction, relative flag and reset flag are overridden. Its from value is
    // still passed along but is not required for a To tween.
    return PlayStep(*e, target, TLElementTweenType::To, e->From(), to, isRelative, resetOnComplete);
}

Tween TL::PlayFrom(const std::string& name, GameObject* target, const TLValue& from, bool isRelative,
                   bool resetOnComplete) {
    const TLElement* e = Get(name);
    if (!e) return {};
    // Mirror of PlayTo: the caller's from value is required and the preset's to value is passed
    // without being checked.
    return PlayStep(*e, target, TLElementTweenType::From, from, e->To(), isRelative, resetOnComplete);
}

Tween TL::PlayFromTo(const std::string& name, GameObject* target, const TLValue& from, const TLValue& to,
                     bool isRelative, bool resetOnComplete) {
    const TLElement* e = Get(name);
    if (!e) return {};
    return PlayStep(*e, target, TLElementTweenType::FromTo, from, to, isRelative, resetOnComplete);
}

const TLElement* TL::Get(const std::string& name) {
    TLResource* resource = Resource();
    // A missing library logs two entries, one for the asset and one for the element, so the log
    // also shows which preset was wanted.
    if (!resource) {
        engine::Log::Error(MissingAsset);
        LogMissingElement(name);
        return nullptr;
    }
    const TLElement* e = resource->GetElement(name);
    if (!e) LogMissingElement(name);
    return e;
}

std::vector<TLElement>* TL::GetAll() {
    TLResource* resource = Resource();
    if (!resource) {
        engine::Log::Error(MissingAsset);
        return nullptr;
    }
    // Points into the library without owning it; the pointer must not be kept across Unload or
    // UseResource, which may destroy the library.
    return &resource->GetElements();
}

Tween TL::OnComplete(Tween tween, std::function<void()> action, bool removeOtherActions) {
    // On a tween that is no longer alive the action is dropped, not run. A caller that needs it to
    // run regardless must handle that case, as Trigger does for an empty list.
    if (!tween.IsAlive()) return tween;
    // Replacing the actions also discards a reset that Launch attached, so the property would then
    // stay at its end value.
    if (removeOtherActions) tween.SetOnComplete(std::move(action));
    else tween.OnComplete(std::move(action));
    return tween;
}

std::vector<Tween> TL::Trigger(GameObject* object, const std::string& trigger, bool includeChildren,
                               std::function<void()> onCompleteAction) {
    std::vector<Tween> tweens;
    if (object) {
        // Held as handles because starting one component's tween may destroy another; those gone
        // by their turn are skipped.
        std::vector<Handle<TLComponent>> components;
        for (TLComponent* c : includeChildren ? object->GetComponentsInChildren<TLComponent>(false)
                                              : object->GetComponents<TLComponent>())
            components.emplace_back(c);
        for (auto& c : components)
            if (c)
                if (Tween t = c->TriggerAndReturnTween(trigger)) tweens.push_back(t);
    }
    if (onCompleteAction) {
        // With nothing to wait for, the action runs at once, before Trigger returns.
        if (tweens.empty()) onCompleteAction();
        else OnComplete(GetLongest(tweens), std::move(onCompleteAction));
    }
    return tweens;
}

Tween TL::GetLongest(const std::vector<Tween>& tweens) {
    Tween best;
    double bestKey = 0.0;
    for (const Tween& t : tweens) {
        if (!t) continue;
        double key = (static_cast<double>(t.Delay()) + static_cast<double>(t.Duration(true))) * t.Loops();
        // The first live tween is taken whatever its key, and on a tie the later one wins: keys 2,
        // 3, 3 give the third.
        if (!best || key >= bestKey) {
            best = t;
            bestKey = key;
        }
    }
    return best;
}

float TL::TweensTimeScale() {
    TLResource* resource = Resource();
    if (!resource) {
        engine::Log::Error(MissingAsset);
        // Without a library the scale reads as 1, so callers can multiply by it unchanged.
        return 1.0f;
    }
    return resource->TweensTimeScale();
}

void TL::SetTweensTimeScale(float scale) {
    TLResource* resource = Resource();
    if (!resource) {
        engine::Log::Error(MissingAsset);
        return;
    }
    resource->SetTweensTimeScale(scale);
}

TLElementValueType TL::GetValueType(TLElementActionType actionType) {
    // The same hundreds rule as in RequireValues: 113 / 100 = 1. The enum's numbering has to
    // follow it.
    return static_cast<TLElementValueType>(static_cast<int>(actionType) / 100);
}

// These helpers work on copies: the caller's vector or colour stays as it was, and the result has
// to be assigned back.
glm::vec3 TL::SetX(glm::vec3 vector, float x) { return {x, vector.y, vector.z}; }
glm::vec3 TL::SetY(glm::vec3 vector, float y) { return {vector.x, y, vector.z}; }
glm::vec3 TL::SetZ(glm::vec3 vector, float z) { return {vector.x, vector.y, z}; }
engine::Color TL::SetAlpha(engine::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

void TL::UseResource(std::shared_ptr<TLResource> resource) {
    // Counts as loaded even when `resource` is null, so passing null makes the library missing
    // without a load attempt.
    State().loaded = true;
    State().resource = std::move(resource);
}

void TL::Unload() {
    // Clearing the flag makes the next use load the library again. Other owners of the shared
    // resource keep their copy of the pointer.
    State().loaded = false;
    State().resource.reset();
}
