#pragma once
// The game's tween library: plays the presets of the preset asset on scene objects and
// hands back the tween, so callers can switch it to real time, read its length or add
// completion actions. Its log lines call it "TweensLibrary".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "ui/tween/tl_element.h"
#include "ui/tween/tl_resource.h"

/// Plays presets. The asset "TL/TLResource" is loaded on first use and kept for the
/// process; when it is missing every play logs "TweensLibrary: resource file is not
/// found!" and gives no tween. A play never throws for a missing asset, preset or
/// component: it logs the reason and gives no tween, leaving the target unchanged.
/// Tweens start on game time, without delay, with one loop; the callers change that.
/// Main thread only.
class TL {
public:
    /// Plays preset `name` on `target` with its own direction, values and flags.
    static engine::Tween Play(const std::string& name, engine::GameObject* target);
    /// Plays a given preset (one from the asset or made in code); the asset must be loaded.
    static engine::Tween Play(const TLElement& element, engine::GameObject* target);
    /// Plays preset `name` in direction To with the caller's end value and flags. The
    /// value must be of the preset's kind (a float for Fade and the per-axis actions, a
    /// vector for whole vectors, a colour for Color): std::invalid_argument otherwise,
    /// before anything changes.
    static engine::Tween PlayTo(const std::string& name, engine::GameObject* target, const TLValue& to,
                                bool isRelative, bool resetOnComplete);
    /// Plays preset `name` in direction From with the caller's from value and flags.
    static engine::Tween PlayFrom(const std::string& name, engine::GameObject* target, const TLValue& from,
                                  bool isRelative, bool resetOnComplete);
    /// Plays preset `name` in direction FromTo with the caller's values and flags.
    static engine::Tween PlayFromTo(const std::string& name, engine::GameObject* target, const TLValue& from,
                                    const TLValue& to, bool isRelative, bool resetOnComplete);

    /// The preset named `name`, or null (logged).
    static const TLElement* Get(const std::string& name);
    /// The asset's preset array itself, or null (logged) when the asset is missing.
    static std::vector<TLElement>* GetAll();

    /// Appends `action` to the tween's completion actions (or, with
    /// `removeOtherActions`, makes it the only one) and returns the same tween. On no
    /// tween, or one that is no longer alive, the action is dropped and never runs, so
    /// a caller that waits for a completion must treat "no tween" as done at once.
    static engine::Tween OnComplete(engine::Tween tween, std::function<void()> action, bool removeOtherActions = false);

    /// Plays the trigger components (TLComponent) of `object` (and, with
    /// `includeChildren`, of its active descendants, depth first) whose custom trigger
    /// is `trigger`; returns the tweens they started. `onCompleteAction` runs when the
    /// longest of them completes (GetLongest), or at once when none started.
    static std::vector<engine::Tween> Trigger(engine::GameObject* object, const std::string& trigger,
                                              bool includeChildren, std::function<void()> onCompleteAction);
    /// The tween with the largest (delay + duration with loops) x loop count; the loop
    /// count thus counts twice, and an endless tween (-1 loops) ranks below every finite
    /// one. Among equal keys the later one wins; none for an empty list.
    static engine::Tween GetLongest(const std::vector<engine::Tween>& tweens);

    /// The tween library's global time scale; 1 (logged) when the asset is missing.
    static float TweensTimeScale();
    /// Sets it; only when the asset is loaded (logged otherwise).
    static void SetTweensTimeScale(float scale);

    /// The value kind of an action type: its value divided by 100.
    static TLElementValueType GetValueType(TLElementActionType actionType);
    static glm::vec3 SetX(glm::vec3 vector, float x);
    static glm::vec3 SetY(glm::vec3 vector, float y);
    static glm::vec3 SetZ(glm::vec3 vector, float z);
    static engine::Color SetAlpha(engine::Color color, float alpha);

    /// Uses `resource` as the asset from now on (null: as if it were missing); tests.
    static void UseResource(std::shared_ptr<TLResource> resource);
    /// Forgets the asset so the next use loads it again; tests.
    static void Unload();
};
