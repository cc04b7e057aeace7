#pragma once
// The error the render layer throws when SDL refuses a window, renderer or texture.

#include <stdexcept>
#include <string>

namespace engine {

/// A window, renderer or texture could not be made or used; the message carries SDL's reason.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
