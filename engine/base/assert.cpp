#include "engine/base/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* condition, const char* rule, const char* file, int line) {
    // Straight to stderr, not through the log: its hooks may be what is broken.
    std::fprintf(stderr, "Programmer error: %s (failed: %s) at %s:%d\n", rule, condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
