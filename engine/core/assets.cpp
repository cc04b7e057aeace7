/*
 * Turns resource paths into parsed, shared templates and scenes, keeping one cached copy of each
 * until it is released. Both loaders go through LoadTemplateFile, which reads the text and parses
 * it with a callback into LoadTemplate, so included templates load recursively and land in the
 * same cache. The root folder, both caches and the stack of loads in progress sit in one
 * function-local state. A missing file gives null and is not cached, while a malformed one throws.
 */
#include "engine/core/assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* TemplateExtension = ".template.json";
constexpr const char* SceneExtension = ".scene.json";

struct AssetState {
    std::string root;
    std::map<std::string, std::shared_ptr<const Template>> templates;
    std::map<std::string, std::shared_ptr<const Template>> scenes;
    std::vector<std::string> loading;  // templates being parsed, to refuse cycles
};

// Built on the first call, so FLING_ASSETS is read once; an empty value counts as unset.
AssetState& S() {
    static AssetState state = [] {
        AssetState s;
        const char* env = std::getenv("FLING_ASSETS");
        s.root = env && *env ? env : "assets";
        return s;
    }();
    return state;
}

// Refuses an absolute path because joining it to the root with fs::path would discard the root.
// Only a whole ".." component is refused: "a/../b" fails, "a..b" passes.
bool SafeRelative(const std::string& path) {
    // A NUL would cut the name at the system call, past the extension checked here.
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos) return false;
    for (auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::shared_ptr<const Template> LoadTemplateFile(const std::string& file, const std::string& display) {
    auto text = Assets::ReadText(file);
    if (!text) return nullptr;
    return Template::ParseText(*text, display, [](const std::string& path) { return Assets::LoadTemplate(path); });
}

}  // namespace

void Assets::SetRoot(std::string folder) {
    S().root = std::move(folder);
    ClearCache();
}

const std::string& Assets::Root() { return S().root; }

std::string Assets::FullPath(const std::string& relativeFile) { return (fs::path(S().root) / relativeFile).string(); }

bool Assets::Exists(const std::string& relativeFile) {
    if (!SafeRelative(relativeFile)) return false;
    std::error_code ec;
    return fs::is_regular_file(FullPath(relativeFile), ec);
}

std::optional<std::string> Assets::ReadText(const std::string& relativeFile, size_t maxBytes) {
    if (!SafeRelative(relativeFile)) return std::nullopt;
    std::string full = FullPath(relativeFile);
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    // With an error code, a failed file_size does not throw by itself, so ec is tested before the
    // size is trusted. A file of exactly maxBytes is accepted.
    auto size = fs::file_size(full, ec);
    if (ec || size > maxBytes) throw SceneDataError("resource '" + relativeFile + "' is too large or unreadable");
    std::ifstream in(full, std::ios::binary);
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that failed to open or shrank after it was measured ends up here, so a partial text
    // is never returned.
    if (!in) throw SceneDataError("resource '" + relativeFile + "' could not be read");
    return text;
}

std::shared_ptr<const Template> Assets::LoadTemplate(const std::string& path) {
    AssetState& s = S();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
    // If A includes B and B includes A, loading holds A, B when A is asked for again, and the
    // throw stops endless recursion.
    if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end())
        throw SceneDataError("template '" + path + "' contains itself");
    s.loading.push_back(path);
    std::shared_ptr<const Template> bp;
    try {
        bp = LoadTemplateFile(path + TemplateExtension, path + TemplateExtension);
    } catch (...) {
        // The entry must go on failure too, or a later load of the same path would be reported as
        // a cycle.
        s.loading.pop_back();
        throw;
    }
    s.loading.pop_back();
    // Checked before caching, so a template with the wrong number of roots throws on every
    // request.
    if (bp && bp->roots.size() != 1)
        throw SceneDataError("scene file '" + path + TemplateExtension + "': a template holds one \"object\"");
    if (bp) s.templates[path] = bp;
    return bp;
}

std::vector<std::pair<std::string, std::shared_ptr<const Template>>> Assets::LoadAllTemplates(const std::string& folder) {
    std::vector<std::pair<std::string, std::shared_ptr<const Template>>> out;
    std::string dir = folder;
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    // An empty folder name, or one of slashes only, means the root itself.
    if (!SafeRelative(dir.empty() ? "." : dir)) return out;
    std::error_code ec;
    fs::path full = fs::path(S().root) / dir;
    if (!fs::is_directory(full, ec)) return out;
    std::vector<std::string> names;
    std::string ext = TemplateExtension;
    for (auto& entry : fs::directory_iterator(full, ec)) {
        std::string file = entry.path().filename().string();
        // "Box.template.json" has 17 characters and the extension 14, leaving "Box"; a file named
        // just like the extension is skipped.
        if (entry.is_regular_file() && file.size() > ext.size() && file.ends_with(ext))
            names.push_back(file.substr(0, file.size() - ext.size()));
    }
    // Directory iteration has no specified order, so sorting keeps the result stable.
    std::sort(names.begin(), names.end());
    for (auto& name : names) {
        std::string path = dir.empty() ? name : dir + "/" + name;
        if (auto bp = LoadTemplate(path)) out.emplace_back(name, bp);
    }
    return out;
}

std::shared_ptr<const Template> Assets::LoadScene(const std::string& name) {
    AssetState& s = S();
    if (auto it = s.scenes.find(name); it != s.scenes.end()) return it->second;
    std::string file = "scenes/" + name + SceneExtension;
    auto bp = LoadTemplateFile(file, file);
    if (bp) s.scenes[name] = bp;
    return bp;
}

int Assets::ReleaseUnused() {
    int released = 0;
    // A template holds the templates it includes, so freeing one may free others:
    // repeat until a pass frees nothing.
    for (bool again = true; again;) {
        again = false;
        for (auto* cache : {&S().templates, &S().scenes})
            for (auto it = cache->begin(); it != cache->end();) {
                // A count of 1 means only the cache holds it. If a scene is the last holder of
                // Box, the first pass keeps Box and erases the scene, the second erases Box, the
                // third finds nothing, and the result is 2.
                if (it->second.use_count() == 1) {
                    it = cache->erase(it);
                    ++released;
                    again = true;
                } else {
                    ++it;
                }
            }
    }
    return released;
}

// Outside holders keep their objects alive, but the next load parses the file into a new one.
void Assets::ClearCache() {
    S().templates.clear();
    S().scenes.clear();
}

}  // namespace engine
