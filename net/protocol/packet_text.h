/*
 * Builds log text by appending to one string the caller owns, with the format of each value chosen
 * at compile time from its C++ type. ClassToString walks a record's fields and passes each to
 * ElementToString, which calls itself for held values and container elements and returns to
 * ClassToString for nested records. Nothing is cleared, so text already in the string stays in
 * front.
 */
#pragma once
// The one-line text form of a packet's fields, used by the packet log.

#include <charconv>
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/base/record_fields.h"
#include "net/protocol/serializer.h"

/// Writes a record's fields as text: strings quoted, booleans "True"/"False", long
/// containers as their count only.
class PacketText {
public:
    /// Containers longer than this show only their count, "[...51...]".
    static constexpr std::size_t MaxShownElements = 50;

    /// Appends "{" + name:value for each field, joined by ",", + "}".
    template <engine::FieldRecord T>
    static void ClassToString(const T& value, std::string& text) {
        text += '{';
        bool isFirst = true;
        engine::ForEachRecordField<T>([&](const auto& field) {
            if (!isFirst) {
                text += ',';
            }
            isFirst = false;
            text += field.Name;
            text += ':';
            ElementToString(value.*(field.Member), text);
        });
        text += '}';
    }

private:
    template <class T>
    static void ElementToString(const T& value, std::string& text) {
        using namespace serializer_detail;
        if constexpr (Nullable<T>) {
            if (!value) {
                // An absent string thus shows as null, while a present empty one shows as a pair
                // of quotes.
                text += "null";
            } else {
                ElementToString(*value, text);
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            text += '"';
            text += value;
            text += '"';
        } else if constexpr (IsVector<T>::value) {
            // Exactly 50 elements are still listed in full; the limit applies to each nested
            // container separately.
            if (value.size() > MaxShownElements) {
                text += "[..." + std::to_string(value.size()) + "...]";
                return;
            }
            text += '[';
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) {
                    text += ',';
                }
                // Naming the element type turns a std::vector<bool> element into a plain bool,
                // even where operator[] returns a proxy.
                ElementToString<typename T::value_type>(value[i], text);
            }
            text += ']';
        } else if constexpr (IsMap<T>::value) {
            if (value.size() > MaxShownElements) {
                text += "[..." + std::to_string(value.size()) + "...]";
                return;
            }
            text += '[';
            bool isFirst = true;
            // A std::unordered_map yields its pairs in no fixed order, so equal maps may log
            // differently.
            for (const auto& [key, element] : value) {
                if (!isFirst) {
                    text += ',';
                }
                isFirst = false;
                ElementToString(key, text);
                text += ':';
                ElementToString(element, text);
            }
            text += ']';
        } else if constexpr (requires { ToString(value); }) {
            // Tested before the record and enumeration branches, so a type with its own ToString
            // keeps that form.
            text += ToString(value);  // enumeration names, dates, decimals
        } else if constexpr (engine::FieldRecord<T>) {
            ClassToString(value, text);
        } else if constexpr (std::is_same_v<T, bool>) {
            text += value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char16_t>) {
            AppendChar(value, text);
        } else if constexpr (std::is_floating_point_v<T>) {
            // The shortest round-trip form of a double needs at most 24 characters, so the
            // result's error code is not checked.
            char digits[32];
            const auto result = std::to_chars(digits, digits + sizeof digits, value);
            text.append(digits, result.ptr);
        } else if constexpr (std::is_enum_v<T>) {
            text += std::to_string(static_cast<std::underlying_type_t<T>>(value));
        } else {
            // One-byte integers are promoted to int here, so 65 logs as 65 and not as a letter.
            text += std::to_string(value);
        }
    }

    static void AppendChar(char16_t value, std::string& text);
};
