#pragma once
// The preset asset: every named tween preset of the game, in authoring order.
//
// File format (JSON, assets/TL/TLResource.json):
//   { "elements": [ { "name": "ScreenShow", "isGeneric": false, "actionType": "Fade",
//                     "tweenType": "From", "fromFloat": 0, "time": 0.3, "ease": "OutQuad" }, ... ] }
// Each element may give any of: foldout, name, isGeneric, actionType (a TLElementActionType
// name), tweenType ("From", "To", "FromTo"), fromFloat, fromVector [x, y, z],
// fromColor [r, g, b(, a)] or "#RRGGBB(AA)", toFloat, toVector, toColor, time,
// useRandomTime, minTime, maxTime, ease (an ease name), isRelative, resetOnComplete.
// Missing settings keep the defaults of a new preset (TLElement()), so a playable
// preset says "isGeneric": false. Unknown settings are refused.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/tween/tl_element.h"

/// The preset asset. Lookups scan the array in order on every call.
class TLResource {
public:
    /// The resource path the tween library loads (the file adds ".json").
    static constexpr const char* ResourcePath = "TL/TLResource";
    /// Files above this size are refused; the asset is a few kilobytes.
    static constexpr size_t MaxFileBytes = 1u << 20;
    /// Presets above this count are refused.
    static constexpr size_t MaxElements = 4096;

    /// The asset at `resourcePath` (no extension) from the resource folder, or null when
    /// there is no such file. A file that exists but cannot be read throws TLResourceError.
    static std::shared_ptr<TLResource> Load(const std::string& resourcePath = ResourcePath);
    /// An asset from its text; `source` names it in errors. Throws TLResourceError.
    static std::shared_ptr<TLResource> Parse(std::string_view text, const std::string& source);

    /// The first preset named exactly `elementName` (case-sensitive), or null.
    const TLElement* GetElement(const std::string& elementName) const;
    /// The preset array itself, not a copy.
    std::vector<TLElement>& GetElements() { return _elements; }
    const std::vector<TLElement>& GetElements() const { return _elements; }

    // Authoring operations of the preset editor.

    /// Appends a preset.
    void AddElement(const TLElement& element);
    /// Removes the preset GetElement finds; nothing when none has that name.
    void RemoveElement(const std::string& elementName);
    /// Moves this very preset (matched by identity) one place towards the front;
    /// nothing when it is first or not in the array.
    void MoveElementUp(const TLElement* element);
    /// Moves this very preset one place towards the end; nothing when it is last or
    /// not in the array.
    void MoveElementDown(const TLElement* element);

    /// The tween library's global time scale (not stored in the asset).
    float TweensTimeScale() const;
    void SetTweensTimeScale(float scale);

    /// The asset in its file form.
    std::string ToText() const;

private:
    std::vector<TLElement> _elements;
};
