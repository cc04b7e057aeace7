/*
 * Keeps the registered languages and answers text lookups from the current one or a named one.
 * Public calls first make sure the built-in languages are loaded, except RemoveItem and Reset,
 * which must work without loading them. ChangeLanguage switches the current language, then re-sets
 * the listed components, then raises the event, so handlers run after the components. All state
 * sits in one registry that owns the languages but not the components, which have to unregister
 * before they are destroyed.
 */
#include "foundation/localization/sl.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/base/log.h"
#include "foundation/localization/built_in_texts.h"

namespace {

struct Registry {
    bool built = false;
    // Held by pointer so that the raw pointers to the base and current language stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<SlLanguage>> languages;
    /// Each listed component with the number it was listed under: a component freed
    /// during a change and another listed at its address are told apart.
    std::vector<std::pair<SlListener*, std::uint64_t>> items;
    // Not set back even by Reset, so a new entry never equals one in an older snapshot.
    std::uint64_t nextItemNumber = 0;
    SlLanguage* baseLanguage = nullptr;
    SlLanguage* currentLanguage = nullptr;
    /// Unknown ids already warned about: a text asking for one would warn every frame.
    std::set<std::string, std::less<>> warnedLanguageIds;
    // Held by pointer so that Reset can drop all handlers by replacing the event.
    std::unique_ptr<engine::Event<const SlLanguage&>> languageChanged = std::make_unique<engine::Event<const SlLanguage&>>();
};

// Created on the first call, so code that runs during static initialisation can use it too.
Registry& R() {
    static Registry registry;
    return registry;
}

SlLanguage* FindLanguage(std::string_view id) {
    for (auto& language : R().languages)
        if (language->Id() == id) return language.get();
    return nullptr;
}

// The named language for a lookup; an unknown id is warned about the first time only.
SlLanguage* FindLanguageOrWarn(std::string_view id) {
    SlLanguage* language = FindLanguage(id);
    // The id is recorded only when the lookup failed, and second is true only for its first
    // insertion. A language registered later under a warned id is still found.
    if (!language && R().warnedLanguageIds.emplace(id).second)
        engine::Log::Warning(std::string(id) + " is not exist");
    return language;
}

// Compares addresses without reading through the pointer, so null simply gives false.
bool IsRegistered(const SlLanguage* language) {
    for (auto& entry : R().languages)
        if (entry.get() == language) return true;
    return false;
}

}  // namespace

void Sl::EnsureBuilt() {
    Registry& r = R();
    if (r.built) return;
    r.built = true;  // first, so the calls below do not build again
    auto english = BuiltInTexts::Load("en", "English");
    auto russian = BuiltInTexts::Load("ru", "Русский");
    // English goes in first because the ChangeLanguage without an argument follows registration
    // order; Init also makes it base and current.
    Init(std::move(english));
    AddLanguage(std::move(russian));
}

std::string Sl::GetValue(std::string_view key, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* current = R().currentLanguage;
    // With no current language the key comes back unchanged, and textCase is not applied.
    if (!current) return std::string(key);
    return current->GetValue(key, textCase);
}

std::string Sl::GetValue(std::string_view key, int number, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* current = R().currentLanguage;
    if (!current) return std::string(key);
    return current->GetValue(key, number, textCase);
}

std::string Sl::GetValue(std::string_view languageId, std::string_view key, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* language = FindLanguageOrWarn(languageId);
    // An unknown id falls back to the key, not to the text of the current language.
    if (!language) return std::string(key);
    return language->GetValue(key, textCase);
}

std::string Sl::GetValue(std::string_view languageId, std::string_view key, int number, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* language = FindLanguageOrWarn(languageId);
    if (!language) return std::string(key);
    return language->GetValue(key, number, textCase);
}

void Sl::ChangeLanguage(std::string_view languageId) {
    EnsureBuilt();
    Registry& r = R();
    if (r.currentLanguage && r.currentLanguage->Id() == languageId) return;
    SlLanguage* language = FindLanguage(languageId);
    if (!language) return;
    // Set before the components are called, because they look their texts up in the current
    // language.
    r.currentLanguage = language;

    // A component re-set here may create or destroy others; walk a snapshot and skip
    // those that left the list (or were freed) since it was taken.
    const auto snapshot = r.items;
    for (const auto& entry : snapshot) {
        // Address and number must both match. If a component listed as number 4 is freed and
        // another is listed at its address as number 7, the old entry is no longer found and is
        // skipped, while the new one waits for the next change.
        if (std::find(r.items.begin(), r.items.end(), entry) == r.items.end()) continue;
        entry.first->OnLanguageChanged();
    }
    r.languageChanged->Invoke(*language);
}

void Sl::ChangeLanguage() {
    EnsureBuilt();
    Registry& r = R();
    if (r.languages.empty()) return;
    // Stays 0, the first language, when the current one is not in the list.
    std::size_t next = 0;
    for (std::size_t i = 0; i < r.languages.size(); ++i) {
        if (r.languages[i].get() == r.currentLanguage) {
            // With two languages, index 1 gives (1 + 1) % 2 = 0. With a single one the result is
            // the current language, and the call below returns without notifying anyone.
            next = (i + 1) % r.languages.size();
            break;
        }
    }
    const std::string id = r.languages[next]->Id();
    ChangeLanguage(id);
}

bool Sl::IsLanguageExist(std::string_view languageId) {
    EnsureBuilt();
    return FindLanguage(languageId) != nullptr;
}

void Sl::Init(std::unique_ptr<SlLanguage> baseLanguage) {
    EnsureBuilt();
    Registry& r = R();
    if (r.baseLanguage || !baseLanguage) return;
    SlLanguage* raw = baseLanguage.get();
    AddLanguage(std::move(baseLanguage));
    if (!IsRegistered(raw)) raw = FindLanguage(raw->Id());  // an id already taken keeps the first
    r.baseLanguage = raw;
    r.currentLanguage = raw;
}

void Sl::AddLanguage(std::unique_ptr<SlLanguage> language) {
    EnsureBuilt();
    // Ids stay unique, which FindLanguage relies on when it returns the first match.
    if (!language || FindLanguage(language->Id())) return;
    R().languages.push_back(std::move(language));
}

std::vector<SlLanguage*> Sl::GetLanguages() {
    EnsureBuilt();
    // The list is a copy that later registrations do not extend; its pointers are valid until
    // Reset.
    std::vector<SlLanguage*> out;
    for (auto& language : R().languages) out.push_back(language.get());
    return out;
}

void Sl::AddItem(SlListener* item) {
    EnsureBuilt();
    Registry& r = R();
    if (!item || std::any_of(r.items.begin(), r.items.end(), [item](const auto& entry) { return entry.first == item; }))
        return;
    // A number is used up only when the item is really listed. An item removed and added again
    // gets a new number and moves to the end of the calling order.
    r.items.emplace_back(item, r.nextItemNumber++);
}

void Sl::RemoveItem(SlListener* item) {
    // No EnsureBuilt: components unregister while the program shuts down.
    std::erase_if(R().items, [item](const auto& entry) { return entry.first == item; });
}

SlLanguage* Sl::BaseLanguage() {
    EnsureBuilt();
    return R().baseLanguage;
}

void Sl::SetBaseLanguage(SlLanguage* language) {
    EnsureBuilt();
    // Null and foreign pointers are refused, so the base can be replaced but not cleared, and it
    // points at a language the registry owns.
    if (IsRegistered(language)) R().baseLanguage = language;
}

SlLanguage* Sl::CurrentLanguage() {
    EnsureBuilt();
    return R().currentLanguage;
}

void Sl::SetCurrentLanguage(SlLanguage* language) {
    EnsureBuilt();
    // Lookups use the new language at once, while texts already on screen stay as they are.
    if (IsRegistered(language)) R().currentLanguage = language;
}

engine::Event<const SlLanguage&>& Sl::LanguageChanged() {
    EnsureBuilt();
    return *R().languageChanged;
}

// Does not build first, which would load the languages only to discard them. Language pointers and
// the event reference handed out earlier are invalid afterwards.
void Sl::Reset() {
    Registry& r = R();
    r.built = false;
    r.items.clear();
    r.baseLanguage = nullptr;
    r.currentLanguage = nullptr;
    r.languages.clear();
    r.warnedLanguageIds.clear();
    r.languageChanged = std::make_unique<engine::Event<const SlLanguage&>>();
}
