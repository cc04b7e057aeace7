/*
 * Loads the preset asset, finds presets by name, and lets an editor rearrange them and turn them
 * back into text. Load finds and reads the file, then Parse checks it and throws at the first
 * fault, so no half-read resource is returned. GetElement's pointers lead into the vector itself,
 * so adding, removing or moving presets can leave them dangling or on another preset.
 */
#include "ui/tween/tl_resource.h"

#include "engine/base/json_nesting.h"
#include "engine/core/assets.h"
#include "engine/tween/tweens.h"

namespace {

/// Deepest nesting a preset file needs: the root, the list, an element, a value.
constexpr int MaxNesting = 8;

}  // namespace

std::shared_ptr<TLResource> TLResource::Load(const std::string& resourcePath) {
    const std::string file = resourcePath + ".json";
    if (!engine::Assets::Exists(file)) return nullptr;
    auto text = engine::Assets::ReadText(file, MaxFileBytes);
    if (!text) throw TLResourceError(file + ": cannot be read (missing or larger than 1 MiB)");
    return Parse(*text, file);
}

std::shared_ptr<TLResource> TLResource::Parse(std::string_view text, const std::string& source) {
    if (text.size() > MaxFileBytes) throw TLResourceError(source + ": larger than 1 MiB");
    // Checked on the raw text, so a deeply nested file is refused before the parser builds a tree
    // from it.
    if (!engine::JsonNestingWithin(text, MaxNesting)) throw TLResourceError(source + ": nested too deep");
    // The false turns parser exceptions off: bad text comes back as a discarded value and is
    // reported as a TLResourceError below.
    engine::Json data = engine::Json::parse(text, nullptr, false);
    if (data.is_discarded()) throw TLResourceError(source + ": not valid JSON");
    if (!data.is_object()) throw TLResourceError(source + ": expected an object with \"elements\"");
    auto resource = std::make_shared<TLResource>();
    // An empty object passes and gives a resource without presets.
    for (auto& [key, value] : data.items()) {
        if (key != "elements") throw TLResourceError(source + ": unknown entry '" + key + "'");
        if (!value.is_array()) throw TLResourceError(source + ": \"elements\" must be a list");
        if (value.size() > MaxElements) throw TLResourceError(source + ": more than 4096 elements");
        resource->_elements.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i)
            resource->_elements.push_back(TLElement::FromJson(value[i], source + ": elements[" + std::to_string(i) + "]"));
    }
    return resource;
}

const TLElement* TLResource::GetElement(const std::string& elementName) const {
    for (const TLElement& e : _elements)
        if (e.Name() == elementName) return &e;
    return nullptr;
}

void TLResource::AddElement(const TLElement& element) { _elements.push_back(element); }

void TLResource::RemoveElement(const std::string& elementName) {
    const TLElement* found = GetElement(elementName);
    if (!found) return;
    // found points into this vector's storage, so the subtraction gives its index: 2 for the third
    // preset.
    _elements.erase(_elements.begin() + (found - _elements.data()));
}

void TLResource::MoveElementUp(const TLElement* element) {
    for (size_t i = 1; i < _elements.size(); ++i)
        if (&_elements[i] == element) {
            // The contents change places, not the addresses: element now points to the preset that
            // moved back, so a second call with the same pointer undoes the move.
            std::swap(_elements[i - 1], _elements[i]);
            return;
        }
}

void TLResource::MoveElementDown(const TLElement* element) {
    // Written as i + 1 < size() because size() - 1 would wrap to a huge number on an empty array.
    for (size_t i = 0; i + 1 < _elements.size(); ++i)
        if (&_elements[i] == element) {
            std::swap(_elements[i], _elements[i + 1]);
            return;
        }
}

float TLResource::TweensTimeScale() const { return engine::Tweens::TimeScale(); }
void TLResource::SetTweensTimeScale(float scale) { engine::Tweens::SetTimeScale(scale); }

std::string TLResource::ToText() const {
    engine::Json list = engine::Json::array();
    for (const TLElement& e : _elements) list.push_back(e.ToJson());
    return engine::Json{{"elements", list}}.dump(2);
}
