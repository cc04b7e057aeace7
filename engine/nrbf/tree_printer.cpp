/*
 * Turns a parsed document into indented text by a depth-first walk from the root object. Run
 * writes the root id and the libraries, then hands over to Object, which prints a record's heading
 * and passes its members or elements to PrintValue, which calls Object again for nested records.
 * The text grows in one string shared by these methods, and a flag per object turns a second visit
 * into a short back reference, so shared and cyclic graphs come to an end. Whoever prints a value
 * finds the indent and label already written and ends the line itself.
 */
#include "engine/nrbf/tree_printer.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace engine::nrbf {

namespace {

// Elements of a primitive array shown before the rest is summed up.
constexpr uint32_t ShownElements = 16;

// Good for one Run: neither the text nor the flags are reset, so a second call would append to the
// first text. It keeps a reference to the document, which must outlive it.
class TreePrinter {
public:
    // The flags are indexed by position in the document, as _doc.Object is, and not by the
    // record's Id, which is only printed.
    explicit TreePrinter(const Document& doc) : _doc(doc), _shown(doc.ObjectCount(), false) {}

    std::string Run() {
        _out += "root #" + std::to_string(_doc.Object(_doc.Root()).Id) + "\n";
        for (const Library& library : _doc.Libraries()) {
            _out += "library " + std::to_string(library.Id) + ": " + library.Name + "\n";
        }
        Object(_doc.Root(), 0);
        return _out;
    }

private:
    void Indent(int depth) { _out.append(size_t(depth) * 2, ' '); }

    // The longest text built in the buffer is a date: 20 characters of ticks and 18 of " ticks
    // unspecified", well within 64.
    std::string Primitive(const Value& value) {
        char buffer[64];
        switch (value.Type) {
        case PrimitiveType::Boolean: return value.AsBoolean() ? "true" : "false";
        // 9 significant digits for a Single and 17 for a Double tell any two different finite
        // values apart; 0.1f prints as 0.100000001.
        case PrimitiveType::Single: std::snprintf(buffer, sizeof buffer, "%.9g", value.AsSingle()); break;
        case PrimitiveType::Double: std::snprintf(buffer, sizeof buffer, "%.17g", value.AsDouble()); break;
        case PrimitiveType::Decimal: return std::string(_doc.DecimalText(value));
        case PrimitiveType::Char: std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(value.Bits)); break;
        case PrimitiveType::DateTime: {
            DateTime date = value.AsDateTime();
            static const char* kinds[] = {"unspecified", "utc", "local", "local?"};
            // The mask keeps the index within the four names whatever number the kind holds.
            std::snprintf(buffer, sizeof buffer, "%" PRId64 " ticks %s", date.Ticks, kinds[int(date.Kind) & 3]);
            break;
        }
        case PrimitiveType::TimeSpan:
            std::snprintf(buffer, sizeof buffer, "%" PRId64 " ticks", int64_t(value.Bits));
            break;
        // Unsigned kinds print their bits directly, so a UInt64 above the Int64 maximum does not
        // come out negative.
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64: std::snprintf(buffer, sizeof buffer, "%" PRIu64, value.Bits); break;
        default: std::snprintf(buffer, sizeof buffer, "%" PRId64, value.AsInt64()); break;
        }
        return buffer;
    }

    // Escapes control bytes as well as quotes and backslashes, so a string with line breaks stays
    // on one output line.
    static std::string Quote(std::string_view text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and would be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
                out += buffer;
            } else {
                out += c;
            }
        }
        return out + "\"";
    }

    // Prints a value after "name: " on the current line, and its contents below.
    void PrintValue(const Value& value, int depth) {
        switch (value.Kind) {
        case ValueKind::Null: _out += "null\n"; return;
        case ValueKind::Primitive:
            _out += std::string(PrimitiveTypeName(value.Type)) + " " + Primitive(value) + "\n";
            return;
        // The depth is passed on unchanged because the nested heading continues this line; Object
        // indents the contents one level further.
        case ValueKind::Object: Object(value.Object, depth); return;
        }
    }

    void Object(uint32_t index, int depth) {
        const ObjectRecord& object = _doc.Object(index);
        std::string id = "#" + std::to_string(object.Id);
        // Strings are handled before the flags, so a shared string is written out at each
        // reference.
        if (object.Kind == ObjectKind::String) {
            _out += id + " " + Quote(_doc.Text(object)) + "\n";
            return;
        }
        if (_shown[index]) {
            _out += id + " (above)\n";
            return;
        }
        // Bounds the recursion. The object is not flagged yet, so a shorter path found later can
        // still show it in full.
        if (depth >= MaxDepth) {
            _out += id + " (too deep to show)\n";
            return;
        }
        // Set before the contents are walked; otherwise a member that leads back to this object
        // would recurse until the depth limit.
        _shown[index] = true;
        switch (object.Kind) {
        case ObjectKind::Class: {
            const ClassInfo& info = _doc.Class(object);
            _out += id + " " + info.Name;
            if (info.LibraryId != 0) {
                _out += " (library " + std::to_string(info.LibraryId) + ")";
            }
            _out += "\n";
            std::span<const Value> values = _doc.Values(object);
            for (size_t i = 0; i < values.size(); ++i) {
                Indent(depth + 1);
                _out += info.MemberNames[i] + ": ";
                PrintValue(values[i], depth + 1);
            }
            return;
        }
        case ObjectKind::PrimitiveArray: {
            _out += id + " " + std::string(PrimitiveTypeName(object.Element)) + "[" + std::to_string(object.Count) +
                    "] {";
            // An array of 20 shows elements 0 to 15 and then "... 4 more".
            for (uint32_t i = 0; i < object.Count && i < ShownElements; ++i) {
                _out += (i ? ", " : "") + Primitive(_doc.Element(object, i));
            }
            if (object.Count > ShownElements) {
                _out += ", ... " + std::to_string(object.Count - ShownElements) + " more";
            }
            _out += "}\n";
            return;
        }
        default: break;
        }
        std::string shape = object.Kind == ObjectKind::StringArray ? "String"
                            : object.Kind == ObjectKind::ObjectArray ? "Object"
                                                                     : ElementName(_doc.Array(object));
        _out += id + " " + shape + "[" + std::to_string(object.Count) + "]\n";
        std::span<const Value> values = _doc.Values(object);
        for (size_t i = 0; i < values.size();) {
            size_t run = 1;
            // Neighbouring nulls fold into one line: nulls at 3, 4 and 5 give a run of 3 and print
            // "[3..5]: null". A value that is not null leaves the run at 1.
            while (values[i].Kind == ValueKind::Null && i + run < values.size() &&
                   values[i + run].Kind == ValueKind::Null) {
                ++run;
            }
            Indent(depth + 1);
            if (run > 1) {
                _out += "[" + std::to_string(i) + ".." + std::to_string(i + run - 1) + "]: null\n";
            } else {
                _out += "[" + std::to_string(i) + "]: ";
                PrintValue(values[i], depth + 1);
            }
            i += run;
        }
    }

    static std::string ElementName(const ArrayInfo& info) {
        const MemberType& element = info.Element;
        std::string name;
        switch (element.Binary) {
        case BinaryType::Primitive: name = std::string(PrimitiveTypeName(element.Primitive)); break;
        case BinaryType::String: name = "String"; break;
        case BinaryType::Object: name = "Object"; break;
        case BinaryType::SystemClass:
        case BinaryType::Class: name = element.ClassName; break;
        case BinaryType::ObjectArray: name = "Object[]"; break;
        case BinaryType::StringArray: name = "String[]"; break;
        case BinaryType::PrimitiveArray: name = std::string(PrimitiveTypeName(element.Primitive)) + "[]"; break;
        }
        // Elements are listed by one flat index, so the heading is where a reader learns that the
        // array has several dimensions.
        if (info.Lengths.size() > 1) {
            name += " rank " + std::to_string(info.Lengths.size());
        }
        return name;
    }

    const Document& _doc;
    std::vector<bool> _shown;
    std::string _out;
};

}  // namespace

std::string PrintTree(const Document& doc) { return TreePrinter(doc).Run(); }

}  // namespace engine::nrbf
