/*
 * Turns the template row into one visible row per `StatisticsName` value, each a copy with the
 * localized name in its own label and the counter in its first child's.
 */
#include "app/statistics_screen.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/player/statistics_name.h"

void StatisticsScreen::OnStart() {
    MyScreen::OnStart();
    engine::TextLabel* row = _statItem.Get();
    // Without a template row this returns before `_built` is set, so nothing is marked as done.
    if (_built || !row) return;
    _built = true;
    engine::Transform* parent = row->GetTransform().Parent();
    const auto data = BaseGameData<PlayerData>::Cached();
    for (int i = 0; i < StatisticsNameCount; ++i) {
        // Relies on the enum's values running from 0 to `StatisticsNameCount` - 1 without gaps.
        const auto name = static_cast<StatisticsName>(i);
        engine::GameObject* copy = engine::Instantiate(row->Owner(), parent ? &parent->Object() : nullptr);
        copy->GetTransform().SetLocalPosition(row->GetTransform().LocalPosition());
        copy->SetActive(true);
        if (auto* label = copy->GetComponent<engine::TextLabel>())
            label->Text = Sl::GetValue(std::string(ToString(name)));
        if (copy->GetTransform().ChildCount() > 0)
            if (auto* value = copy->GetTransform().GetChild(0)->Object().GetComponent<engine::TextLabel>())
                value->Text = std::to_string(data ? data->GetStatistics(name) : 0);
    }
    row->Owner().SetActive(false);
}
