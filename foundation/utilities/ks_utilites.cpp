/*
 * Implements the shared helpers as thin calls on engine objects plus a few self-contained
 * algorithms. Single-axis transform setters go through one read-change-write helper, and the scale
 * setters wrap the local ones in a detach and reattach of the parent. Both delay calls start the
 * same coroutine on the owning component. The integer roundings share a saturating conversion, and
 * the device report is gathered in one step and turned into text in another, so the text can be
 * made from any set of facts.
 */
#include "foundation/utilities/ks_utilites.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include <SDL.h>

#include "engine/base/system.h"
#include "engine/graphics/sprite_renderer.h"

namespace {

// Saturating conversion of an already integral double: NaN gives 0.
std::int32_t SaturateToInt(double value) {
    // NaN needs its own test because it compares false with both limits. The limits are checked
    // before the cast, since converting a double outside the integer range is undefined behaviour.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void CollectChildren(const engine::GameObject& object, bool recursive, std::vector<engine::GameObject*>& out) {
    for (const auto& child : object.Children()) {
        // Skipping here also leaves out the whole subtree of a child that is being destroyed,
        // because the descent comes later in the loop.
        if (child->IsDestroying()) continue;
        out.push_back(child.get());
        if (recursive) CollectChildren(*child, true, out);
    }
}

// Bytes the process holds now (resident set), the nearest measure of what the engine allocated.
std::int64_t ResidentBytes() {
    // The first two fields of statm are the total and the resident page counts; the first is read
    // only to reach the second. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // Counts a page as 4096 bytes: 25600 resident pages give 104857600 bytes, shown as 100 in the
    // report.
    return static_cast<std::int64_t>(resident) * 4096;
}

/// Sets one axis (0 x, 1 y, 2 z) of a transform value read by `get` and written by `set`.
template <class Get, class Set>
void SetAxis(engine::Transform& t, int axis, float v, Get get, Set set) {
    // The getter and setter must belong to the same space, world with world or local with local. A
    // mixed pair would write the two untouched components into the wrong space.
    glm::vec3 value = (t.*get)();
    value[axis] = v;
    (t.*set)(value);
}

}  // namespace

void KSUtilites::SetPosition(engine::Transform& t, float x, float y, float z) { t.SetPosition({x, y, z}); }
void KSUtilites::SetPosition(engine::Transform& t, float x, float y) { t.SetPosition({x, y, t.Position().z}); }
void KSUtilites::SetPositionX(engine::Transform& t, float v) { SetAxis(t, 0, v, &engine::Transform::Position, &engine::Transform::SetPosition); }
void KSUtilites::SetPositionY(engine::Transform& t, float v) { SetAxis(t, 1, v, &engine::Transform::Position, &engine::Transform::SetPosition); }
void KSUtilites::SetPositionZ(engine::Transform& t, float v) { SetAxis(t, 2, v, &engine::Transform::Position, &engine::Transform::SetPosition); }
void KSUtilites::SetLocalPosition(engine::Transform& t, float x, float y, float z) { t.SetLocalPosition({x, y, z}); }
void KSUtilites::SetLocalPositionX(engine::Transform& t, float v) { SetAxis(t, 0, v, &engine::Transform::LocalPosition, &engine::Transform::SetLocalPosition); }
void KSUtilites::SetLocalPositionY(engine::Transform& t, float v) { SetAxis(t, 1, v, &engine::Transform::LocalPosition, &engine::Transform::SetLocalPosition); }
void KSUtilites::SetLocalPositionZ(engine::Transform& t, float v) { SetAxis(t, 2, v, &engine::Transform::LocalPosition, &engine::Transform::SetLocalPosition); }
void KSUtilites::SetRotation(engine::Transform& t, float x, float y, float z) { t.SetEulerAngles({x, y, z}); }
void KSUtilites::SetRotationX(engine::Transform& t, float v) { SetAxis(t, 0, v, &engine::Transform::EulerAngles, &engine::Transform::SetEulerAngles); }
void KSUtilites::SetRotationY(engine::Transform& t, float v) { SetAxis(t, 1, v, &engine::Transform::EulerAngles, &engine::Transform::SetEulerAngles); }
void KSUtilites::SetRotationZ(engine::Transform& t, float v) { SetAxis(t, 2, v, &engine::Transform::EulerAngles, &engine::Transform::SetEulerAngles); }
void KSUtilites::SetLocalRotation(engine::Transform& t, float x, float y, float z) { t.SetLocalEulerAngles({x, y, z}); }
void KSUtilites::SetLocalRotationX(engine::Transform& t, float v) { SetAxis(t, 0, v, &engine::Transform::LocalEulerAngles, &engine::Transform::SetLocalEulerAngles); }
void KSUtilites::SetLocalRotationY(engine::Transform& t, float v) { SetAxis(t, 1, v, &engine::Transform::LocalEulerAngles, &engine::Transform::SetLocalEulerAngles); }
void KSUtilites::SetLocalRotationZ(engine::Transform& t, float v) { SetAxis(t, 2, v, &engine::Transform::LocalEulerAngles, &engine::Transform::SetLocalEulerAngles); }
void KSUtilites::SetLocalScale(engine::Transform& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }
void KSUtilites::SetLocalScale(engine::Transform& t, float s) { t.SetLocalScale({s, s, s}); }
void KSUtilites::SetLocalScaleX(engine::Transform& t, float v) { SetAxis(t, 0, v, &engine::Transform::LocalScale, &engine::Transform::SetLocalScale); }
void KSUtilites::SetLocalScaleY(engine::Transform& t, float v) { SetAxis(t, 1, v, &engine::Transform::LocalScale, &engine::Transform::SetLocalScale); }
void KSUtilites::SetLocalScaleZ(engine::Transform& t, float v) { SetAxis(t, 2, v, &engine::Transform::LocalScale, &engine::Transform::SetLocalScale); }

namespace {
template <class F>
void Detached(engine::Transform& t, F&& change) {
    // The parent has to be remembered before detaching, as the transform no longer refers to it
    // afterwards. For an object without a parent both SetParent calls pass null.
    engine::Transform* parent = t.Parent();
    t.SetParent(nullptr, false);
    change();
    t.SetParent(parent, false);
}
}  // namespace

void KSUtilites::SetScale(engine::Transform& t, float x, float y, float z) {
    // The lambda runs before Detached returns, so capturing the arguments by reference is enough.
    Detached(t, [&] { SetLocalScale(t, x, y, z); });
}
void KSUtilites::SetScale(engine::Transform& t, float s) {
    Detached(t, [&] { SetLocalScale(t, s); });
}
void KSUtilites::SetScaleX(engine::Transform& t, float v) {
    // The single-axis setter reads the scale after the detach, so the other two axes are written
    // back with the values they have at that moment.
    Detached(t, [&] { SetLocalScaleX(t, v); });
}
void KSUtilites::SetScaleY(engine::Transform& t, float v) {
    Detached(t, [&] { SetLocalScaleY(t, v); });
}
void KSUtilites::SetScaleZ(engine::Transform& t, float v) {
    Detached(t, [&] { SetLocalScaleZ(t, v); });
}

// Channels are stored as given, without clamping, here and in the single-channel setters below.
void KSUtilites::SetColor(engine::SpriteRenderer& sprite, float r, float g, float b, float a) {
    sprite.Tint = engine::Color{r, g, b, a};
}
void KSUtilites::SetColorR(engine::SpriteRenderer& sprite, float v) { sprite.Tint.r = v; }
void KSUtilites::SetColorG(engine::SpriteRenderer& sprite, float v) { sprite.Tint.g = v; }
void KSUtilites::SetColorB(engine::SpriteRenderer& sprite, float v) { sprite.Tint.b = v; }
void KSUtilites::SetColorA(engine::SpriteRenderer& sprite, float v) { sprite.Tint.a = v; }

// The list is a snapshot of pointers that do not own their objects: it does not follow later
// changes to the hierarchy, and an entry must not be used once its object is gone.
std::vector<engine::GameObject*> KSUtilites::GetChildren(const engine::GameObject& object, bool recursive) {
    std::vector<engine::GameObject*> out;
    CollectChildren(object, recursive, out);
    return out;
}

// The action is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could outlive the caller's function object.
engine::Routine KSUtilites::DoDelay(std::function<void()> action, float delay, bool isRealtime) {
    // A zero or negative delay ignores isRealtime and waits for one frame, so the action is still
    // deferred.
    if (delay <= 0.0f) {
        co_await engine::WaitNextFrame();
    } else if (isRealtime) {
        co_await engine::WaitRealSeconds(delay);
    } else {
        co_await engine::WaitSeconds(delay);
    }
    if (action) action();
}

void KSUtilites::Delay(engine::Component* owner, float delay, std::function<void()> action) {
    // Testing the action here avoids starting a routine with nothing to do. DoDelay tests it again
    // because it is public and can be called directly.
    if (!action || !owner) return;
    owner->StartRoutine(DoDelay(std::move(action), delay, false));
}

void KSUtilites::DelayRealtime(engine::Component* owner, float delay, std::function<void()> action) {
    if (!action || !owner) return;
    owner->StartRoutine(DoDelay(std::move(action), delay, true));
}

void KSUtilites::SetActive(engine::Component* component, bool isActive) {
    if (component) component->Owner().SetActive(isActive);
}

bool KSUtilites::IsActive(const engine::Component* component, bool inHierarchy) {
    if (!component) return false;
    return inHierarchy ? component->Owner().ActiveInHierarchy() : component->Owner().ActiveSelf();
}

std::int32_t KSUtilites::RoundToInt(float value, MidpointRounding mode) {
    // Each float is exact as a double, and the wider type also holds both 32-bit limits exactly
    // for the saturation.
    const double wide = value;
    if (std::isnan(wide)) return 0;
    double rounded;
    if (mode == MidpointRounding::ToEven) {
        const double floor = std::floor(wide);
        // Measured from the floor, the fraction is not negative even for negative input. For -2.5
        // the floor is -3 and the fraction 0.5; -3 is odd, so the result is -2.
        const double fraction = wide - floor;
        if (fraction > 0.5) {
            rounded = floor + 1.0;
        } else if (fraction < 0.5) {
            rounded = floor;
        } else {
            // Infinite input also ends here, because infinity minus infinity is NaN and fails both
            // comparisons. The value stays infinite and is saturated below.
            rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
        }
    } else {
        rounded = std::round(wide);  // halves away from zero
    }
    return SaturateToInt(rounded);
}

std::int32_t KSUtilites::RoundTo(std::int32_t value, std::int32_t round) {
    // 0 has no multiples to round to; -1 and 1 divide everything (and INT_MIN % -1 overflows).
    if (round == 0 || round == 1 || round == -1) return value;
    // The remainder takes the sign of value, so the result moves toward zero: with round 5, 17
    // gives 17 - 2 = 15 and -17 gives -17 + 2 = -15.
    return value - value % round;
}
std::int32_t KSUtilites::RoundTo(std::int32_t value, std::uint32_t round) {
    // Values above 2147483647 wrap to negative: a round of 4294967295 becomes -1 and returns the
    // value unchanged.
    return RoundTo(value, static_cast<std::int32_t>(round));
}
std::int32_t KSUtilites::RoundTo(std::uint32_t value, std::int32_t round) {
    return RoundTo(static_cast<std::int32_t>(value), round);
}
std::int32_t KSUtilites::RoundTo(std::uint32_t value, std::uint32_t round) {
    return RoundTo(static_cast<std::int32_t>(value), static_cast<std::int32_t>(round));
}
std::int32_t KSUtilites::RoundTo(float value, std::int32_t round) {
    // The fraction is cut off first because SaturateToInt expects an integral value: 17.9 with
    // round 5 becomes 17, then 15.
    return RoundTo(SaturateToInt(std::trunc(static_cast<double>(value))), round);
}

// Works in one pass from left to right and does not scan inserted arguments again, so braces
// inside an argument stay as they are.
std::string KSUtilites::FormatTexts(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives the literal "{0}" and
        // "{{{0}}}" gives the argument inside braces.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool digits = false;
            // The limit keeps a long run of digits from overflowing index. Digits left over then
            // fail the test for a closing brace, and the text stays as written.
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && index < 1000000) {
                index = index * 10 + static_cast<std::size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                // i stops on the closing brace, and the loop's own increment steps past it.
                i = j;
                continue;
            }
        }
        // After a failed placeholder only the opening brace is copied; scanning resumes right
        // behind it, so a valid placeholder further on is still found.
        out += c;
    }
    return out;
}

std::string KSUtilites::ToColor(std::string_view text, const engine::Color& color) {
    auto channel = [](float v) {
        // NaN is mapped to 0 and the clamp comes before scaling, so a channel is at most 255 and
        // fits two hexadecimal digits; eight digits and the terminator fill the buffer exactly. A
        // channel of 0.5 gives 127.5, which rounds to the even 128, "80".
        double clamped = std::isnan(v) ? 0.0 : std::fmin(std::fmax(static_cast<double>(v), 0.0), 1.0);
        return static_cast<unsigned>(RoundToInt(static_cast<float>(clamped * 255.0), MidpointRounding::ToEven));
    };
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b),
                  channel(color.a));
    return "<color=#" + std::string(hex) + ">" + std::string(text) + "</color>";
}

std::string KSUtilites::FormatSystemInfo(const SystemReport& r) {
    std::string shader = std::to_string(r.graphicsShaderLevel);
    // Puts a point after the first digit: 45 becomes "4.5", and a single digit such as 5 becomes
    // "5.0".
    shader = shader.size() > 1 ? shader.substr(0, 1) + "." + shader.substr(1) : shader + ".0";
    std::string out;
    out += "Build Version: " + r.version + "\n";
    out += "\n";
    // The integer division drops any part of a megabyte.
    out += "System Memory: " + std::to_string(r.allocatedBytes / 1048576) + "/" + std::to_string(r.systemMemoryMb) +
           " Mb\n";
    out += "\n";
    out += "CPU: " + r.processorType + "\n";
    // The frequency changes from MHz to GHz, and trailing zeros are dropped: 3200 is shown as 3.2.
    out += "CPU Cores x Frequency: " + std::to_string(r.processorCount) + " x " +
           InvariantNumber::FormatSignificant(static_cast<float>(r.processorFrequencyMhz) / 1000.0f, 7) + " GHz\n";
    out += "\n";
    out += "Resolution: " + std::to_string(r.screenWidth) + "x" + std::to_string(r.screenHeight) + "\n";
    out += "Video: " + r.graphicsDeviceName + "\n";
    out += "Video Memory: " + std::to_string(r.graphicsMemoryMb) + " Mb\n";
    out += "Shader Model: " + shader + "\n";
    out += std::string("Graphics MultiThreaded: ") + (r.graphicsMultiThreaded ? "Yes" : "No") + "\n";
    return out;
}

std::string KSUtilites::GetSystemInfo() {
    SystemReport r;
    r.version = std::string(engine::System::Version());
    r.allocatedBytes = ResidentBytes();
    const engine::DeviceInfo device = engine::System::GetDeviceInfo();
    r.systemMemoryMb = device.systemMemoryMb;
    r.processorType = device.processorType;
    r.processorCount = device.processorCount;
    r.processorFrequencyMhz = device.processorFrequencyMhz;
    SDL_DisplayMode mode;
    // The display mode is asked for only when SDL's video subsystem is running. Otherwise, or when
    // the query for display 0 fails, the resolution stays 0x0.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        r.screenWidth = mode.w;
        r.screenHeight = mode.h;
    }
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    // A null driver name must be replaced before it reaches std::string, which cannot be built
    // from a null pointer.
    r.graphicsDeviceName = driver ? driver : "none";
    return FormatSystemInfo(r);
}
