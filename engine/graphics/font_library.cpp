#include "engine/graphics/font_library.h"

#include <map>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/render/font.h"

namespace engine {
namespace {

const std::string RegularFile = "fonts/DejaVuSans.ttf";
const std::string BoldFile = "fonts/DejaVuSans-Bold.ttf";

// Faces by file, so every name of one file ("Bold", "fonts/DejaVuSans-Bold") shares
// one face and one log line. A file that cannot be used is kept as null.
std::map<std::string, std::shared_ptr<FontFace>>& Faces() {
    static std::map<std::string, std::shared_ptr<FontFace>> faces;
    return faces;
}

std::string FileOf(const std::string& path) {
    if (path == "Regular") return RegularFile;
    if (path == "Bold") return BoldFile;
    if (path.ends_with(".ttf") || path.ends_with(".otf")) return path;
    return path + ".ttf";
}

// The other face the game ships; empty for fonts outside the pair.
std::string PartnerOf(const std::string& file) {
    if (file == RegularFile) return BoldFile;
    if (file == BoldFile) return RegularFile;
    return {};
}

// The face in `file`, or null with the reason.
std::shared_ptr<FontFace> Load(const std::string& file, std::string& failure) {
    if (!Assets::Exists(file)) {
        failure = "not found (looked for " + file + ")";
        return nullptr;
    }
    try {
        return FontFace::Load(Assets::FullPath(file));
    } catch (const std::exception& error) {
        failure = std::string("cannot be loaded: ") + error.what();
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<FontFace> FontLibrary::Get(const std::string& path) {
    auto& faces = Faces();
    const std::string file = FileOf(path);
    if (auto found = faces.find(file); found != faces.end()) return found->second;
    std::string failure;
    std::shared_ptr<FontFace> face = Load(file, failure);
    if (!face) {
        // A damaged bold face would blank every button label while the regular face is
        // fine (and the reverse): the other bundled face draws them instead.
        const std::string partner = PartnerOf(file);
        std::string partnerFailure;
        std::shared_ptr<FontFace> standIn;
        if (!partner.empty()) {
            auto known = faces.find(partner);
            standIn = known != faces.end() ? known->second : Load(partner, partnerFailure);
            if (known == faces.end() && standIn) faces[partner] = standIn;
        }
        if (standIn) {
            Log::Error("Font '" + path + "' " + failure + "; " + partner + " stands in for it");
        } else {
            Log::Error("Font '" + path + "' " + failure);
        }
        face = standIn;
    }
    faces[file] = face;  // a missing font is not looked for again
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
