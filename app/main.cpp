// The game program.
#include "engine/base/log.h"

int main(int argc, char** argv) {
    engine::Log::Info("Flingdoll starting");
    return 0;
}
