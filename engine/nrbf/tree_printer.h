#pragma once
// Readable text form of a parsed stream, for looking into save files: the tree of
// objects from the root, each object shown in full where it is first reached and as
// "#id (above)" after that.

#include <string>

#include "engine/nrbf/document.h"

namespace engine::nrbf {

/// The stream as an indented tree of records, one member or element a line.
std::string PrintTree(const Document& doc);

}  // namespace engine::nrbf
