#pragma once
// A component that shows the text of one localisation key and follows language changes.

#include <string>

#include "engine/core/component.h"
#include "foundation/localization/sl.h"
#include "foundation/localization/sl_text_case.h"

/// Base of the localised text components: keeps a key and a text case, fills its text
/// on creation and is re-set by the registry on every language change until destroyed.
class SlItem : public engine::Component, public SlListener {
public:
    ~SlItem() override;

    /// Stores the key, then shows its text in the current language with the item's case.
    void SetValue(std::string key);
    /// The key the item shows.
    const std::string& LocalizationKey() const { return _key; }
    /// Shows an already looked-up text.
    virtual void Set(const std::string& text) = 0;
    /// Shows its key's text in the new language.
    void OnLanguageChanged() override { SetValue(_key); }

    /// The text case applied to the item's text.
    SLTextCase TextCase() const { return _textCase; }
    /// Changes the text case (used from the next SetValue on).
    void SetTextCase(SLTextCase textCase) { _textCase = textCase; }
    /// Whether the item fills in its text on creation.
    bool AutoSetKeyValue() const { return _autoSetKeyValue; }
    /// Switches the fill-in on creation.
    void SetAutoSetKeyValue(bool value) { _autoSetKeyValue = value; }

protected:
    /// When enabled and auto-set, shows its key's text; in every case registers itself.
    void OnCreate() override;
    /// Unregisters itself.
    void OnDestroy() override;

private:
    friend void RegisterFoundationTypes();

    std::string _key;
    bool _autoSetKeyValue = true;
    SLTextCase _textCase = SLTextCase::Original;
};
