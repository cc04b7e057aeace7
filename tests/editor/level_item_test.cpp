// The placeable items: their templates, speeds, overlaps, their silence in the editor,
// and the palette icons drawn from them (FLING_EDITOR_ICONS=folder writes the icons there).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "foundation/custom_level/custom_level.h"
#include "engine/core/template.h"
#include "engine/graphics/camera.h"
#include "engine/render/image.h"
#include "foundation/localization/sl.h"
#include "gameplay/hazards/saw.h"
#include "gameplay/level/custom_level_load.h"
#include "gameplay/level/level.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/display/screenshot_and_blur.h"

namespace editortest {
namespace {

/// The background the icons are drawn on, keyed out afterwards.
constexpr engine::Color32 IconKey{200, 200, 200, 255};

/// A quarter-size copy: each pixel the mean of a 4 x 4 block, key pixels transparent.
engine::Image ShrinkKeyed(const engine::Image& big) {
    // Integer division drops the pixels past the last whole block of four; the 512 x 512
    // screenshot gives 128 x 128.
    const int w = big.Width() / 4, h = big.Height() / 4;
    engine::Image small(w, h);
    const auto src = big.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) {
                    // Byte offset of one source pixel at four bytes a pixel. In a 512 wide image,
                    // x = 1, y = 2, dx = 3, dy = 1 gives (9 * 512 + 7) * 4 = 18460.
                    const size_t i = (static_cast<size_t>(y * 4 + dy) * big.Width() + (x * 4 + dx)) * 4;
                    // A channel may be off by 2 either way, so 198 to 202 still counts as
                    // background.
                    const bool key = std::abs(src[i] - IconKey.r) < 3 && std::abs(src[i + 1] - IconKey.g) < 3 &&
                                     std::abs(src[i + 2] - IconKey.b) < 3;
                    if (key) continue;
                    // The alpha sum grows by 255 for a kept pixel and so doubles as their counter.
                    r += src[i], g += src[i + 1], b += src[i + 2], a += 255;
                }
            const int n = a / 255;
            // A block of pure background stays as the new image was made, and the divisions below
            // never see a zero.
            if (n == 0) continue;
            // Colour is the mean of the kept pixels, so the grey does not bleed into the edges,
            // while alpha is shared over all 16. With 4 pixels kept, a is 1020 and the alpha
            // becomes 63.
            small.SetPixel(x, y, {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n),
                                  static_cast<uint8_t>(a / 16)});
        }
    return small;
}

// Starts at the first alpha byte and steps by whole pixels. After ShrinkKeyed a pixel passes 128
// when at least 9 of its 16 source pixels were kept: 9 * 255 / 16 is 143, 8 give 127.
int Opaque(const engine::Image& image) {
    int count = 0;
    const auto p = image.Pixels();
    for (size_t i = 3; i < p.size(); i += 4) count += p[i] > 128 ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(EditorTest, ItemTemplatesAreItemsOfThisGame) {
    Open();
    const auto templates = engine::Assets::LoadAllTemplates("LevelEditorItems");
    ASSERT_GE(templates.size(), 17u);
    for (const auto& [file, tmpl] : templates) {
        // This stops the test before front(), which is undefined on an empty list.
        ASSERT_EQ(tmpl->roots.size(), 1u) << file;
        const engine::ObjectTemplate& root = tmpl->roots.front();
        EXPECT_EQ(root.name, file) << "a copy's name must lead back to its file";
        EXPECT_NE(root.FindComponent("LevelItem"), nullptr) << file;
        const engine::ComponentTemplate* trigger = root.FindComponent("Collider");
        ASSERT_NE(trigger, nullptr) << file;
        // The field is looked up before it is read, so a collider without IsTrigger fails the
        // check instead of dereferencing null.
        EXPECT_TRUE(trigger->FieldValue("IsTrigger") && trigger->FieldValue("IsTrigger")->get<bool>()) << file;
        // Made before both lookups, so that a warning from either language is counted, and anew
        // for each template.
        enginetest::LogCapture log;
        EXPECT_FALSE(Sl::GetValue("en", file).empty());
        // A Russian text equal to the English one counts as missing.
        EXPECT_NE(Sl::GetValue("ru", file), Sl::GetValue("en", file)) << file << " has no Russian name";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, file), 0) << file << " is not a text key";
    }
}

TEST_F(EditorTest, SpeedIsClampedAndDrivesTheSaw) {
    LevelEditor& editor = Open();
    LevelItem* saw = editor.AddLevelItem("Saw");
    LevelItem* block = editor.AddLevelItem("Block");
    ASSERT_TRUE(saw && block);
    struct Case {
        LevelItem* item;
        int asked;
        int speed;
    };
    // The saw holds its speed within -10 to 10: 25 becomes 10, -25 becomes -10 and 3 stays. The
    // block has no speed to set, so 7 reads back as 0.
    for (const Case& c : {Case{saw, 25, 10}, Case{saw, -25, -10}, Case{saw, 3, 3}, Case{block, 7, 0}}) {
        c.item->SetCurrentSpeed(c.asked);
        EXPECT_EQ(c.item->CurrentSpeed(), c.speed) << c.item->Name() << " " << c.asked;
    }
    // The loop left the saw at 3, so the top speed is set again before the blade is read.
    saw->SetCurrentSpeed(10);
    Saw* blade = saw->Owner().GetComponentInChildren<Saw>(true);
    ASSERT_NE(blade, nullptr);
    // The blade turns against the sign of the item's speed: 10 gives -1200.
    EXPECT_FLOAT_EQ(blade->RotateSpeed(), -1200.0f);
}

TEST_F(EditorTest, OverlapsWarnOnlyItemsThatMayNotOverlap) {
    LevelEditor& editor = Open();
    LevelItem* a = editor.AddLevelItem("Block");
    LevelItem* b = editor.AddLevelItem("Block");
    LevelItem* wind = editor.AddLevelItem("Wind");
    LevelItem* far = editor.AddLevelItem("Crate");
    // SetItem takes position, rotation, scale and speed. At a width of 4 this block covers x from
    // -2 to 2 and the next one from 2 to 6, so they share just the line x = 2.
    a->SetItem({0, 0, 0}, {0, 0, 0}, {4, 1.5f, 1}, 0);
    b->SetItem({4, 0, 0}, {0, 0, 0}, {4, 1.5f, 1}, 0);  // edge to edge: no overlap
    wind->SetItem({-1, 0.5f, 0}, {0, 0, 0}, {1, 1, 1}, 0);
    far->SetItem({20, 20, 0}, {0, 0, 0}, {1.2f, 1.2f, 1}, 0);
    // Moved bodies reach their new place at a physics step, so frames must run before the overlap
    // flags are read.
    Frames(4);
    EXPECT_TRUE(a->IsIntersected()) << "the wind lies over it";
    EXPECT_FALSE(b->IsIntersected()) << "blocks laid edge to edge are free";
    // The warning is one-sided: the same contact flags the block under the wind and leaves the
    // wind itself free.
    EXPECT_FALSE(wind->IsIntersected()) << "the wind may overlap";
    EXPECT_FALSE(far->IsIntersected());
    // Moving the second block onto the first warns both; moving it away clears both.
    b->SetItem({1, 0.5f, 0}, {0, 0, 0}, {4, 1.5f, 1}, 0);
    Frames(4);
    // Only the second block is checked here, because the wind has kept the first one flagged all
    // along.
    EXPECT_TRUE(b->IsIntersected());
    b->SetItem({10, 0, 0}, {0, 0, 0}, {4, 1.5f, 1}, 0);
    // The wind has to leave as well, or it would go on flagging the first block.
    wind->SetItem({-10, 10, 0}, {0, 0, 0}, {1, 1, 1}, 0);
    Frames(4);
    EXPECT_FALSE(a->IsIntersected());
    EXPECT_FALSE(b->IsIntersected());
    // The start zone counts as an item.
    a->SetItem(editor.ZorblingZone()->GetTransform().Position(), {0, 0, 0}, {4, 1.5f, 1}, 0);
    Frames(4);
    EXPECT_TRUE(editor.ZorblingZone()->IsIntersected());
    // The zone's flag is handed over beside the item list, and an overlap must leave the record
    // marked as not valid.
    FillLevelItems(*App::CustomLevel, editor.LevelItems(), editor.ZorblingZone()->IsIntersected());
    EXPECT_FALSE(App::CustomLevel->IsValid);
}

TEST_F(EditorTest, PlacedItemsStaySilentUntilTheLevelIsPlayed) {
    LevelEditor& editor = Open();
    for (const std::string& name : editor.CatalogueNames()) ASSERT_NE(editor.AddLevelItem(name), nullptr) << name;
    // Placed last, so that the clone made next is a copy of a saw.
    ASSERT_NE(editor.AddLevelItem("Saw"), nullptr);
    editor.OnCloneItemClicked();  // a copy of a placed saw, too
    Frames(60);                   // past the saws' random start of their hum
    // Collects the owners of sources that play and are not muted; a source that plays muted counts
    // as silent. The names go into the failure message.
    auto heard = [](engine::GameObject& object) {
        std::vector<std::string> sounding;
        for (auto* source : object.GetComponentsInChildren<engine::AudioSource>(true))
            if (source->IsPlaying() && !source->IsMuted()) sounding.push_back(source->Owner().Name());
        return sounding;
    };
    for (LevelItem* item : editor.LevelItems())
        EXPECT_EQ(heard(item->Owner()), std::vector<std::string>{}) << item->Name() << " sounds in the editor";

    // Played, the same saw hums: the run copies the item afresh.
    LevelItem* saw = editor.LevelItems().back();
    // The speed is set before the item is recorded, since the played level is built from the
    // record and not from this object.
    saw->SetItem({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 10);
    CustomLevel record("Humming");
    // The record must be filled before the world is reset; after that the editor's item is not
    // touched again.
    FillLevelItems(record, {saw}, false);
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    Level* level = LoadCustomLevel(record, nullptr);
    ASSERT_NE(level, nullptr);
    // As many frames as the editor was given above, so the random start of the hum is passed here
    // too.
    Frames(60);
    EXPECT_FALSE(heard(level->Owner()).empty()) << "the saw of the played level hums";
}

TEST_F(EditorTest, IconsOfThePalette) {
    Open();
    // Null when the variable is not set. The icons are then still drawn and checked, but not
    // written.
    const char* folder = std::getenv("FLING_EDITOR_ICONS");
    engine::GameObject* cameraObject = engine::GameObject::Create("Icon Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Must be the same colour as IconKey, because ShrinkKeyed recognises the background by it.
    camera->BackgroundColor = engine::Color::FromBytes(IconKey.r, IconKey.g, IconKey.b);
    camera->Depth = -5;
    // Only the item is drawn: the grid and the start zone step aside.
    for (const char* name : {"Grid", "Start Zone"})
        if (engine::GameObject* object = engine::GameObject::Find(name)) object->SetActive(false);
    Frames(1);
    for (const auto& [file, tmpl] : engine::Assets::LoadAllTemplates("LevelEditorItems")) {
        engine::GameObject* copy = engine::Instantiate(*tmpl, nullptr);
        // Far from the origin, so that nothing else of the scene comes into the picture.
        copy->GetTransform().SetPosition({500, 500, 0});
        Frames(4);  // the bodies reach the new place at a physics step
        auto* item = copy->GetComponent<LevelItem>();
        ASSERT_NE(item, nullptr) << file;
        const engine::Bounds2D bounds = item->Collider()->Bounds();
        const glm::vec2 size = bounds.Size();
        camera->GetTransform().SetPosition({bounds.Center().x, bounds.Center().y, -10});
        // Half the longer side with 30 percent of room and a small margin: bounds of 4 x 1.5 give
        // 4 * 0.5 * 1.3 + 0.1 = 2.7. The picture is square, so the longer side decides for both
        // directions.
        camera->Size = std::max(size.x, size.y) * 0.5f * 1.3f + 0.1f;
        const engine::Image big = ScreenshotAndBlur::GetScreenshot(*camera, 512, 512);
        const engine::Image icon = ShrinkKeyed(big);
        // 128 * 128 / 40 is 409, so an icon needs at least 410 mostly opaque pixels, about one in
        // forty.
        EXPECT_GT(Opaque(icon), 128 * 128 / 40) << file << " draws almost nothing";
        if (folder) icon.SavePng(std::filesystem::path(folder) / (file + ".png"));
        engine::World::Destroy(copy);
        // Lets the destroyed copy go before the next one is placed on the same spot.
        Frames(1);
    }
}

}  // namespace editortest
