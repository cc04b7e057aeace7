// The game program: parses the command line, opens the window and runs the first scene.

#include "editor/editor_services.h"
#include "game/game_program.h"
#include "net/browser/level_exchange_wiring.h"

int main(int argc, char** argv) {
    GameProgramDef program;
    program.name = "flingdoll";
    program.title = "Flingdoll";
    program.installServices = [](App::StartupHooks& hooks) {
        // The editor floor: the level files, the palette's item names, item speeds in a
        // run and the player's own levels read at start-up.
        InstallEditorServices(hooks);
        // The online level exchange: the level server is reached after sign-in.
        InstallLevelExchange(hooks);
    };
    return RunGameProgram(argc, argv, program);
}
