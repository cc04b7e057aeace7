#pragma once
// The statistics screen: one row per counter of the player's record.

#include "engine/core/object.h"
#include "engine/ui/text_label.h"
#include "ui/screens/my_screen.h"

/// Builds its rows on its first frame from the record as it is then; statistics only
/// change during runs, and every run returns through a new menu scene.
class StatisticsScreen : public MyScreen {
public:
    /// The template row: its text is the label, its first child's text the value.
    engine::Handle<engine::TextLabel> _statItem;

protected:
    void OnStart() override;

private:
    bool _built = false;
};
