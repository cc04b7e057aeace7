// Arrays of plain value records (the keys of a curve) read straight into their
// vectors: the typed read must mean exactly what the general document means, also
// for the odd streams where something else refers to one of the elements.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/document.h"
#include "engine/nrbf/serializer.h"
#include "engine/nrbf/stream_writer.h"
#include "tests/engine/nrbf/graph_equal.h"
#include "tests/engine/nrbf/reference_cases.h"

namespace {

using engine::nrbf::BinaryArrayType;
using engine::nrbf::BinaryType;
using engine::nrbf::Document;
using engine::nrbf::MemberDef;
using engine::nrbf::PrimitiveType;
using engine::nrbf::ReadError;
using engine::nrbf::ReadErrorCode;
using engine::nrbf::StreamWriter;

// A value record of two floats, the kind of element that can be kept packed. Exact comparison is
// fine here, as the tests use small whole numbers that a float holds exactly.
struct Key {
    float Time = 0;
    float Value = 0;
    static constexpr std::string_view NrbfName = "Key";
    static constexpr bool NrbfValueType = true;
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("Value", self.Value);
    }
    bool operator==(const Key&) const = default;
};

// A and B hold the same element type, while Picked is filled through a reference to an element of
// one of them. That reference is what can force a packed array to have objects again.
struct Holder {
    std::vector<Key> A;
    std::vector<Key> B;
    Key Picked;
    static constexpr std::string_view NrbfName = "Holder";
    static void NrbfMap(auto& self, auto& m) {
        m("A", self.A);
        m("B", self.B);
        m("Picked", self.Picked);
    }
};

struct Other {
    int32_t N = 0;
    static constexpr std::string_view NrbfName = "Other";
    static void NrbfMap(auto& self, auto& m) { m("N", self.N); }
};

// The same class name read with B as something else than keys.
struct HolderOfRecords {
    // A still matches the stream, so a WrongType error can only come from B.
    std::vector<Key> A;
    std::vector<std::shared_ptr<Other>> B;
    static constexpr std::string_view NrbfName = "Holder";
    static void NrbfMap(auto& self, auto& m) {
        m("A", self.A);
        m("B", self.B);
    }
};

// Here B expects a map where the stream has an array of keys.
struct HolderOfMap {
    std::vector<Key> A;
    std::map<int32_t, float> B;
    static constexpr std::string_view NrbfName = "Holder";
    static void NrbfMap(auto& self, auto& m) {
        m("A", self.A);
        m("B", self.B);
    }
};

// The defaults suit primitive members, which have no class name or library; class members pass all
// five values.
MemberDef Member(std::string name, BinaryType binary, PrimitiveType primitive = PrimitiveType::Null,
                 std::string className = "", int32_t library = 0) {
    return MemberDef{std::move(name), binary, primitive, std::move(className), library};
}

// How the hand-made stream below differs from the plain one.
struct Shape {
    const char* name;
    int32_t picked;         // the id Holder.Picked refers to (an element of A or B)
    int32_t secondId = -5;  // id of B's second element (-4 repeats the first)
    int32_t bMeta = -1;     // metadata id of B's elements after the first
};

// Holder{A: Key[2], B: Key[3], Picked: -> element}; A's first element carries the
// class metadata, so only B can be packed.
std::vector<uint8_t> HolderStream(const Shape& shape) {
    // Ids in this stream: 1 is the holder, 2 the library, 10 and 11 the arrays A and B. The
    // elements are -1 and -2 in A, then -4, secondId and -6 in B. The holder comes first, so its
    // three references point forward to records that follow.
    StreamWriter out;
    out.Header(1);
    out.Library(2, "Lib");
    MemberDef holder[] = {Member("A", BinaryType::Class, PrimitiveType::Null, "Key[]", 2),
                          Member("B", BinaryType::Class, PrimitiveType::Null, "Key[]", 2),
                          Member("Picked", BinaryType::Class, PrimitiveType::Null, "Key", 2)};
    out.ClassWithMembersAndTypes(1, "Holder", holder, 2);
    out.Reference(10);
    out.Reference(11);
    out.Reference(shape.picked);
    MemberDef element = Member("", BinaryType::Class, PrimitiveType::Null, "Key", 2);
    out.BinaryArray(10, BinaryArrayType::Single, 2, element);
    MemberDef key[] = {Member("Time", BinaryType::Primitive, PrimitiveType::Single),
                       Member("Value", BinaryType::Primitive, PrimitiveType::Single)};
    // The only full description of Key. Later elements name an earlier one by id and take its
    // members from there.
    out.ClassWithMembersAndTypes(-1, "Key", key, 2);
    // The five keys hold Time n and Value n + 10 for n from 0 to 4, so a mixed-up element or
    // member shows in the comparison.
    out.Single(0), out.Single(10);
    out.ClassWithId(-2, -1);
    out.Single(1), out.Single(11);
    out.BinaryArray(11, BinaryArrayType::Single, 3, element);
    out.ClassWithId(-4, -1);
    out.Single(2), out.Single(12);
    // Only this element follows the shape. With bMeta -4 it takes its description from B's own
    // first element, which must then be found by its id; the third element goes back to -1.
    out.ClassWithId(shape.secondId, shape.bMeta);
    out.Single(3), out.Single(13);
    out.ClassWithId(-6, -1);
    out.Single(4), out.Single(14);
    out.End();
    return out.Take();
}

const Shape Shapes[] = {
    {"PickedFromUnpackedArray", -2},
    {"PickedFromPackedArray", -5},
    {"MetadataIsAnElementOfThePackedArray", -2, -5, -4},
};

// The class names that Parse may pack, derived from Holder. Parse without this list gives the
// general document.
std::span<const std::string_view> Packing() { return engine::nrbf::PackedClassesOf<Holder>(); }

TEST(PackedArray, TypedReadEqualsTheGeneralDocument) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        std::vector<uint8_t> bytes = HolderStream(shape);
        Holder typed = engine::nrbf::Read<Holder>(bytes);
        // Goes through a document parsed without packing, as the reference for the direct read
        // above.
        Holder general = engine::nrbf::Read<Holder>(Document::Parse(bytes));
        EXPECT_EQ(typed.A, (std::vector<Key>{{0, 10}, {1, 11}}));
        EXPECT_EQ(typed.B, (std::vector<Key>{{2, 12}, {3, 13}, {4, 14}}));
        EXPECT_EQ(typed.A, general.A);
        EXPECT_EQ(typed.B, general.B);
        EXPECT_EQ(typed.Picked, general.Picked);
        // Id -2 is A's second key {1, 11}, and -5 is B's second key {3, 13}.
        EXPECT_EQ(typed.Picked, (shape.picked == -2 ? Key{1, 11} : Key{3, 13}));
    }
}

TEST(PackedArray, PackedUnlessAnElementIsReferred) {
    // B is kept packed; a reference to one of its elements gives it objects again.
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        std::vector<uint8_t> bytes = HolderStream(shape);
        Document doc = Document::Parse(bytes, Packing());
        // The values stand in the order of the member definitions: A, B, Picked.
        const auto& root = doc.Values(doc.Object(doc.Root()));
        const auto& a = doc.Object(root[0].Object);
        const auto& b = doc.Object(root[1].Object);
        // A is not packed in any shape, since its first element brings the class description.
        EXPECT_EQ(doc.Packed(a), nullptr);
        // True for the second shape, where Picked is -5, and for the third, where an element's
        // metadata id is -4. Both ids belong to elements of B.
        bool referred = shape.picked == -5 || shape.bMeta == -4;
        EXPECT_EQ(doc.Packed(b) == nullptr, referred);
        // A packed array has no separate values, so the list is empty while Count still says 3.
        EXPECT_EQ(doc.Values(b).size(), referred ? 3u : 0u);
        EXPECT_EQ(b.Count, 3u);
        EXPECT_EQ(doc.Values(doc.Object(root[2].Object)).size(), 2u);
    }
}

TEST(PackedArray, DuplicateIdFailsAsWithoutPacking) {
    // The second element of B gets id -4, which the first one already has.
    std::vector<uint8_t> bytes = HolderStream({"Duplicate", -2, -4});
    // Returns the code together with the offset, so comparing the pairs also checks that both ways
    // of parsing stop at the same byte.
    auto failure = [&](auto parse) -> std::pair<ReadErrorCode, size_t> {
        try {
            parse();
        } catch (const ReadError& error) {
            return {error.Code(), error.Offset()};
        }
        // Reached only when nothing was thrown. Two such empty results would equal each other, so
        // the missing error is reported here.
        ADD_FAILURE() << "no error";
        return {};
    };
    auto packed = failure([&] { Document::Parse(bytes, Packing()); });
    auto general = failure([&] { Document::Parse(bytes); });
    EXPECT_EQ(packed.first, ReadErrorCode::DuplicateId);
    EXPECT_EQ(packed, general);
}

TEST(PackedArray, PackedKeysWhereOtherRecordsBelongAreWrongType) {
    // Both target types use the name Holder as well, so the stream's root fits them and the
    // mismatch lies in B.
    std::vector<uint8_t> bytes = HolderStream({"Plain", -2});
    const std::vector<std::function<void()>> reads = {
        [&] { engine::nrbf::Read<HolderOfRecords>(bytes); },
        [&] { engine::nrbf::Read<HolderOfMap>(bytes); },
    };
    for (size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            reads[i]();
            ADD_FAILURE() << "keys read as another type";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.Code(), ReadErrorCode::WrongType) << error.what();
        }
    }
}

TEST(PackedArray, ReplayReadsAsTheGeneralDocumentWithFewerObjects) {
    std::vector<uint8_t> bytes = engine::nrbf::Write(nrbf_cases::MakeReplay(), nrbf_cases::Library);
    nrbf_cases::Replay typed = engine::nrbf::Read<nrbf_cases::Replay>(bytes);
    nrbf_cases::Replay general = engine::nrbf::Read<nrbf_cases::Replay>(Document::Parse(bytes));
    // Collects the differences instead of stopping at the first, so a failure prints the whole
    // list.
    nrbf_cases::GraphEqual equal;
    equal.Compare("replay", typed, general);
    EXPECT_TRUE(equal.Differences.empty()) << ::testing::PrintToString(equal.Differences);
    // The wheel's three keys are packed; the first curve's keys carry the metadata.
    EXPECT_EQ(Document::Parse(bytes).ObjectCount() - 3,
              Document::Parse(bytes, engine::nrbf::PackedClassesOf<nrbf_cases::Replay>()).ObjectCount());
}

}  // namespace
