#include "gameplay/effects/particles_manager.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace {

struct Registry {
    engine::Handle<ParticlesManager> instance;
    std::map<std::string, engine::Handle<ParticleElement>, std::less<>> elements;
};

Registry& R() {
    static Registry registry;
    return registry;
}

std::string Lower(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

}  // namespace

ParticleElement* ParticlesManager::Get(std::string_view particleName) {
    auto it = R().elements.find(Lower(particleName));
    return it == R().elements.end() ? nullptr : it->second.Get();
}

ParticlesManager* ParticlesManager::Instance() { return R().instance.Get(); }

void ParticlesManager::OnCreate() {
    Registry& r = R();
    if (!r.instance) r.instance = this;
    // The newest scene's effects replace the previous scene's.
    r.elements.clear();
    // Children may not count as active yet while the hierarchy is being switched on, so
    // activeness is judged by each object's own switch up to the manager.
    auto active = [this](const engine::GameObject* o) {
        for (; o && o != &Owner(); o = o->Parent())
            if (!o->ActiveSelf()) return false;
        return true;
    };
    for (ParticleElement* element : Owner().GetComponentsInChildren<ParticleElement>(true)) {
        if (!element->Enabled() || !active(&element->Owner())) continue;
        std::string key = Lower(element->Owner().Name());
        if (!r.elements.emplace(key, element).second)
            engine::Log::Warning("ParticlesManager: two effects named '" + key + "'; the first is kept");
    }
}
