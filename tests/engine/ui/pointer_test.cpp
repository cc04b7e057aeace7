/*
 * Checks how pointer input turns into hits, notifications, clicks and drags. Tests mostly drive
 * the pointer with Move, Press, Release and Tap; recorder components append what they are told to
 * a shared log, and TakeLog() hands the entries over and empties it, so an expectation covers just
 * what came since the last call. The pointer's position carries over between steps, so an enter is
 * expected only on arrival. Colliders get presses by a separate path, through the camera to a
 * picker that a test can replace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using enginetest::UiTest;

// Writes every notification it gets into a shared log, as "name:what".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
public:
    // Borrowed, not owned, and used unchecked, so it has to be set before the first event;
    // Recorded() does that.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }

private:
    void Write(const char* what) { log->push_back(ObjectName() + ":" + what); }
};

class PointerTest : public UiTest {
protected:
    GameObject* Recorded(const std::string& name, glm::vec2 center, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject* object = Element(name, center, size, parent);
        object->AddComponent<Recorder>()->log = &_log;
        return object;
    }
    std::vector<std::string> TakeLog() { return std::exchange(_log, {}); }
    static std::vector<std::string> Names(const std::vector<UiHit>& hits) {
        std::vector<std::string> names;
        for (const UiHit& hit : hits) names.push_back(hit.object->Name());
        return names;
    }
    std::vector<std::string> _log;
};

using Strings = std::vector<std::string>;

TEST_F(PointerTest, HitTestingFindsEveryElementTopmostFirst) {
    GameObject* back = Element("back", {0, 0}, {400, 400});
    Element("middle", {50, 0}, {200, 200}, back);
    GameObject* front = Element("front", {100, 0}, {200, 200});
    // This element and the next two are added last and cover the probes at 120 and -100, so they
    // would head the lists if they counted as hits.
    Element("not a target", {0, 0}, {600, 600})->GetComponent<UiImage>()->RaycastTarget = false;
    Element("inactive", {0, 0}, {600, 600})->SetActive(false);
    Element("disabled image", {0, 0}, {600, 600})->GetComponent<UiImage>()->SetEnabled(false);
    UiSystem::UpdateLayout();
    // At x = 120 all three overlap: front spans 0 to 200, middle -50 to 150 and back -200 to 200.
    // At x = -100 only back is left.
    EXPECT_EQ(Names(UiSystem::RaycastAll(Screen({120, 0}))), (Strings{"front", "middle", "back"}));
    EXPECT_EQ(Names(UiSystem::RaycastAll(Screen({-100, 0}))), (Strings{"back"}));
    EXPECT_TRUE(UiSystem::RaycastAll(Screen({500, 0})).empty());

    // A group that does not block raycasts lets the pointer through to what is below.
    front->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    EXPECT_EQ(Names(UiSystem::RaycastAll(Screen({120, 0}))), (Strings{"middle", "back"}));
    // A mask hides its children outside its rectangle from the pointer too.
    back->AddComponent<RectMask>();
    // The mask now ends at x = 100 while middle still reaches 150, so x = 120 lies on middle but
    // outside the mask, and x = 80 is inside both.
    back->GetComponent<RectTransform>()->SetSizeDelta({200, 400});
    EXPECT_EQ(Names(UiSystem::RaycastAll(Screen({80, 0}))), (Strings{"middle", "back"}));
    EXPECT_TRUE(UiSystem::RaycastAll(Screen({120, 0})).empty());  // middle reaches here, its mask does not
}

TEST_F(PointerTest, CanvasesTakeThePointerInReverseSortingOrder) {
    auto* other = GameObject::Create("Other Canvas");
    other->AddComponent<Canvas>()->SortingOrder = 5;
    other->AddComponent<RectTransform>();
    Element("on the first canvas", {0, 0}, {100, 100});
    Element("on the later canvas", {0, 0}, {100, 100}, other);
    UiSystem::UpdateLayout();
    EXPECT_EQ(Names(UiSystem::RaycastAll(Screen({0, 0}))), (Strings{"on the later canvas", "on the first canvas"}));
    // 9 beats the other canvas's 5, and the order flips without another layout pass.
    _canvas->SortingOrder = 9;
    EXPECT_EQ(Names(UiSystem::RaycastAll(Screen({0, 0}))), (Strings{"on the first canvas", "on the later canvas"}));
}

TEST_F(PointerTest, ClickOnlyWhenPressAndReleaseAreOnTheSameElement) {
    Recorded("a", {-100, 0}, {100, 100});
    Recorded("b", {100, 0}, {100, 100});
    Move({-100, 0});
    EXPECT_EQ(TakeLog(), (Strings{"a:enter"}));
    Tap({-100, 0});
    EXPECT_EQ(TakeLog(), (Strings{"a:down", "a:up", "a:click"}));

    Press({-100, 0});
    Move({100, 0});
    Release({100, 0});
    // The release goes to the element where the press began, though the pointer is now over the
    // other one, and neither is clicked.
    EXPECT_EQ(TakeLog(), (Strings{"a:down", "a:exit", "b:enter", "a:up"}));

    // Leaving and coming back before the release still clicks.
    Press({100, 0});
    Move({300, 0});
    Move({100, 0});
    Release({100, 0});
    EXPECT_EQ(TakeLog(), (Strings{"b:down", "b:exit", "b:enter", "b:up", "b:click"}));

    // Press and release inside one frame count as well.
    In().InjectPointerDown(Screen({100, 0}));
    In().InjectPointerUp(Screen({100, 0}));
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"b:down", "b:up", "b:click"}));
}

TEST_F(PointerTest, NotificationsGoToTheNearestParentThatTakesThem) {
    GameObject* parent = Recorded("parent", {0, 0}, {300, 300});
    Element("plain child", {0, 0}, {100, 100}, parent);
    // The plain child covers this point but handles nothing, so the notifications go up to its
    // parent, which gets the full sequence, click included.
    Tap({0, 0});
    EXPECT_EQ(TakeLog(), (Strings{"parent:enter", "parent:down", "parent:up", "parent:click"}));
}

TEST_F(PointerTest, ButtonsClickOnlyWhileInteractable) {
    GameObject* object = Element("button", {0, 0}, {200, 80});
    auto* button = object->AddComponent<Button>();
    button->TargetGraphic = object->GetComponent<UiImage>();
    int clicks = 0;
    // Declared after the counter, so it is destroyed before the variable its lambda refers to.
    Subscription counting = button->OnClick.Add([&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    button->Interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), SelectableState::Disabled);

    button->Interactable = true;
    // This group sits on the canvas above the button. Switching it off blocks the button while the
    // button's own Interactable stays true.
    auto* group = _canvasObject->AddComponent<CanvasGroup>();
    group->Interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group->Interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);

    // The pressed look shows while the press is on it, and blends back after.
    Press({0, 0});
    EXPECT_EQ(button->State(), SelectableState::Pressed);
    // Ten frames give the colour blend time to finish, since the tint is compared exactly.
    Frame(10);
    EXPECT_EQ(object->GetComponent<UiImage>()->StateTint(), button->PressedColor);
    Release({0, 0});
    // The pointer is taken off the button before the state is expected to be Normal.
    Move({400, 0});
    Frame(10);
    EXPECT_EQ(button->State(), SelectableState::Normal);
    EXPECT_EQ(object->GetComponent<UiImage>()->StateTint(), button->NormalColor);
}

TEST_F(PointerTest, DragTakenByAScrollViewCancelsTheClick) {
    GameObject* view = Element("view", {0, 0}, {300, 300});
    view->AddComponent<RectMask>();
    GameObject* content = Element("content", {0, 0}, {300, 900}, view);
    auto* scroll = view->AddComponent<ScrollView>();
    // The content is 600 taller than the view, which leaves room to scroll vertically.
    scroll->Content = content->GetComponent<RectTransform>();
    scroll->Horizontal = false;
    Recorded("item", {0, 0}, {200, 80}, content);
    // Drops whatever the setup may have logged, so the log starts with the press.
    TakeLog();

    Press({0, 0});
    Move({0, 30});
    Move({0, 60});
    Release({0, 60});
    // The press ends when the drag begins; the item may be left and entered again as
    // the content moves under the pointer, but it is never clicked.
    const Strings log = TakeLog();
    // Ends the test on a short log, since begin() + 3 below would run past the end.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(Strings(log.begin(), log.begin() + 3), (Strings{"item:enter", "item:down", "item:up"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "item:click"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "item:up"), 1);
    // The pointer travelled 60, and more than half of that must reach the content. The slack
    // allows for movement used up before the drag began.
    EXPECT_GT(content->GetComponent<RectTransform>()->AnchoredPosition().y, 30);
}

// Stands in for the physics layer: a box collider from (-1, -1) to (1, 1) in the world.
class ColliderRecorder : public Component, public ColliderPointerHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnColliderPointerDown() override { log->push_back("down"); }
    void OnColliderPointerUp() override { log->push_back("up"); }
    void OnColliderPointerClick() override { log->push_back("click"); }
};

TEST_F(PointerTest, PressesReachCollidersThroughTheCamera) {
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->Size = 3.6f;  // 100 pixels per unit at 720 high
    GameObject* target = GameObject::Create("collider object");
    target->AddComponent<ColliderRecorder>()->log = &_log;
    uint32_t maskSeen = 0;
    // The lambda refers to locals of this test, so it must be replaced before they go out of
    // scope; UsePhysicsColliders() at the end does that. The expectations in between do not leave
    // the test early, as an ASSERT would.
    EventSystem::SetColliderPicker([&](glm::vec2 world, uint32_t mask) -> GameObject* {
        maskSeen = mask;
        return std::abs(world.x) <= 1 && std::abs(world.y) <= 1 ? target : nullptr;
    });
    // (50, 50) in pixels is (0.5, 0.5) in the world, inside the square; (300, 0) further down is
    // (3, 0), outside it.
    Tap({50, 50});
    EXPECT_EQ(TakeLog(), (Strings{"down", "up", "click"}));
    EXPECT_EQ(maskSeen, 0xFFFFFFFFu);
    Press({50, 50});
    Release({300, 0});  // released off the collider: no click
    EXPECT_EQ(TakeLog(), (Strings{"down", "up"}));
    Tap({300, 0});
    EXPECT_TRUE(TakeLog().empty());
    // Interface elements above do not stop collider presses.
    Element("panel", {0, 0}, {400, 400});
    Tap({50, 50});
    EXPECT_EQ(TakeLog(), (Strings{"down", "up", "click"}));
    EventSystem::UsePhysicsColliders();
}

TEST_F(PointerTest, PressesReachPhysicsCollidersByDefault) {
    auto* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->Size = 3.6f;  // 100 pixels per unit
    GameObject* box = GameObject::Create("box");
    box->GetTransform().SetPosition({2, 0, 0});
    box->AddComponent<BoxCollider>()->SetSize({1, 1});
    box->AddComponent<ColliderRecorder>()->log = &_log;
    Tap({200, 0});
    EXPECT_EQ(TakeLog(), (Strings{"down", "up", "click"}));
    // The box covers world x from 1.5 to 2.5 and y from -0.5 to 0.5. This press at (2.4, 0.4) is
    // just inside, and the release at (2.7, 0) is past its edge.
    Press({240, 40});
    Release({270, 0});  // off the box
    EXPECT_EQ(TakeLog(), (Strings{"down", "up"}));
    Tap({0, 0});
    EXPECT_TRUE(TakeLog().empty());
    // The physics world is reached through a global accessor rather than the fixture, so it is
    // reset here to keep the box out of later tests.
    PhysicsWorld::Get().Reset();
}

}  // namespace
}  // namespace engine
