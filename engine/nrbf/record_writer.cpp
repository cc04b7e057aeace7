/*
 * Gives the library and each distinct shared object, type and string one id from a single counter,
 * and writes queued objects in order. Ids start at 1, which leaves 0 to mean that none is assigned
 * yet.
 */
#include "engine/nrbf/record_writer.h"

namespace engine::nrbf {

int32_t RecordWriter::LibraryId() {
    if (_libraryId == 0) {
        _libraryId = NewId();
        _out.Library(_libraryId, _library);
    }
    return _libraryId;
}

void RecordWriter::WriteString(std::string_view text) {
    // The key is a view, not a copy, so the characters must stay alive and unchanged for as long
    // as strings are looked up.
    auto [it, isNew] = _strings.emplace(text, 0);
    if (!isNew) {
        _out.Reference(it->second);
        return;
    }
    it->second = NewId();
    _out.ObjectString(it->second, text);
}

int32_t RecordWriter::SharedId(const void* object, bool& isNew) {
    auto [it, inserted] = _shared.emplace(object, 0);
    isNew = inserted;
    if (inserted) {
        it->second = NewId();
    }
    return it->second;
}

int32_t RecordWriter::TypeId(const TypeReference& type, bool& isNew) {
    auto [it, inserted] = _types.emplace(type, 0);
    isNew = inserted;
    if (inserted) {
        it->second = NewId();
    }
    return it->second;
}

void RecordWriter::Defer(int32_t id, const void* object, DeferredWrite write) {
    _queue.push_back(Deferred{id, object, write});
}

void RecordWriter::Drain() {
    for (size_t i = 0; i < _queue.size(); ++i) {
        // Copied, since a nested Defer may reallocate the queue and leave a reference dangling.
        Deferred next = _queue[i];  // the queue grows while records are written
        next.write(*this, next.object, next.id);
    }
    _queue.clear();
}

}  // namespace engine::nrbf
