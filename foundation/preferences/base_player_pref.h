#pragma once
// One typed entry of the preference store, stored plain or scrambled.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/preferences.h"

/// The scrambling of preference keys and values. It hides entries from a casual look
/// at the store; it is not encryption (there is no key).
class PlayerPrefScrambler {
public:
    /// Base64 of the reversed UTF-8 bytes of Base64(UTF-8(text)): "abc" gives "akpXWQ==".
    static std::string Encrypt(std::string_view text);
    /// The inverse of Encrypt; none when the text is not a scrambled text (bad Base64
    /// at either step, or bytes that are not UTF-8).
    static std::optional<std::string> Decrypt(std::string_view text);
};

/// A typed preference entry with a name, a default and optional scrambling of key and
/// value. Setting a value writes it into the store at once; the store reaches the disk
/// on engine::Preferences::Save (DeviceData::SaveAll). Main thread only.
template <class T>
class BasePlayerPref {
public:
    /// An entry under `name` yielding `defaultValue` while missing.
    BasePlayerPref(std::string name, T defaultValue, bool useCrypt)
        : _name(std::move(name)), _default(std::move(defaultValue)), _useCrypt(useCrypt) {}
    virtual ~BasePlayerPref() = default;

    /// The stored value; Default when the entry is missing. A scrambled entry whose text
    /// cannot be unscrambled or read as a T also yields Default, with a warning naming it.
    virtual T Value() const = 0;
    /// Writes the value into the store.
    virtual void SetValue(const T& value) = 0;

    /// The key before scrambling.
    const std::string& Name() const { return _name; }
    /// What a read of a missing entry yields.
    const T& Default() const { return _default; }
    /// Whether key and value are stored scrambled.
    bool IsUsingCrypt() const { return _useCrypt; }

    /// Whether the store holds the entry's key (the scrambled key when scrambling).
    bool IsExist() const { return engine::Preferences::HasKey(StoreKey()); }
    /// Deletes the entry's key from the store.
    void Clear() { engine::Preferences::DeleteKey(StoreKey()); }

protected:
    /// The key the store holds the entry under.
    std::string StoreKey() const { return _useCrypt ? Encrypt(_name) : _name; }
    /// See PlayerPrefScrambler::Encrypt.
    static std::string Encrypt(std::string_view text) { return PlayerPrefScrambler::Encrypt(text); }
    /// See PlayerPrefScrambler::Decrypt.
    static std::optional<std::string> Decrypt(std::string_view text) { return PlayerPrefScrambler::Decrypt(text); }

    /// Reads a scrambled entry as text: the stored text unscrambled, or the text of the
    /// default when the entry is missing; none (with a warning) when it cannot be unscrambled.
    std::optional<std::string> ReadScrambled(const std::string& defaultText) const {
        const std::string key = StoreKey();
        const std::string stored = engine::Preferences::GetString(key, Encrypt(defaultText));
        auto plain = Decrypt(stored);
        if (!plain) WarnDamaged();
        return plain;
    }
    /// Writes a scrambled entry's text.
    void WriteScrambled(std::string_view text) { engine::Preferences::SetString(StoreKey(), Encrypt(text)); }
    /// Logs that the stored entry could not be read and the default is used.
    void WarnDamaged() const;

private:
    std::string _name;
    T _default;
    bool _useCrypt;
};

/// The warning of a damaged entry, shared by every entry type.
void WarnDamagedPlayerPref(const std::string& name);

template <class T>
void BasePlayerPref<T>::WarnDamaged() const {
    WarnDamagedPlayerPref(_name);
}
