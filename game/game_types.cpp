#include "game/game_types.h"

#include "app/loading.h"
#include "app/shell_types.h"
#include "editor/editor_types.h"
#include "net/net_types.h"
#include "replay/viewer/replay_viewer_types.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The shell's floors first, then each floor above it, lowest first.
    RegisterShellTypes();
    RegisterReplayViewerTypes();
    RegisterEditorTypes();
    RegisterNetTypes();
}

std::string FirstSceneName() { return Loading::SceneNames().front(); }
