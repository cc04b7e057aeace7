/*
 * Turns a font path into a file name, loads the face from the assets and keeps the outcome in one
 * map that Get fills and Clear empties. Failures are stored as null as well, so a bad path is
 * logged once until Clear runs. The key is the path as requested, so "Regular" and
 * "fonts/DejaVuSans" are separate entries for one file.
 */
#include "engine/graphics/font_library.h"

#include <map>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/render/font.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<FontFace>>& Faces() {
    static std::map<std::string, std::shared_ptr<FontFace>> faces;
    return faces;
}

std::string FileOf(const std::string& path) {
    if (path == "Regular") return "fonts/DejaVuSans.ttf";
    if (path == "Bold") return "fonts/DejaVuSans-Bold.ttf";
    if (path.ends_with(".ttf") || path.ends_with(".otf")) return path;
    return path + ".ttf";
}

}  // namespace

std::shared_ptr<FontFace> FontLibrary::Get(const std::string& path) {
    auto& faces = Faces();
    if (auto found = faces.find(path); found != faces.end()) return found->second;
    std::shared_ptr<FontFace> face;
    const std::string file = FileOf(path);
    if (!Assets::Exists(file)) {
        Log::Error("Font '" + path + "' not found (looked for " + file + ")");
    } else {
        try {
            face = FontFace::Load(Assets::FullPath(file));
        } catch (const std::exception& error) {
            Log::Error("Font '" + path + "' cannot be loaded: " + error.what());
        }
    }
    faces[path] = face;  // a missing font is not looked for again
    return face;
}

const std::string& FontLibrary::DefaultPath() {
    static const std::string path = "fonts/DejaVuSans";
    return path;
}

// Drops the map's references only; a face that a caller still holds through its shared_ptr stays
// alive.
void FontLibrary::Clear() { Faces().clear(); }

}  // namespace engine
