/*
 * Keeps the languages, the listed text components and the change event in one shared Registry.
 * Public calls other than RemoveItem and Reset first go through EnsureBuilt, which loads the
 * built-in table once. Lookups then go to the current language or to one found by id. The registry
 * owns the languages, but it holds components as plain pointers, so a component must be taken off
 * the list with RemoveItem before it is destroyed.
 */
#include "foundation/localization/sl.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "foundation/localization/built_in_texts.h"
#include "foundation/localization/sl_item.h"

namespace {

// baseLanguage and currentLanguage point at objects owned by `languages`. The entries are
// unique_ptr, so those pointers still hold when the vector grows.
struct Registry {
    bool built = false;
    std::vector<std::unique_ptr<SlLanguage>> languages;
    std::vector<SlItem*> items;
    SlLanguage* baseLanguage = nullptr;
    SlLanguage* currentLanguage = nullptr;
    std::unique_ptr<engine::Event<const SlLanguage&>> languageChanged = std::make_unique<engine::Event<const SlLanguage&>>();
};

Registry& R() {
    static Registry registry;
    return registry;
}

SlLanguage* FindLanguage(std::string_view id) {
    for (auto& language : R().languages)
        if (language->Id() == id) return language.get();
    return nullptr;
}

// Compares addresses, not ids. AddLanguage refuses null, so null is never found here and the two
// setters ignore it.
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
    // Init makes its language the base and current one, which AddLanguage does not. The order also
    // fixes the list as en, ru, the order in which ChangeLanguage() steps.
    Init(std::move(english));
    AddLanguage(std::move(russian));
}

std::string Sl::GetValue(std::string_view key, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* current = R().currentLanguage;
    // `built` is already true while the table is loading, so a lookup made then would find no
    // current language and gets its key back.
    if (!current) return std::string(key);
    return current->GetValue(key, textCase);
}

std::string Sl::GetValue(std::string_view key, int number, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* current = R().currentLanguage;
    if (!current) return std::string(key);
    return current->GetValue(key, number, textCase);
}

// Reads the named language without touching the current one; an unknown id does not fall back to
// the current language.
std::string Sl::GetValue(std::string_view languageId, std::string_view key, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* language = FindLanguage(languageId);
    if (!language) {
        engine::Log::Warning(std::string(languageId) + " is not exist");
        return std::string(key);
    }
    return language->GetValue(key, textCase);
}

std::string Sl::GetValue(std::string_view languageId, std::string_view key, int number, SLTextCase textCase) {
    EnsureBuilt();
    SlLanguage* language = FindLanguage(languageId);
    if (!language) {
        engine::Log::Warning(std::string(languageId) + " is not exist");
        return std::string(key);
    }
    return language->GetValue(key, number, textCase);
}

void Sl::ChangeLanguage(std::string_view languageId) {
    EnsureBuilt();
    Registry& r = R();
    if (r.currentLanguage && r.currentLanguage->Id() == languageId) return;
    SlLanguage* language = FindLanguage(languageId);
    if (!language) return;
    // Set before the walk, so a lookup made by a component or handler below already answers in the
    // new language.
    r.currentLanguage = language;

    // A component re-set here may create or destroy others; walk a snapshot and skip
    // those that left the list (or were freed) since it was taken.
    std::vector<engine::Handle<SlItem>> snapshot(r.items.begin(), r.items.end());
    for (auto& handle : snapshot) {
        SlItem* item = handle.Get();
        if (!item || std::find(r.items.begin(), r.items.end(), item) == r.items.end()) continue;
        item->SetValue(item->LocalizationKey());
    }
    r.languageChanged->Invoke(*language);
}

void Sl::ChangeLanguage() {
    EnsureBuilt();
    Registry& r = R();
    if (r.languages.empty()) return;
    // Stays 0 when the current language is not in the list. With en and ru, ru is at index 1 and
    // (1 + 1) % 2 wraps to 0. A single language yields itself, and the call below then returns at
    // once.
    std::size_t next = 0;
    for (std::size_t i = 0; i < r.languages.size(); ++i) {
        if (r.languages[i].get() == r.currentLanguage) {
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
    // EnsureBuilt has set a base by the time an outside call gets here, so only the call made from
    // EnsureBuilt itself goes on past this line.
    if (r.baseLanguage || !baseLanguage) return;
    SlLanguage* raw = baseLanguage.get();
    AddLanguage(std::move(baseLanguage));
    if (!IsRegistered(raw)) raw = FindLanguage(raw->Id());  // an id already taken keeps the first
    r.baseLanguage = raw;
    r.currentLanguage = raw;
}

void Sl::AddLanguage(std::unique_ptr<SlLanguage> language) {
    EnsureBuilt();
    if (!language || FindLanguage(language->Id())) return;
    R().languages.push_back(std::move(language));
}

// The pointers hold until Reset, which destroys the languages.
std::vector<SlLanguage*> Sl::GetLanguages() {
    EnsureBuilt();
    std::vector<SlLanguage*> out;
    for (auto& language : R().languages) out.push_back(language.get());
    return out;
}

void Sl::AddItem(SlItem* item) {
    EnsureBuilt();
    auto& items = R().items;
    // Null is ignored, and a component already listed is not added again, so one change re-sets it
    // once.
    if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

void Sl::RemoveItem(SlItem* item) {
    // No EnsureBuilt: components unregister while the program shuts down.
    auto& items = R().items;
    std::erase(items, item);
}

SlLanguage* Sl::BaseLanguage() {
    EnsureBuilt();
    return R().baseLanguage;
}

void Sl::SetBaseLanguage(SlLanguage* language) {
    EnsureBuilt();
    if (IsRegistered(language)) R().baseLanguage = language;
}

SlLanguage* Sl::CurrentLanguage() {
    EnsureBuilt();
    return R().currentLanguage;
}

void Sl::SetCurrentLanguage(SlLanguage* language) {
    EnsureBuilt();
    // The test keeps currentLanguage within the list the registry owns.
    if (IsRegistered(language)) R().currentLanguage = language;
}

engine::Event<const SlLanguage&>& Sl::LanguageChanged() {
    EnsureBuilt();
    return *R().languageChanged;
}

void Sl::Reset() {
    Registry& r = R();
    r.built = false;
    r.items.clear();
    // Both pointers are cleared before the languages they point at are destroyed.
    r.baseLanguage = nullptr;
    r.currentLanguage = nullptr;
    r.languages.clear();
    // Replacing the event drops its handlers at once and destroys the old event, so a reference
    // obtained from LanguageChanged must not be used after a Reset.
    r.languageChanged = std::make_unique<engine::Event<const SlLanguage&>>();
}
