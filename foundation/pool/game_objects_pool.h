#pragma once
// Reusable copies of one template object, capped by recycling the oldest.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/template.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

/// Hands out copies of a template object (identified by its component T) and takes
/// them back instead of destroying them. At most MaxSize copies are out at once: a
/// Get beyond that takes back the oldest one. The pool owns its copies; the template
/// stays in the scene, deactivated, and is never handed out. A copy destroyed by
/// someone else is dropped from the pool when met. Main thread only.
template <class T>
class GameObjectsPool {
public:
    /// Deactivates the template and makes `initSize` (clamped to 0..MaxSize) waiting
    /// copies at its place under its parent. `maxSize` is clamped to 1..2147483647.
    /// A null template throws std::invalid_argument.
    explicit GameObjectsPool(T* templateComponent, bool isSetSiblingIndex = false, int initSize = 0,
                             int maxSize = INT_MAX)
        : _template(templateComponent), _isSetSiblingIndex(isSetSiblingIndex) {
        if (!templateComponent) throw std::invalid_argument("GameObjectsPool: the template is null");
        templateComponent->Owner().SetActive(false);
        _maxSize = std::clamp(maxSize, 1, INT_MAX);
        initSize = std::clamp(initSize, 0, _maxSize);
        engine::GameObject& original = templateComponent->Owner();
        for (int i = 0; i < initSize; ++i) {
            T* copy = MakeCopy(original.GetTransform().Position(), original.GetTransform().Rotation(), original.Parent());
            if (copy) _disabled.push_back(copy);
        }
    }

    /// A copy at the world position and rotation under `parent` (null: the scene root).
    /// At the cap the oldest copy is taken back as it is; a waiting copy keeps the
    /// placement it was put back with; only a new copy takes the placement given.
    T* Get(const glm::vec3& position, const glm::quat& rotation, engine::GameObject* parent) {
        DropDestroyed();
        T* copy = nullptr;
        if (!_active.empty() && static_cast<int>(_active.size()) == _maxSize) {
            copy = _active.front().Get();
            _active.erase(_active.begin());
        } else if (_disabled.empty()) {
            copy = MakeCopy(position, rotation, parent);
        } else {
            copy = _disabled.front().Get();
            _disabled.pop_front();
        }
        if (!copy) return nullptr;
        _active.push_back(copy);
        if (_isSetSiblingIndex) copy->GetTransform().SetSiblingIndex(static_cast<int>(_active.size()) - 1);
        copy->Owner().SetActive(true);
        return copy;
    }
    /// Get under the template's parent when keepParent is set, else at the scene root.
    T* Get(const glm::vec3& position, const glm::quat& rotation, bool keepParent = false) {
        return Get(position, rotation, keepParent ? TemplateParent() : nullptr);
    }
    /// Get at the template's world position and rotation under `parent`.
    T* Get(engine::GameObject* parent) { return Get(TemplatePosition(), TemplateRotation(), parent); }
    /// Get at the template's world position and rotation, under its parent when keepParent is set.
    T* Get(bool keepParent = false) {
        return Get(TemplatePosition(), TemplateRotation(), keepParent ? TemplateParent() : nullptr);
    }

    /// Takes back an active copy (deactivated, queued last); any other object is ignored.
    void Put(T* copy) {
        auto found = std::find_if(_active.begin(), _active.end(), [&](const engine::Handle<T>& h) {
            return copy && h.Get() == copy;
        });
        if (found == _active.end()) return;
        _active.erase(found);
        Park(copy);
    }
    /// Takes back the active copy at `index`; outside 0..Count-1 throws std::out_of_range.
    void PutAt(int index) {
        CheckIndex(index);
        T* copy = _active[static_cast<std::size_t>(index)].Get();
        _active.erase(_active.begin() + index);
        if (copy) Park(copy);
    }
    /// Takes back every active copy, in list order.
    void PutAll() {
        for (auto& handle : _active)
            if (T* copy = handle.Get()) Park(copy);
        _active.clear();
    }
    /// Destroys every active and every waiting copy (not the template); the next Get makes a new one.
    void DestroyAll() {
        for (auto& handle : _active)
            if (T* copy = handle.Get()) engine::World::Destroy(&copy->Owner());
        for (auto& handle : _disabled)
            if (T* copy = handle.Get()) engine::World::Destroy(&copy->Owner());
        _active.clear();
        _disabled.clear();
    }

    /// Number of copies handed out.
    int Count() const { return static_cast<int>(_active.size()); }
    /// Number of copies waiting.
    int WaitingCount() const { return static_cast<int>(_disabled.size()); }
    /// The active copy at `index` (null if someone destroyed it); outside 0..Count-1 throws std::out_of_range.
    T* operator[](int index) const {
        CheckIndex(index);
        return _active[static_cast<std::size_t>(index)].Get();
    }
    /// The active copies, oldest first.
    typename std::vector<engine::Handle<T>>::const_iterator begin() const { return _active.begin(); }
    /// End of the active copies.
    typename std::vector<engine::Handle<T>>::const_iterator end() const { return _active.end(); }

    /// The template component.
    T* Template() const { return _template.Get(); }
    /// Replaces the template for copies made from now on.
    void SetTemplate(T* templateComponent) { _template = templateComponent; }
    /// Whether a handed-out copy moves to the sibling position of its place in the active list.
    bool IsSetSiblingIndex() const { return _isSetSiblingIndex; }
    /// Switches sibling ordering.
    void SetIsSetSiblingIndex(bool value) { _isSetSiblingIndex = value; }
    /// The cap on active copies.
    int MaxSize() const { return _maxSize; }
    /// Stores any value; recycling starts when the active count equals it, so a cap at
    /// or below 0 (or below the count) lets the pool grow without recycling.
    void SetMaxSize(int value) { _maxSize = value; }

private:
    T* MakeCopy(const glm::vec3& position, const glm::quat& rotation, engine::GameObject* parent) {
        T* original = _template.Get();
        if (!original) throw std::logic_error("GameObjectsPool: the template was destroyed");
        engine::GameObject* object = engine::Instantiate(original->Owner(), parent);
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(rotation);
        T* copy = object->template GetComponent<T>();
        if (!copy) throw std::logic_error("GameObjectsPool: the copy has no component of the template's type");
        return copy;
    }
    void Park(T* copy) {
        copy->Owner().SetActive(false);
        _disabled.push_back(copy);
    }
    void DropDestroyed() {
        std::erase_if(_active, [](const engine::Handle<T>& h) { return !h || h->IsDestroying(); });
        std::erase_if(_disabled, [](const engine::Handle<T>& h) { return !h || h->IsDestroying(); });
    }
    void CheckIndex(int index) const {
        if (index < 0 || index >= static_cast<int>(_active.size()))
            throw std::out_of_range("GameObjectsPool: index " + std::to_string(index) + " outside 0.." +
                                    std::to_string(static_cast<int>(_active.size()) - 1));
    }
    engine::GameObject* TemplateParent() const { return _template ? _template->Owner().Parent() : nullptr; }
    glm::vec3 TemplatePosition() const { return _template ? _template->GetTransform().Position() : glm::vec3(0.0f); }
    glm::quat TemplateRotation() const {
        return _template ? _template->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
    }

    engine::Handle<T> _template;
    bool _isSetSiblingIndex = false;
    int _maxSize = INT_MAX;
    std::vector<engine::Handle<T>> _active;
    std::deque<engine::Handle<T>> _disabled;
};
