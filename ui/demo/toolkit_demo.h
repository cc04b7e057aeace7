#pragma once
// The toolkit demo scene's driver: dialogs, console and screen switches played by code.

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class Window;

/// Put on one object of the toolkit demo scene. On start it makes the message box,
/// popup box and console templates live, opens the console with a line of every log
/// level, queues three message boxes and answers them in order, shows a popup, and
/// then, in real time, walks the scene's screen manager through its three screens,
/// counts the "Coins" number up, steps the "Level" list field, switches the "Tabs"
/// tab group to its second tab and opens the item picker on the props catalogue.
class ToolkitDemo : public engine::Component {
protected:
    void OnStart() override;

private:
    engine::Routine Play();

    engine::Handle<Window> _picker;
    engine::Subscription _pickerClick;
};

#include "ui/screens/my_screen.h"

/// The demo's first screen (the manager keeps one screen per type).
class DemoShopScreen : public MyScreen {};
/// The demo's second screen.
class DemoLevelsScreen : public MyScreen {};
/// The demo's third screen.
class DemoSettingsScreen : public MyScreen {};
