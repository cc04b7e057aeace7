#pragma once
// Custom levels with every field filled, for round trips and server tests.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/level_item_info.h"

/// A level named `name` with `itemCount` items and an image of `imageSize`
/// bytes (PNG signature first), every field set to something other than its default.
inline std::shared_ptr<CustomLevel> MakeSampleLevel(const std::string& name, int itemCount = 3,
                                                    std::size_t imageSize = 16) {
    auto level = std::make_shared<CustomLevel>(name);
    level->Image.emplace(imageSize);
    const std::uint8_t signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (std::size_t i = 0; i < imageSize; ++i) {
        (*level->Image)[i] = i < sizeof signature ? signature[i] : static_cast<std::uint8_t>(i * 31 + 7);
    }
    level->Time = DateTime(637'134'336'000'000'000, DateTimeKind::Local);
    level->IsValid = true;
    level->CameraOrtho = 9.5f;
    for (int i = 0; i < itemCount; ++i) {
        auto item = std::make_shared<LevelItemInfo>();
        item->Name = i % 2 == 0 ? "Ramp" : "Saw";
        item->Position = std::make_shared<CustomVector3>(1.5f * i, -2.0f, 0.0f);
        item->Rotation = std::make_shared<CustomVector3>(0.0f, 0.0f, 15.0f * i);
        item->Scale = std::make_shared<CustomVector3>(1.0f, 1.0f, 1.0f);
        item->Speed = i - 1;
        item->IsKinematic = i % 3 == 0;
        level->LevelItemsInfo->push_back(item);
    }
    return level;
}
