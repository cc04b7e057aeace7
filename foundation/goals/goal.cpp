/*
 * Words a goal as a localised sentence and measures progress against its target. The constructor
 * settles the one-run flag first and then stores the sentence from Describe, so a later language
 * change leaves that sentence as it was. The overloads without an argument feed the saved progress
 * into those that take one. The completion test and the displayed counter share one rounding, so
 * they agree with each other.
 */
#include "foundation/goals/goal.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/utilities/ks_utilites.h"

namespace {

std::string T(const std::string& key) { return Sl::GetValue(key); }
// Gives the plural form that suits n; callers put the number itself into the sentence separately.
std::string P(const std::string& key, std::int32_t n) { return Sl::GetValue(key, n); }

// NaN and infinity count as 0, so they cannot complete a goal with a positive target. Halves go to
// the even neighbour: 8.5 gives 8, but 9.5 gives 10.
std::int32_t Rounded(float progress) {
    return KSUtilites::RoundToInt(std::isfinite(progress) ? progress : 0.0f, MidpointRounding::ToEven);
}

float SavedProgress() {
    auto cached = BaseGameData<PlayerData>::Cached();
    return cached ? cached->GoalValue() : 0.0f;
}

}  // namespace

Goal::Goal(std::int32_t reward, GoalType type, std::int32_t amount, bool inOneFlingout,
           std::optional<std::string> additional)
    : _reward(reward),
      _type(type),
      _amount(amount),
      _inOneFlingout(inOneFlingout || type == GoalType::Velocity),
      _additional(std::move(additional)) {
    // Reads the members, not the parameters: additional has been moved from by now, and
    // _inOneFlingout already includes the Velocity rule.
    _description = Describe(_type, _amount, _inOneFlingout, _additional);
}

std::optional<std::string> Goal::Describe(GoalType type, std::int32_t amount, bool inOneFlingout,
                                          const std::optional<std::string>& additional) {
    const std::string n = std::to_string(amount);
    auto three = [](const std::string& a, const std::string& b, const std::string& c) {
        return KSUtilites::ToFormat("{0} {1} {2}", a, b, c);
    };
    auto four = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        return KSUtilites::ToFormat("{0} {1} {2} {3}", a, b, c, d);
    };
    std::optional<std::string> text;
    switch (type) {
        case GoalType::Score:
            text = T("GoalScore") + " " + n + " " + P("NPoints", amount);
            break;
        case GoalType::Bones: {
            const bool anyBone = !additional || additional->empty();
            // The region name completes the key, so "Leg" looks up "GoalBreakLeg"; a new region
            // needs a text under such a key.
            text = four(T("GoalBreak"), anyBone ? T("GoalBones") : T("GoalBreak" + *additional), n, P("NTimes", amount));
            break;
        }
        case GoalType::Flips:
            text = three(T("GoalMake"), n, P("NFlips", amount));
            break;
        case GoalType::Air:
            text = three(T("GoalAir"), n, P("NSeconds", amount));
            break;
        case GoalType::VehicleParts:
            text = three(T("GoalBreak"), n, P("NVehicleParts", amount));
            break;
        case GoalType::ScoreWithoutVehicle:
            text = four(T("GoalScore"), n, P("NPoints", amount), T("GoalWithoutVehicle"));
            break;
        case GoalType::Velocity:
            // The looked-up text is itself the pattern here, so the translation decides where the
            // number stands.
            text = KSUtilites::ToFormat(T("GoalVelocity"), n);
            break;
        case GoalType::TNT:
            text = KSUtilites::ToFormat(T("GoalTNT"), n);
            break;
        case GoalType::Arrows:
            text = three(T("GoalArrows"), n, P("NTimes", amount));
            break;
        case GoalType::Saws:
            text = three(T("GoalSaws"), n, P("NTimes", amount));
            break;
        case GoalType::ScoreAlive:
            text = four(T("GoalScore"), n, P("NPoints", amount), T("GoalAlive"));
            break;
        case GoalType::Meters:
            text = three(T("GoalMeters"), n, P("NMeters", amount));
            break;
    }
    // A type that no case handled still has no text here; value_or lets the suffix be added to an
    // empty start instead of reading an empty optional.
    if (inOneFlingout) text = text.value_or("") + " " + T("GoalOnce");
    return text;
}

bool Goal::CheckForComplete() const { return IsCompletedBy(SavedProgress()); }

bool Goal::IsCompletedBy(float progress) const { return Rounded(progress) >= _amount; }

std::string Goal::GetAmountDescription() const { return GetAmountDescription(SavedProgress()); }

std::string Goal::GetAmountDescription(float progressValue) const {
    // Capping at the target comes first and the floor of 0 last, so even a negative target shows
    // 0. With a target of 10, a progress of 12.4 shows 10 and -3 shows 0.
    const std::int32_t progress = std::max<std::int32_t>(0, std::min(Rounded(progressValue), _amount));
    std::string text = "(";
    text += std::to_string(progress);
    text += " / ";
    text += std::to_string(_amount);
    text += ")";
    return text;
}
