#include "app/game_types.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each layer registers its own types here as it grows.
}

std::string FirstSceneName() { return "Demo"; }
