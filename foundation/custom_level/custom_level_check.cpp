/*
 * Checks a decoded level in place and either refuses it with a reason or repairs it. Size limits
 * come first, then the thumbnail, the start zone and camera, and last the items one by one.
 * Repairs are made on the caller's level, so the caller must keep that object and not an earlier
 * copy. Item names are judged by LevelItemPalette, so the result depends on the lookup installed
 * at that moment.
 */
#include "foundation/custom_level/custom_level_check.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/base/log.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_item_palette.h"

namespace {

bool Finite(const CustomVector3& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened before its shift, so a high top byte cannot reach an int's sign bit;
    // bytes 0, 0, 1, 4 give 260. The caller ensures that at + 3 is within the span.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

void Warn(std::string_view source, const std::string& what) {
    engine::Log::Warning("custom level " + std::string(source) + ": " + what);
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> ThumbnailSize(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t Header[4] = {'I', 'H', 'D', 'R'};
    // Signature (8), chunk length (4), chunk type (4), width (4) and height (4) make 24 bytes,
    // which keeps every read below in range.
    if (png.size() < 24) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i) {
        if (png[i] != Signature[i]) return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (png[12 + i] != Header[i]) return std::nullopt;
    }
    const std::uint32_t width = BigEndian(png, 16);
    const std::uint32_t height = BigEndian(png, 20);
    if (width == 0 || height == 0 || width > CustomLevelLimits::MaxImageSide ||
        height > CustomLevelLimits::MaxImageSide) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

std::optional<std::string> CheckOutsideLevel(CustomLevel& level, std::string_view source) {
    // Both refusals return before anything is changed, so a refused level is left as it came.
    if (level.Name && level.Name->size() > CustomLevelLimits::MaxNameBytes) {
        return "its name is " + std::to_string(level.Name->size()) + " bytes long, over the limit of " +
               std::to_string(CustomLevelLimits::MaxNameBytes);
    }
    if (level.LevelItemsInfo && level.LevelItemsInfo->size() > CustomLevelLimits::MaxItems) {
        return "it holds " + std::to_string(level.LevelItemsInfo->size()) + " items, over the limit of " +
               std::to_string(CustomLevelLimits::MaxItems);
    }
    if (level.Image) {
        if (level.Image->size() > CustomLevelLimits::MaxImageBytes) {
            Warn(source, "the thumbnail of " + std::to_string(level.Image->size()) + " bytes is too big; it is dropped");
            // An empty image passes this branch and stays present but empty.
            level.Image.reset();
        } else if (!level.Image->empty() && !ThumbnailSize(*level.Image)) {
            Warn(source, "the thumbnail is not a PNG of at most " + std::to_string(CustomLevelLimits::MaxImageSide) +
                             " pixels a side; it is dropped");
            level.Image.reset();
        }
    }
    const CustomLevel defaults("");
    if (!level.ZorblingZonePosition || !Finite(*level.ZorblingZonePosition)) {
        Warn(source, "the start zone is missing or not a number; it is put at the default place");
        level.ZorblingZonePosition = std::make_shared<CustomVector3>(*defaults.ZorblingZonePosition);
    }
    if (!level.CameraPosition || !Finite(*level.CameraPosition)) {
        level.CameraPosition = std::make_shared<CustomVector3>(*defaults.CameraPosition);
    }
    // NaN compares false with <= 0, so isfinite is needed to catch it.
    if (!std::isfinite(level.CameraOrtho) || level.CameraOrtho <= 0) level.CameraOrtho = defaults.CameraOrtho;
    if (!level.LevelItemsInfo) {
        level.LevelItemsInfo.emplace();
        return std::nullopt;
    }
    auto& items = *level.LevelItemsInfo;
    // Kept items are moved down in place, in order: with [a, null, b], b goes to slot 1 and the
    // list shrinks to 2. kept never passes i, so no unread item is overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::shared_ptr<LevelItemInfo>& item = items[i];
        const std::string where = "item " + std::to_string(i + 1);
        if (!item) {
            Warn(source, where + " is empty; it is left out");
            continue;
        }
        const std::string name = item->Name.value_or("");
        if (!LevelItemPalette::Has(name)) {
            // This name may have failed for its length, so only its first bytes are logged.
            Warn(source, where + " '" + name.substr(0, LevelItemPalette::MaxNameBytes) +
                             "' is no item of this game; it is left out");
            continue;
        }
        // An absent vector reads as the identity placement, as the run builds it.
        const auto finite = [](const std::shared_ptr<CustomVector3>& v) { return !v || Finite(*v); };
        if (!finite(item->Position) || !finite(item->Rotation) || !finite(item->Scale)) {
            Warn(source, where + " '" + name + "' has a placement that is not a number; it is left out");
            continue;
        }
        items[kept++] = item;
    }
    items.resize(kept);
    return std::nullopt;
}
