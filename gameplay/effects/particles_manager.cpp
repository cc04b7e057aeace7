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
    for (ParticleElement* element : Owner().GetComponentsInChildren<ParticleElement>()) {
        if (!element->Enabled()) continue;
        std::string key = Lower(element->Owner().Name());
        if (!r.elements.emplace(key, element).second)
            engine::Log::Warning("ParticlesManager: two effects named '" + key + "'; the first is kept");
    }
}
