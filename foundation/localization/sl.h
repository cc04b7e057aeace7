#pragma once
// The localisation registry: languages, the current language, the text components
// that follow it, and the event raised when it changes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "foundation/localization/sl_language.h"
#include "foundation/localization/sl_text_case.h"

/// What the registry re-sets on every language change: each text component that
/// follows the language registers one, and the registry knows nothing more of it.
class SlListener {
public:
    /// Shows its text again in the language now current.
    virtual void OnLanguageChanged() = 0;

protected:
    ~SlListener() = default;
};

/// Static registry of every text the game shows. Built on first use with the built-in
/// English and Russian table ("en" first, base and current; then "ru"). Main thread only.
class Sl {
public:
    /// The key's text in the current language.
    static std::string GetValue(std::string_view key, SLTextCase textCase = SLTextCase::Original);
    /// The key's plural form for `number` in the current language.
    static std::string GetValue(std::string_view key, int number, SLTextCase textCase = SLTextCase::Original);
    /// The key's text in the named language; an unregistered id gives the key and logs
    /// "<id> is not exist" (once per id).
    static std::string GetValue(std::string_view languageId, std::string_view key,
                                SLTextCase textCase = SLTextCase::Original);
    /// The key's plural form in the named language; same rule for an unregistered id.
    static std::string GetValue(std::string_view languageId, std::string_view key, int number,
                                SLTextCase textCase = SLTextCase::Original);

    /// Makes the language current, re-sets every registered text component and raises
    /// LanguageChanged; nothing (and no warning) for the current or an unregistered id.
    /// Components and handlers may register or unregister while this runs: those
    /// removed are not called again, those added wait for the next change.
    static void ChangeLanguage(std::string_view languageId);
    /// Switches to the next language in registration order, wrapping to the first.
    static void ChangeLanguage();
    /// True when a language with that id is registered.
    static bool IsLanguageExist(std::string_view languageId);

    /// Only while no base language is set: registers `baseLanguage` and makes it the
    /// base and the current language. Later calls drop the language given.
    static void Init(std::unique_ptr<SlLanguage> baseLanguage);
    /// Registers a language under its id; an id already registered keeps its first
    /// language and the one given is dropped.
    static void AddLanguage(std::unique_ptr<SlLanguage> language);
    /// The registered languages in registration order (owned by the registry).
    static std::vector<SlLanguage*> GetLanguages();

    /// Lists a text component to be re-set on language changes (once).
    static void AddItem(SlListener* item);
    /// Drops a text component from the list if listed.
    static void RemoveItem(SlListener* item);

    /// The language the registry started in; null only before Init.
    static SlLanguage* BaseLanguage();
    /// Replaces the base language with a registered one (others are ignored).
    static void SetBaseLanguage(SlLanguage* language);
    /// The language of every lookup that names none.
    static SlLanguage* CurrentLanguage();
    /// Makes a registered language current without re-setting components or raising
    /// the event (ChangeLanguage does both); others are ignored.
    static void SetCurrentLanguage(SlLanguage* language);

    /// Raised after a language change with the new current language.
    static engine::Event<const SlLanguage&>& LanguageChanged();

    /// Forgets every language, component and handler; the next use builds the
    /// built-in table again (tests).
    static void Reset();

private:
    static void EnsureBuilt();
};
