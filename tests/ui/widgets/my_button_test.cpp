/*
 * Simulated pointer moves and taps check how a button wrapper passes click, up, down, enter and
 * exit to five separate listener lists. The fixture puts the wrapper on the same object as an
 * engine button, with a child label that supplies its text. Listeners append names to a shared log
 * or bump a counter, which shows who ran and in what order. The later tests cover identity and
 * lifetime: repeated entries, removal by id, and lists edited while they are being called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/widgets/my_button.h"

namespace {

using Strings = std::vector<std::string>;

class MyButtonTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject* object = Element("Play", {0, 0}, {200, 100});
        _widget = object->AddComponent<engine::Button>();
        auto* label = engine::GameObject::Create("Label", object);
        label->AddComponent<engine::RectTransform>();
        label->AddComponent<engine::TextLabel>()->Text = "PLAY";
        _button = object->AddComponent<MyButton>();
        // The pointer is parked outside the 200 by 100 button, so that the first move onto it
        // produces an enter.
        Move({500, 300});
    }
    // Every list writes its own name into the log.
    void ListenToAll() {
        _button->AddOnClickListener([this] { _log.push_back("click"); });
        _button->AddOnUpListener([this] { _log.push_back("up"); });
        _button->AddOnDownListener([this] { _log.push_back("down"); });
        _button->AddOnEnterListener([this] { _log.push_back("enter"); });
        _button->AddOnExitListener([this] { _log.push_back("exit"); });
    }
    // Onto the button, a tap, and away.
    void Visit() {
        Move({0, 0});
        Tap({0, 0});
        Move({500, 300});
    }
    // Reading the log also empties it, so a later visit is counted on its own.
    Strings TakeLog() { return std::exchange(_log, {}); }

    engine::Button* _widget = nullptr;
    MyButton* _button = nullptr;
    Strings _log;
};

TEST_F(MyButtonTest, PointerNotificationsReachTheirOwnLists) {
    ListenToAll();
    Visit();
    Strings log = TakeLog();
    // The click comes with the release; the order of the two is the event system's.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log.front(), "enter");
    EXPECT_EQ(log[1], "down");
    EXPECT_EQ(log.back(), "exit");
    EXPECT_NE(std::find(log.begin(), log.end(), "click"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "up"), log.end());
    EXPECT_EQ(_button->Text(), "PLAY");
    _button->SetText("GO");
    EXPECT_EQ(_button->Text(), "GO");
}

TEST_F(MyButtonTest, ListenersRunOnlyWhileInteractableAndStayListed) {
    ListenToAll();
    // Disabling goes through to the engine button's Interactable flag and mutes the listeners
    // without dropping them; the sum of five below is one entry per list.
    _button->SetIsEnabled(false);
    EXPECT_FALSE(_widget->Interactable);
    Visit();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(_button->ClickListenerCount() + _button->UpListenerCount() + _button->DownListenerCount() +
                  _button->EnterListenerCount() + _button->ExitListenerCount(),
              5);
    _button->SetIsEnabled(true);
    Visit();
    EXPECT_EQ(TakeLog().size(), 5u);
}

TEST_F(MyButtonTest, EachEntryRunsOnceAndOneRemovalTakesOneEntry) {
    int calls = 0;
    auto count = [&] { ++calls; };
    // Adding the same callable twice makes two entries with separate ids. The first tap therefore
    // adds 2, and after removing one id the next tap adds 1, giving 3.
    MyButton::ListenerId first = _button->AddOnClickListener(count);
    _button->AddOnClickListener(count);
    _button->RemoveOnClickListeners(9999);  // not listed: nothing changes
    Tap({0, 0});
    EXPECT_EQ(calls, 2);
    _button->RemoveOnClickListeners(first);
    Tap({0, 0});
    EXPECT_EQ(calls, 3);
    _button->RemoveOnClickAllListeners();
    Tap({0, 0});
    EXPECT_EQ(calls, 3);
}

TEST_F(MyButtonTest, ListenersMayChangeTheListBeingDispatched) {
    Strings order;
    // Declared ahead of the first listener, which captures it by reference: the id to remove is
    // known only once the second listener has been added.
    MyButton::ListenerId second = 0;
    _button->AddOnClickListener([&] {
        order.push_back("first");
        _button->RemoveOnClickListeners(second);                        // later entry: not called now
        _button->AddOnClickListener([&] { order.push_back("added"); });  // waits for the next click
    });
    second = _button->AddOnClickListener([&] { order.push_back("second"); });
    _button->AddOnClickListener([&] {
        order.push_back("third");
        _button->RemoveOnClickAllListeners();
    });
    // One tap runs "first", which removes "second" and appends "added". "second" is skipped,
    // "third" still runs and empties the list, so "added" is gone before any later click could
    // reach it.
    Tap({0, 0});
    EXPECT_EQ(order, (Strings{"first", "third"}));
    EXPECT_EQ(_button->ClickListenerCount(), 0);

    // A listener that empties the list, itself included, ends the calls cleanly.
    order.clear();
    // Once "a" has emptied the lists, "b" must not run although it was listed when the press
    // began.
    _button->AddOnDownListener([&] { order.push_back("a"); _button->RemoveAllListeners(); });
    _button->AddOnDownListener([&] { order.push_back("b"); });
    Tap({0, 0});
    EXPECT_EQ(order, (Strings{"a"}));
}

}  // namespace
