#pragma once
// Points the assets root somewhere else for one scope and puts the previous root (and
// an empty cache) back at its end, so no later test reads from a folder that is gone.

#include <string>

#include "engine/core/assets.h"

namespace enginetest {

class AssetsRootScope {
public:
    explicit AssetsRootScope(const std::string& root) : _previous(engine::Assets::Root()) {
        engine::Assets::SetRoot(root);
        engine::Assets::ClearCache();
    }
    ~AssetsRootScope() {
        engine::Assets::SetRoot(_previous);
        engine::Assets::ClearCache();
    }
    AssetsRootScope(const AssetsRootScope&) = delete;
    AssetsRootScope& operator=(const AssetsRootScope&) = delete;

private:
    std::string _previous;
};

}  // namespace enginetest
