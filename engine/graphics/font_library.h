#pragma once
// Fonts by resource path, so that labels can switch fonts at run time (a language
// that needs another face, a bolder title).

#include <memory>
#include <string>

namespace engine {

class FontFace;

/// Loads font files from the resource folder once and keeps them. Paths have no
/// extension: "fonts/DejaVuSans" is assets/fonts/DejaVuSans.ttf; the names "Regular"
/// and "Bold" stand for the game's two DejaVu faces.
class FontLibrary {
public:
    /// The face at `path`, or null (with one error in the log per file) when the file
    /// is missing or not a font. Every name of one file gives the same face. When one
    /// of the two bundled faces cannot be used, the other stands in for it (named in
    /// that one error line).
    static std::shared_ptr<FontFace> Get(const std::string& path);
    /// The path of the game's regular face.
    static const std::string& DefaultPath();
    /// Forgets every face (tests; after the window closes).
    static void Clear();
};

}  // namespace engine
