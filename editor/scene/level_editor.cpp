/*
 * Runs the level editor scene: it turns a stored level into item objects, lets the player add,
 * select, clone and delete them, and writes the result back. OnCreate builds the palette, loads
 * the level and subscribes to the panels; after that, their events and item clicks drive the work.
 * App::CustomLevel is the level being edited, _levelItems holds the placed items and _levelItem
 * the selected one. The zorbling zone can be selected like an item but is kept out of _levelItems,
 * so it cannot be cloned or deleted and its position is stored separately.
 */
#include "editor/scene/level_editor.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/app.h"
#include "editor/camera/camera_scroll_and_zoom.h"
#include "editor/items/level_item.h"
#include "editor/items/level_item_catalogue.h"
#include "editor/level_store.h"
#include "editor/scene/editor_grid.h"
#include "editor/scene/level_editor_panels.h"
#include "editor/scene/selected_item_panel.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/physics/collider.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/localization/sl.h"
#include "gameplay/audio/music_manager.h"
#include "ui/dialogs/message_box.h"
#include "ui/display/screenshot_and_blur.h"
#include "ui/widgets/my_button.h"

namespace {

// A vector missing from the level file takes the caller's fallback.
glm::vec3 Vec(const std::shared_ptr<CustomVector3>& v, glm::vec3 fallback) {
    return v ? glm::vec3(v->X, v->Y, v->Z) : fallback;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Positions and scales from a level file are kept within what the physics can hold:
/// within 10 km of the origin along each axis, and no axis scaled below 1 % or above
/// 500 times (the sign of a mirrored axis stays).
constexpr float MostPosition = 10000.0f;
constexpr float LeastScale = 0.01f;
constexpr float MostScale = 500.0f;

// Clamping is no dependable filter for NaN, so callers test with Finite first.
glm::vec3 Bounded(glm::vec3 position) { return glm::clamp(position, glm::vec3(-MostPosition), glm::vec3(MostPosition)); }

glm::vec3 BoundedScale(glm::vec3 scale) {
    for (int i = 0; i < 3; ++i) {
        // A scale of 0 becomes 0.01 and one of -1000 becomes -500.
        const float magnitude = std::clamp(std::fabs(scale[i]), LeastScale, MostScale);
        scale[i] = std::signbit(scale[i]) ? -magnitude : magnitude;
    }
    return scale;
}

std::shared_ptr<CustomVector3> Stored(const glm::vec3& v) { return std::make_shared<CustomVector3>(v.x, v.y, v.z); }

DateTime LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, DateTime::TicksPerSecond>>>(
            now.time_since_epoch());
    // The clock counts in UTC; adding the zone's offset makes the ticks read as local time. Two
    // hours east of UTC, tm_gmtoff is 7200 seconds.
    return DateTime(DateTime::UnixEpochTicks + sinceEpoch.count() + local.tm_gmtoff * DateTime::TicksPerSecond,
                    DateTimeKind::Local);
}

}  // namespace

ThumbnailFrame FrameThumbnail(const std::vector<LevelItem*>& items, float emptyOrtho) {
    // The box starts as the point (0, 0), so the origin is part of the frame. One item spanning x
    // 4 to 10 and y 1 to 3 gives a box of 10 by 3, centre (5, 1.5) and ortho 5.
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (const LevelItem* item : items) {
        if (!item || !item->Collider()) continue;
        const engine::Bounds2D b = item->Collider()->Bounds();
        xMin = std::min(xMin, b.Min.x);
        yMin = std::min(yMin, b.Min.y);
        xMax = std::max(xMax, b.Max.x);
        yMax = std::max(yMax, b.Max.y);
    }
    ThumbnailFrame frame;
    frame.center = {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f};
    frame.ortho = std::max(xMax - xMin, yMax - yMin) * 0.5f;
    // Without any collider the box has no extent and the caller's size is used. The negated test
    // also catches NaN.
    if (!(frame.ortho > 0.0f) || !std::isfinite(frame.ortho)) frame.ortho = emptyOrtho;
    return frame;
}

// Rewrites the level's item list, time and validity from the scene. A level is valid when it has
// at least one item and neither the zone nor an item is intersected. The pointers must not be
// null; LevelItems() leaves empty handles out.
void FillLevelItems(CustomLevel& level, const std::vector<LevelItem*>& levelItems, bool zorblingZoneIsIntersected) {
    level.Time = LocalNow();
    // Starts a new list, so filling the same level again does not append to the old one.
    level.LevelItemsInfo.emplace();
    level.IsValid = !zorblingZoneIsIntersected && !levelItems.empty();
    for (const LevelItem* item : levelItems) {
        const engine::Transform& t = item->GetTransform();
        auto info = std::make_shared<LevelItemInfo>();
        info->Name = item->Name();
        info->Position = Stored(t.Position());
        info->Rotation = Stored(t.EulerAngles());
        info->Scale = Stored(t.LocalScale());
        info->Speed = item->CurrentSpeed();
        info->IsKinematic = item->IsKinematic();
        level.LevelItemsInfo->push_back(std::move(info));
        // The loop goes on after the first intersected item, because an invalid level is still
        // stored in full.
        if (level.IsValid && item->IsIntersected()) level.IsValid = false;
    }
}

// The pointers are meant for use at once; a later delete would leave them dangling.
std::vector<LevelItem*> LevelEditor::LevelItems() const {
    std::vector<LevelItem*> items;
    items.reserve(_levelItems.size());
    for (const auto& item : _levelItems)
        if (item) items.push_back(item.Get());
    return items;
}

void LevelEditor::BuildCatalogue() {
    for (auto& entry : LoadLevelItemTemplates()) {
        // A name that is already known gets no second icon. _catalogueOrder keeps the palette
        // order beside the lookup by name.
        if (!_levelItemTemplates.emplace(entry.name, entry.tmpl).second) continue;
        _catalogueOrder.push_back(entry.name);
        if (_levelEditorItemPanel) _levelEditorItemPanel->AddItemIcon(entry.name);
    }
}

void LevelEditor::OnCreate() {
    engine::Time::SetTimeScale(1.0f);
    App::Init();
    MusicManager::Init();
    MusicManager::StopMusic(false);
    if (_selectedItemPanel) _selectedItemPanel->Hide();
    // Must come before LoadLevel, which finds the items' templates by name in what this builds.
    BuildCatalogue();
    if (App::CustomLevel) {
        // A level without an item list is still loaded with an empty one, so that its zone and
        // camera positions are applied.
        LoadLevel(App::CustomLevel->LevelItemsInfo ? *App::CustomLevel->LevelItemsInfo
                                                   : std::vector<std::shared_ptr<LevelItemInfo>>{});
    } else {
        // From here on App::CustomLevel is set, as the lines below rely on.
        App::CustomLevel = std::make_shared<CustomLevel>("CustomLevel");
    }
    if (_levelEditorOptionsPanel) _levelEditorOptionsPanel->SetLevelName(App::CustomLevel->Name.value_or(""));
    if (_levelEditorOptionsButton) _levelEditorOptionsButton->AddOnClickListener([this] { ToggleOptions(); });
    // The zone belongs to the scene and does not pass through LoadItem, so its click is connected
    // here. _itemClicks is keyed by item so that deleting one drops just its own subscription.
    if (_zorblingZone)
        _itemClicks[_zorblingZone.Get()] = _zorblingZone->OnLevelItemClicked.Add([this](LevelItem* i) { OnLevelItemClicked(i); });
    if (_levelEditorItemPanel)
        _subscriptions.push_back(
            _levelEditorItemPanel->OnItemIconClicked.Add([this](const std::string& name) { AddLevelItem(name); }));
    if (_levelEditorItemPropertiesPanel) {
        _subscriptions.push_back(_levelEditorItemPropertiesPanel->OnCloneItemClicked.Add([this] { OnCloneItemClicked(); }));
        _subscriptions.push_back(_levelEditorItemPropertiesPanel->OnDeleteItemClicked.Add([this] { OnDeleteItemClicked(); }));
        _levelEditorItemPropertiesPanel->Owner().SetActive(false);
    }
    if (_levelEditorOptionsPanel)
        _subscriptions.push_back(_levelEditorOptionsPanel->OnSaveLevelClicked.Add([this] { OnSaveLevelClicked(); }));
}

// The callbacks capture this, so they must be gone before the editor is.
void LevelEditor::OnDestroy() {
    _itemClicks.clear();
    _subscriptions.clear();
}

void LevelEditor::LoadLevel(const std::vector<std::shared_ptr<LevelItemInfo>>& items) {
    _levelItems.clear();
    const CustomLevel& level = *App::CustomLevel;
    if (_zorblingZone) {
        glm::vec3 zone = Vec(level.ZorblingZonePosition, _zorblingZone->GetTransform().Position());
        // A stored position that is not finite is replaced by where the scene has the zone.
        if (!Finite(zone)) zone = _zorblingZone->GetTransform().Position();
        _zorblingZone->SetItem(Bounded(zone), glm::vec3(0.0f), _zorblingZone->GetTransform().LossyScale(), 0);
    }
    if (_cameraScrollAndZoom) {
        engine::Transform& camera = _cameraScrollAndZoom->GetTransform();
        const glm::vec3 position = Vec(level.CameraPosition, camera.Position());
        if (Finite(position)) camera.SetPosition(Bounded(position));
        // The stored size may lie outside the zoom range, so it is brought within it; zero,
        // negative or non-finite sizes leave the zoom as it is.
        if (std::isfinite(level.CameraOrtho) && level.CameraOrtho > 0.0f)
            _cameraScrollAndZoom->SetZoomNow(
                std::clamp(level.CameraOrtho, _cameraScrollAndZoom->MinZoom(), _cameraScrollAndZoom->MaxZoom()));
    }
    const std::string levelName = level.Name.value_or("");
    // A bad entry is left out by itself and the rest still load. The limit counts entries of the
    // file, including those skipped below, and the warnings number them from 1.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i >= static_cast<size_t>(MaxItems)) {
            engine::Log::Warning("custom level '" + levelName + "': " + std::to_string(items.size()) +
                                 " items; the editor opens the first " + std::to_string(MaxItems));
            break;
        }
        const LevelItemInfo* info = items[i].get();
        if (!info) continue;
        const std::string name = info->Name.value_or("");
        if (!HasItem(name)) {
            engine::Log::Warning("custom level '" + levelName + "': item " + std::to_string(i + 1) + " '" + name +
                                 "' is not an item of this game; it is left out");
            continue;
        }
        // Missing parts mean the origin, no rotation and a scale of 1.
        const glm::vec3 position = Vec(info->Position, glm::vec3(0.0f));
        const glm::vec3 rotation = Vec(info->Rotation, glm::vec3(0.0f));
        const glm::vec3 scale = Vec(info->Scale, glm::vec3(1.0f));
        if (!Finite(position) || !Finite(rotation) || !Finite(scale)) {
            engine::Log::Warning("custom level '" + levelName + "': item " + std::to_string(i + 1) + " '" + name +
                                 "' has a placement that is not a number; it is left out");
            continue;
        }
        if (LevelItem* item = LoadItem(name))
            item->SetItem(Bounded(position), rotation, BoundedScale(scale), info->Speed);
    }
}

// Creates an item under the editor's object, connects its click and adds it to _levelItems.
// Placing and selecting are left to the caller. Returns null for an unknown name.
LevelItem* LevelEditor::LoadItem(const std::string& name) {
    auto it = _levelItemTemplates.find(name);
    if (it == _levelItemTemplates.end()) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*it->second, &Owner());
    LevelItem* item = copy ? copy->GetComponent<LevelItem>() : nullptr;
    if (!item) {
        // A copy without a LevelItem could be neither selected nor deleted in the editor, so it is
        // removed at once.
        if (copy) engine::World::Destroy(copy);
        return nullptr;
    }
    _itemClicks[item] = item->OnLevelItemClicked.Add([this](LevelItem* i) { OnLevelItemClicked(i); });
    _levelItems.emplace_back(item);
    return item;
}

LevelItem* LevelEditor::AddLevelItem(const std::string& levelItemName) {
    LevelItem* item = LoadItem(levelItemName);
    if (!item) {
        engine::Log::Warning("level editor: there is no item '" + levelItemName + "'");
        return nullptr;
    }
    const glm::vec3 camera = _cameraScrollAndZoom ? _cameraScrollAndZoom->GetTransform().Position() : glm::vec3(0.0f);
    // The item appears in the middle of the view but keeps its template's z, since the camera's z
    // is not a depth for items.
    item->GetTransform().SetPosition({camera.x, camera.y, item->GetTransform().Position().z});
    SelectLevelItem(item);
    return item;
}

// The item must not be null; UnselectLevelItem clears the selection. The zone gets the selection
// mark but no properties panel, as it cannot be cloned or deleted.
void LevelEditor::SelectLevelItem(LevelItem* item) {
    _levelItem = item;
    if (_levelEditorItemPropertiesPanel) _levelEditorItemPropertiesPanel->SetItem(item);
    if (_selectedItemPanel) _selectedItemPanel->Show(item);
    if (_levelEditorItemPropertiesPanel) _levelEditorItemPropertiesPanel->Owner().SetActive(!item->IsZorblingZone());
}

void LevelEditor::UnselectLevelItem() {
    _levelItem = nullptr;
    if (_selectedItemPanel) _selectedItemPanel->Hide();
    if (_levelEditorItemPropertiesPanel) _levelEditorItemPropertiesPanel->Owner().SetActive(false);
}

void LevelEditor::OnLevelItemClicked(LevelItem* item) {
    // Selecting the same item again would only set up the panels anew.
    if (item == _levelItem.Get()) return;
    // OnAfterFrame makes the same test before unselecting, so a pointer the camera ignores neither
    // selects nor unselects.
    if (_cameraScrollAndZoom && _cameraScrollAndZoom->IsPointerIgnored()) return;
    SelectLevelItem(item);
}

void LevelEditor::OnCloneItemClicked() {
    LevelItem* selected = _levelItem.Get();
    if (!selected || selected->IsZorblingZone()) return;
    LevelItem* copy = LoadItem(selected->Name());
    if (!copy) return;
    const engine::Transform& t = selected->GetTransform();
    // Moved by one unit along x and y, so the copy does not lie exactly on its original: a clone
    // of an item at (2, 3) lands at (3, 4).
    copy->SetItem(t.Position() + glm::vec3(1.0f, 1.0f, 0.0f), t.EulerAngles(), t.LocalScale(), selected->CurrentSpeed());
    SelectLevelItem(copy);
}

void LevelEditor::OnDeleteItemClicked() {
    LevelItem* selected = _levelItem.Get();
    if (!selected || selected->IsZorblingZone()) return;
    // Drops the click subscription first, so the item being removed can no longer select itself.
    _itemClicks.erase(selected);
    if (_selectedItemPanel) _selectedItemPanel->Hide();
    if (_levelEditorItemPropertiesPanel) _levelEditorItemPropertiesPanel->Owner().SetActive(false);
    // Taken off the list before it is destroyed, so a save right afterwards does not store it.
    std::erase_if(_levelItems, [&](const engine::Handle<LevelItem>& h) { return h.Get() == selected; });
    engine::World::Destroy(&selected->Owner());
    _levelItem = nullptr;
}

void LevelEditor::ToggleOptions() {
    if (!App::CustomLevel) App::CustomLevel = std::make_shared<CustomLevel>("CustomLevel");
    if (_levelEditorOptionsPanel) {
        if (_levelEditorOptionsPanel->IsShown()) {
            _levelEditorOptionsPanel->Hide();
        } else {
            // The panel shows whether the level is valid, so the level is brought up to date
            // first. This changes the level in memory; nothing is written to a file.
            FillLevelItems(*App::CustomLevel, LevelItems(), _zorblingZone && _zorblingZone->IsIntersected());
            _levelEditorOptionsPanel->Show(App::CustomLevel->Name.value_or(""), App::CustomLevel->IsValid);
        }
    }
    UnselectLevelItem();
}

void LevelEditor::OnSaveLevelClicked() {
    // The editor opened with a level; one taken away since is saved as a new one.
    if (!App::CustomLevel) App::CustomLevel = std::make_shared<CustomLevel>("CustomLevel");
    CustomLevel& level = *App::CustomLevel;
    FillLevelItems(level, LevelItems(), _zorblingZone && _zorblingZone->IsIntersected());
    if (_zorblingZone) level.ZorblingZonePosition = Stored(_zorblingZone->GetTransform().Position());
    if (_cameraScrollAndZoom) {
        level.CameraPosition = Stored(_cameraScrollAndZoom->GetTransform().Position());
        if (const engine::Camera* camera = _cameraScrollAndZoom->Camera()) level.CameraOrtho = camera->Size;
    }
    auto& levels = App::CustomLevels();
    std::erase(levels, App::CustomLevel);
    const LevelStore& store = LevelStore::Current();
    // Kept before level.Name changes: it is needed to find the old file after a rename and to
    // restore the name when writing fails.
    const std::string previous = level.Name.value_or("");
    const std::string name = _levelEditorOptionsPanel ? _levelEditorOptionsPanel->LevelName() : previous;
    level.Name = name;
    try {
        level.Image = GetScreenshot();
    } catch (const std::exception& error) {
        // A level without a picture is still worth keeping.
        engine::Log::Error(std::string("level editor: no thumbnail: ") + error.what());
        level.Image.reset();
    }
    // The new file is written before the old one goes, so a failed write loses nothing.
    if (store.SaveLevel(level)) {
        // Compares corrected names, because they decide the file. Renaming "Hill!" to "Hill" keeps
        // the same file, and deleting the previous one would remove what was just written.
        if (store.CorrectName(previous) != store.CorrectName(name) && store.CheckLevelExist(store.CorrectName(previous)))
            store.DeleteLevel(store.CorrectName(previous));
        levels.push_back(App::CustomLevel);
    } else {
        // The record keeps the name its file has, so the next save finds and replaces it.
        level.Name = previous;
        MessageBoxConfig config;
        config.SetText(Sl::GetValue("NotEnoughMemoryDialog"));
        MessageBox::Show(config);
    }
}

// Renders the level without the editor's own objects: it hides them, points the camera at the
// items, takes the picture and puts everything back. It throws when there is no camera or
// rendering fails; OnSaveLevelClicked catches that and saves without a picture.
std::vector<std::uint8_t> LevelEditor::GetScreenshot() {
    engine::Camera* camera = _cameraScrollAndZoom ? _cameraScrollAndZoom->Camera() : engine::Camera::Main();
    if (!camera) throw std::runtime_error("level editor: there is no camera for the thumbnail");
    std::vector<engine::GameObject*> hidden;
    auto hide = [&](engine::GameObject* object) {
        // Remembers just the objects that were active, so restoring does not switch on one that
        // was hidden before.
        if (object && object->ActiveSelf()) {
            object->SetActive(false);
            hidden.push_back(object);
        }
    };
    // An intersected zone stays in the picture.
    if (_zorblingZone && !_zorblingZone->IsIntersected()) hide(&_zorblingZone->Owner());
    if (_levelEditorOptionsButton) hide(&_levelEditorOptionsButton->Owner());
    if (_levelEditorOptionsPanel) hide(&_levelEditorOptionsPanel->Owner());
    if (_levelEditorItemPanel) hide(&_levelEditorItemPanel->Owner());
    if (_grid) hide(&_grid->Owner());

    engine::Transform& t = camera->GetTransform();
    const float size = camera->Size;
    const glm::vec3 position = t.Position();
    const ThumbnailFrame frame = FrameThumbnail(LevelItems());
    // The camera moves in x and y alone; its own z is kept.
    t.SetPosition({frame.center.x, frame.center.y, position.z});
    camera->Size = frame.ortho;
    engine::Image image;
    try {
        image = ScreenshotAndBlur::GetScreenshot(*camera, ThumbnailWidth, ThumbnailHeight);
    } catch (...) {
        // Without this a failed picture would leave the editor with hidden panels and a moved
        // camera.
        camera->Size = size;
        t.SetPosition(position);
        for (auto* object : hidden) object->SetActive(true);
        throw;
    }
    camera->Size = size;
    t.SetPosition(position);
    for (auto* object : hidden) object->SetActive(true);
    // Encoding comes after the restoring, so an error in it finds the scene already put back.
    return image.EncodePng();
}

void LevelEditor::OnAfterFrame() {
    if (_cameraScrollAndZoom && _grid) {
        if (const engine::Camera* camera = _cameraScrollAndZoom->Camera()) {
            // Truncated to whole steps: a size of 29 gives 0, 45 gives 1 and 95 gives 3. The
            // tiling is set again just when the step changes.
            const int step = static_cast<int>(camera->Size / 30.0f);
            if (step != _ortho) {
                const glm::vec3 scale = _grid->GetTransform().LossyScale();
                // A tiling equal to the scale makes cells one unit wide; dividing by 3 makes them
                // three units wide. A grid scaled to 300 has 300 cells close up and 100 from step
                // 1 on.
                _grid->SetTiling(glm::vec2(scale.x, scale.y) / (step > 0 ? 3.0f : 1.0f));
                _ortho = step;
            }
        }
    }
    // A press clears the selection unless the camera is ignoring the pointer, so working in an
    // ignored area keeps the item selected.
    if (engine::Host::CurrentInput().PointerPressed() && _cameraScrollAndZoom &&
        !_cameraScrollAndZoom->IsPointerIgnored())
        UnselectLevelItem();
}
