// Damaged, hostile and unexpected streams: each must give a ReadError of the right
// kind at the right offset, never a crash, a hang or a huge allocation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nrbf/document.h"
#include "engine/nrbf/serializer.h"
#include "engine/nrbf/stream_writer.h"
#include "tests/engine/nrbf/case_table.h"

namespace {

using engine::nrbf::BinaryType;
using engine::nrbf::Document;
using engine::nrbf::MemberDef;
using engine::nrbf::PrimitiveType;
using engine::nrbf::ReadError;
using engine::nrbf::ReadErrorCode;
using engine::nrbf::RecordType;
using engine::nrbf::StreamWriter;
using nrbf_cases::CaseRow;

// A file that cannot be opened gives an empty vector instead of an error, so a test that depends
// on real content has to check for that. The name comes without the .bin ending.
std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream file(std::filesystem::path(nrbf_cases::FixtureDir()) / (name + ".bin"), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Offset of the first record after the 17-byte stream header.
constexpr size_t FirstRecord = 17;

// The defaults suit member kinds that need no further type information, such as String. A
// primitive member adds its primitive type, a class member its class name and library id.
MemberDef Member(std::string name, BinaryType binary, PrimitiveType primitive = PrimitiveType::Null,
                 std::string className = "", int32_t library = 0) {
    return MemberDef{std::move(name), binary, primitive, std::move(className), library};
}

// A stream built record by record; `body` writes everything between header and end.
std::vector<uint8_t> Stream(const std::function<void(StreamWriter&)>& body, int32_t root = 1, bool end = true) {
    // The header is one type byte and four 32-bit numbers, 17 bytes in all, with the root id
    // directly after the type byte at offset 1. Passing `end` as false leaves out the closing
    // record to imitate a stream that stops early.
    StreamWriter out;
    out.Header(root);
    body(out);
    if (end) {
        out.End();
    }
    return out.Take();
}

// Node { Name: String, Child: Node } in library 2, as record 1 with the given child value.
void NodeRecord(StreamWriter& out, int32_t id, const std::function<void(StreamWriter&)>& child) {
    // The caller must write library 2 before this record, because the class and its Child member
    // both refer to it.
    MemberDef members[] = {Member("Name", BinaryType::String),
                           Member("Child", BinaryType::Class, PrimitiveType::Null, "Node", 2)};
    out.ClassWithMembersAndTypes(id, "Node", members, 2);
    // Values follow in member order: this null is Name, and `child` must then write exactly one
    // value for Child.
    out.Nulls(1);
    child(out);
}

// `offset` is the position the error must report, counted from the start of the stream; for most
// cases it is the field or record at fault.
struct DamageCase {
    const char* name;
    std::vector<uint8_t> bytes;
    ReadErrorCode code;
    size_t offset;
};

// Offsets are sums of field sizes: a record starts with a type byte and, in many cases, a 4-byte
// id, so its next field is at FirstRecord + 5. The header of a string or object array adds a
// 4-byte length, 9 bytes in all, and that of a primitive array one more byte for the element kind,
// 10 in all.
std::vector<DamageCase> DamageCases() {
    std::vector<DamageCase> cases;
    cases.push_back({"NotAStream", {'P', 'K', 3, 4}, ReadErrorCode::BadValue, 0});
    cases.push_back({"UnknownRecordType", Stream([](StreamWriter& o) { o.U8(0x63); }), ReadErrorCode::UnknownRecord,
                     FirstRecord});
    cases.push_back({"MembersWithoutTypesAreRefused",
                     Stream([](StreamWriter& o) {
                         o.U8(uint8_t(RecordType::ClassWithMembers));
                         o.I32(1);
                     }),
                     ReadErrorCode::UnsupportedRecord, FirstRecord});
    // Lengths of strings are stored seven bits per byte, lowest first. Four bytes of 0xFF and a
    // final 0x07 make 0x7FFFFFFF, the largest positive length, with no text behind it. The error
    // points to the start of the length.
    cases.push_back({"HugeStringLength",
                     Stream([](StreamWriter& o) {
                         o.U8(uint8_t(RecordType::BinaryObjectString));
                         o.I32(1);
                         uint8_t length[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
                         o.Put(length, 5);
                     }),
                     ReadErrorCode::TooLarge, FirstRecord + 5});
    // Two thousand million elements are announced and none follow. The count has to be checked
    // against the bytes left before memory is reserved for it.
    cases.push_back({"HugePrimitiveArray",
                     Stream([](StreamWriter& o) { o.ArraySinglePrimitive(1, 0x7FFFFFFF, PrimitiveType::Int32); }),
                     ReadErrorCode::TooLarge, FirstRecord + 5});
    cases.push_back({"HugeObjectArray",
                     Stream([](StreamWriter& o) {
                         o.U8(uint8_t(RecordType::ArraySingleObject));
                         o.I32(1);
                         o.I32(0x7FFFFFFF);
                     }),
                     ReadErrorCode::TooLarge, FirstRecord + 5});
    // The member count comes after the type byte, the id and the name "X" with its length byte: 1
    // + 4 + 2 = 7.
    cases.push_back({"HugeMemberCount",
                     Stream([](StreamWriter& o) {
                         o.U8(uint8_t(RecordType::SystemClassWithMembersAndTypes));
                         o.I32(1);
                         o.String("X");
                         o.I32(0x7FFFFFFF);
                     }),
                     ReadErrorCode::TooLarge, FirstRecord + 7});
    cases.push_back({"NegativeArrayLength",
                     Stream([](StreamWriter& o) { o.ArraySingleString(1, -1); }), ReadErrorCode::BadValue,
                     FirstRecord + 5});
    // The array takes 9 bytes and has room for two elements, so the null record that follows it is
    // at fault for claiming three.
    cases.push_back({"NullRunLongerThanTheArray",
                     Stream([](StreamWriter& o) {
                         o.ArraySingleString(1, 2);
                         o.Nulls(3);
                     }),
                     ReadErrorCode::BadValue, FirstRecord + 9});
    cases.push_back({"DuplicateObjectId",
                     Stream([](StreamWriter& o) {
                         o.ArraySingleString(1, 1);
                         o.ObjectString(1, "again");
                     }),
                     ReadErrorCode::DuplicateId, FirstRecord + 9});
    // Zero is refused as the id of an object.
    cases.push_back({"ObjectIdZero", Stream([](StreamWriter& o) { o.ObjectString(0, "x"); }), ReadErrorCode::BadId,
                     FirstRecord});
    // The reference itself reads well; that nothing defines id 5 is known only at the end of the
    // stream. The error still points back to the reference.
    cases.push_back({"ReferenceNeverDefined",
                     Stream([](StreamWriter& o) {
                         o.ArraySingleString(1, 1);
                         o.Reference(5);
                     }),
                     ReadErrorCode::UnresolvedReference, FirstRecord + 9});
    // The stream defines object 1 but its header names 7 as the root, so the error points to the
    // root id in the header, at offset 1.
    cases.push_back({"RootNeverDefined", Stream([](StreamWriter& o) { o.ObjectString(1, "x"); }, 7),
                     ReadErrorCode::UnresolvedReference, 1});
    // The record borrows the members of class record 9, which was never written. Its type byte and
    // own id take 5 bytes, so the borrowed id is at + 5.
    cases.push_back({"MetadataOfNoEarlierClass",
                     Stream([](StreamWriter& o) { o.ClassWithId(1, 9); }), ReadErrorCode::BadId, FirstRecord + 5});
    // The library id comes last: 1 type byte, 4 for the id, 5 for "Node" with its length, 4 for
    // the member count of zero, 14 in all.
    cases.push_back({"LibraryNeverDefined",
                     Stream([](StreamWriter& o) { o.ClassWithMembersAndTypes(1, "Node", {}, 5); }),
                     ReadErrorCode::BadId, FirstRecord + 14});
    // Each array holds the next as its only element and takes 9 bytes. The first 65 are accepted
    // and the error comes at the start of the 66th, so changing the depth limit of the reader
    // means changing this number.
    cases.push_back({"NestingTooDeep",
                     Stream([](StreamWriter& o) {
                         for (int i = 1; i <= 100; ++i) {
                             o.U8(uint8_t(RecordType::ArraySingleObject));
                             o.I32(i);
                             o.I32(1);
                         }
                     }),
                     ReadErrorCode::TooDeep, FirstRecord + 65 * 9});
    // The string record takes 1 + 4 + 2 = 7 bytes and the end record 1, so the extra byte is at +
    // 8.
    cases.push_back({"BytesAfterTheEnd", Stream([](StreamWriter& o) { o.ObjectString(1, "x"); }),
                     ReadErrorCode::TrailingBytes, FirstRecord + 7 + 1});
    // Appended after the end record, which Stream always writes last when asked to. This must
    // directly follow its push_back, as it changes the latest case.
    cases.back().bytes.push_back(0);
    // The reader looks for another record right after the string and finds no bytes there.
    cases.push_back({"MissingEndRecord", Stream([](StreamWriter& o) { o.ObjectString(1, "x"); }, 1, false),
                     ReadErrorCode::Truncated, FirstRecord + 7});
    // 0xC3 opens a two-byte character, but 0x28 is no continuation byte. The length, 2, is
    // correct, so only the text itself is at fault, at 1 + 4 + 1 = 6.
    cases.push_back({"TextNotUtf8",
                     Stream([](StreamWriter& o) {
                         o.U8(uint8_t(RecordType::BinaryObjectString));
                         o.I32(1);
                         uint8_t text[] = {2, 0xC3, 0x28};
                         o.Put(text, 3);
                     }),
                     ReadErrorCode::BadValue, FirstRecord + 6});
    cases.push_back({"BooleanOtherThanZeroOrOne",
                     Stream([](StreamWriter& o) {
                         o.ArraySinglePrimitive(1, 1, PrimitiveType::Boolean);
                         o.U8(2);
                     }),
                     ReadErrorCode::BadValue, FirstRecord + 10});
    cases.push_back({"DateTimeBeyondTheLastDay",
                     Stream([](StreamWriter& o) {
                         o.ArraySinglePrimitive(1, 1, PrimitiveType::DateTime);
                         o.I64(engine::nrbf::DateTime::MaxTicks + 1);
                     }),
                     ReadErrorCode::BadValue, FirstRecord + 10});
    // The kind byte follows the type, id and length, at + 9. It is refused even though the array
    // has no elements that would need it.
    cases.push_back({"UnknownPrimitiveKind",
                     Stream([](StreamWriter& o) { o.ArraySinglePrimitive(1, 0, PrimitiveType(4)); }),
                     ReadErrorCode::BadValue, FirstRecord + 9});
    // A reference may stand as a member value or an array element, but not as a record of its own.
    cases.push_back({"ReferenceAtTheTopLevel", Stream([](StreamWriter& o) { o.Reference(1); }),
                     ReadErrorCode::BadValue, FirstRecord});
    return cases;
}

TEST(NrbfDamage, HandMadeFaultsGiveTypedErrorsAtTheirOffset) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        try {
            // Only ReadError is caught, so another exception type ends the test as a failure and
            // does not pass for a proper refusal.
            Document::Parse(c.bytes);
            ADD_FAILURE() << "parsed without error";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.Code(), c.code) << error.what();
            EXPECT_EQ(error.Offset(), c.offset) << error.what();
        }
    }
}

// Both elements name object 3 before it is defined. They must resolve to the same object, not to
// two copies, once the whole stream has been read.
TEST(NrbfDamage, ForwardReferencesResolveAfterTheWholeStream) {
    std::vector<uint8_t> bytes = Stream([](StreamWriter& o) {
        o.ArraySingleString(1, 2);
        o.Reference(3);
        o.Reference(3);
        o.ObjectString(3, "later");
    });
    Document doc = Document::Parse(bytes);
    // The span is only a view, so `doc` has to stay alive while the elements are used.
    std::span<const engine::nrbf::Value> elements = doc.Values(doc.Object(doc.Root()));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(doc.Text(doc.Object(elements[0].Object)), "later");
    EXPECT_EQ(elements[0].Object, elements[1].Object);
}

TEST(NrbfDamage, TruncationAtEveryOffsetOfEveryFixtureFails) {
    for (const CaseRow& row : nrbf_cases::AllCases()) {
        std::vector<uint8_t> bytes = Fixture(row.Name);
        // Without this check an unreadable fixture would make the loop below run zero times and
        // the test pass.
        ASSERT_FALSE(bytes.empty()) << row.Name;
        // Runs from the empty stream to one byte short of the whole, so none of the prefixes is
        // complete.
        for (size_t size = 0; size < bytes.size(); ++size) {
            try {
                Document::Parse(std::span<const uint8_t>(bytes.data(), size));
                ADD_FAILURE() << row.Name << " cut to " << size << " bytes parsed";
            } catch (const ReadError& error) {
                // TooLarge is right as well: a cut inside an array or a string leaves a length
                // that promises more than the bytes left.
                bool expected = error.Code() == ReadErrorCode::Truncated || error.Code() == ReadErrorCode::TooLarge;
                EXPECT_TRUE(expected) << row.Name << " cut to " << size << ": " << error.what();
                // An error may point to the cut itself but not past it.
                EXPECT_LE(error.Offset(), size) << row.Name;
            }
        }
    }
}

TEST(NrbfDamage, FlippedBytesGiveReadErrorsOrRecords) {
    for (const CaseRow& row : nrbf_cases::AllCases()) {
        std::vector<uint8_t> bytes = Fixture(row.Name);
        for (size_t at = 0; at < bytes.size(); ++at) {
            // 0xFF turns over the whole byte, 0x01 shifts a value by one, for instance to a
            // neighbouring id or length, and 0x40 changes a single higher bit.
            for (uint8_t mask : {uint8_t(0xFF), uint8_t(0x01), uint8_t(0x40)}) {
                // Starts from the intact bytes each time, so exactly one byte is wrong.
                std::vector<uint8_t> damaged = bytes;
                damaged[at] ^= mask;
                try {
                    // Goes through the mapping to records too, not just the parser. Returning
                    // normally is fine, since a flipped bit inside a number or a letter can leave
                    // a valid stream with another value.
                    row.Read(damaged);
                } catch (const ReadError&) {
                } catch (const std::exception& error) {
                    ADD_FAILURE() << row.Name << " flipped at " << at << ": not a ReadError: " << error.what();
                }
            }
        }
    }
}

std::vector<uint8_t> NodeCycle(bool self) {
    // With `self` the only node refers to itself, 1 -> 1. Otherwise node 1 refers to node 3 and
    // node 3 back to node 1.
    return Stream([self](StreamWriter& o) {
        o.Library(2, "L");
        NodeRecord(o, 1, [self](StreamWriter& v) { v.Reference(self ? 1 : 3); });
        if (!self) {
            // Object 3 reuses the class description of record 1, so only its values follow, in the
            // same order: a null Name, then Child.
            o.ClassWithId(3, 1);
            o.Nulls(1);
            o.Reference(1);
        }
    });
}

TEST(NrbfMapping, ReferenceCyclesAreRefused) {
    for (bool self : {true, false}) {
        SCOPED_TRACE(self ? "node is its own child" : "two nodes are each other's child");
        std::vector<uint8_t> bytes = NodeCycle(self);
        // The parser keeps references as ids and can represent a cycle. Building nested records
        // from them would follow Child without end, so the refusal belongs to the mapping.
        EXPECT_NO_THROW(Document::Parse(bytes)) << "the format itself allows cycles";
        try {
            engine::nrbf::Read<nrbf_cases::Node>(bytes);
            ADD_FAILURE() << "a cycle was built";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.Code(), ReadErrorCode::Cycle) << error.what();
        }
    }
}

// A CustomVector3 record with the given members, as the root of a stream.
std::vector<uint8_t> Vector3Stream(const std::vector<MemberDef>& members,
                                   const std::function<void(StreamWriter&)>& values) {
    // Capturing by reference works because Stream runs the body before it returns. `values` must
    // write one value for each member, in the order of `members`, or the reader takes bytes for
    // the wrong field.
    return Stream([&](StreamWriter& o) {
        o.Library(2, "L");
        o.ClassWithMembersAndTypes(1, "CustomVector3", members, 2);
        values(o);
    });
}

TEST(NrbfMapping, MembersAreMatchedByName) {
    std::vector<uint8_t> bytes = Vector3Stream(
        {Member("Z", BinaryType::Primitive, PrimitiveType::Single), Member("Extra", BinaryType::String),
         Member("X", BinaryType::Primitive, PrimitiveType::Single)},
        [](StreamWriter& o) {
            // The values belong to Z, Extra and X in that order. The unknown string must still be
            // read past, or the 1 meant for X would be taken from the wrong place.
            o.Single(3);
            o.ObjectString(5, "unknown to the record");
            o.Single(1);
        });
    auto v = engine::nrbf::Read<nrbf_cases::CustomVector3>(bytes);
    EXPECT_EQ(v.X, 1);
    EXPECT_EQ(v.Y, 0) << "a member the stream lacks stays empty";
    EXPECT_EQ(v.Z, 3);
}

// `message` is a part of the expected text, which names the member and the class so that a bad
// file can be traced to a field.
struct MappingFault {
    const char* name;
    std::function<void()> read;
    ReadErrorCode code;
    const char* message;
};

struct ArrayOfArrays {
    std::vector<std::vector<int32_t>> Arrays;
    static constexpr std::string_view NrbfName = "ArrayOfArrays";
    // One mapping serves both directions: `self` is const or not depending on the caller, and `m`
    // decides whether the field is read or written. The strings must equal the names in the
    // stream, since matching goes by name.
    static void NrbfMap(auto& self, auto& m) { m("Arrays", self.Arrays); }
};

// One int array of 10,000 elements referenced 100,000 times: 0.5 MB that would
// become 4 GB of copies.
std::vector<uint8_t> RepeatedArrayStream() {
    return Stream([](StreamWriter& o) {
        o.Library(2, "L");
        MemberDef members[] = {Member("Arrays", BinaryType::SystemClass, PrimitiveType::Null, "System.Int32[][]")};
        o.ClassWithMembersAndTypes(1, "ArrayOfArrays", members, 2);
        // The field points ahead to array 3, whose elements all point back to array 4. Only the
        // small int array is stored in full, 40,000 bytes, and each further use costs a 5-byte
        // reference.
        o.Reference(3);
        o.ArraySinglePrimitive(4, 10000, PrimitiveType::Int32);
        std::vector<int32_t> zeros(10000);
        o.Put(zeros.data(), zeros.size() * 4);
        o.BinaryArray(3, engine::nrbf::BinaryArrayType::Jagged, 100000,
                      Member("", BinaryType::PrimitiveArray, PrimitiveType::Int32));
        for (int i = 0; i < 100000; ++i) {
            o.Reference(4);
        }
    });
}

TEST(NrbfMapping, UnexpectedContentIsRefused) {
    // The reads are wrapped in functions so that they throw inside the try block of the loop and
    // not while the table is built.
    std::vector<MappingFault> faults = {
        {"RootOfAnotherClass", [] { engine::nrbf::Read<nrbf_cases::PlayerData>(Fixture("replay")); },
         ReadErrorCode::WrongType, "expected class 'PlayerData', found class 'ReplaySystem.Models.Replay'"},
        {"RecordOfAnotherClassInAField",
         [] {
             // Child is declared as a Node but refers to an object of another class. The class
             // name alone decides, so the wrong object needs no members.
             auto bytes = Stream([](StreamWriter& o) {
                 o.Library(2, "L");
                 NodeRecord(o, 1, [](StreamWriter& v) { v.Reference(3); });
                 o.ClassWithMembersAndTypes(3, "CustomVector3", {}, 2);
             });
             engine::nrbf::Read<nrbf_cases::Node>(bytes);
         },
         ReadErrorCode::WrongType, "member 'Child' of class 'Node': expected class 'Node', found class 'CustomVector3'"},
        {"MemberOfAnotherKind",
         [] {
             // Text is not converted to a number, even when it reads like one.
             auto bytes = Vector3Stream({Member("X", BinaryType::String)},
                                        [](StreamWriter& o) { o.ObjectString(5, "1.5"); });
             engine::nrbf::Read<nrbf_cases::CustomVector3>(bytes);
         },
         ReadErrorCode::WrongType, "member 'X' of class 'CustomVector3': expected Single, found a string"},
        {"RepeatedArrayReferences", [] { engine::nrbf::Read<ArrayOfArrays>(RepeatedArrayStream()); },
         ReadErrorCode::TooLarge, "far beyond the size of the stream"},
    };
    for (const MappingFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        try {
            fault.read();
            ADD_FAILURE() << "read without error";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.Code(), fault.code) << error.what();
            // Checked besides the code because several faults share WrongType and only the text
            // tells them apart.
            EXPECT_NE(std::string(error.what()).find(fault.message), std::string::npos) << error.what();
        }
    }
}

// Holds a single string, to try text the writer must refuse.
struct Text {
    std::string Value;
    static constexpr std::string_view NrbfName = "Text";
    static void NrbfMap(auto& self, auto& m) { m("Value", self.Value); }
};

struct When {
    engine::nrbf::DateTime Value;
    // A 16-bit character can hold half of a surrogate pair, which has no valid UTF-8 form of its
    // own.
    char16_t Letter = u'a';
    static constexpr std::string_view NrbfName = "When";
    static void NrbfMap(auto& self, auto& m) {
        m("Value", self.Value);
        m("Letter", self.Letter);
    }
};

struct Twice {
    int32_t A = 0;
    static constexpr std::string_view NrbfName = "Twice";
    // Lists one name twice on purpose. Members are matched by name when read, so a stream with
    // both could not be told apart.
    static void NrbfMap(auto& self, auto& m) {
        m("A", self.A);
        m("A", self.A);
    }
};

TEST(NrbfWriter, ValuesTheFormatCannotHoldAreRefused) {
    // The first three rows mirror limits of the format: 0xC3 0x28 is broken UTF-8, the date is one
    // tick past the last, and 0xD800 is a surrogate without its partner. The last is a mistake in
    // a mapping, not in a value.
    std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"TextNotUtf8", [] { engine::nrbf::Write(Text{"\xC3\x28"}, "L"); }},
        {"DateBeyondTheLastDay",
         [] { engine::nrbf::Write(When{{engine::nrbf::DateTime::MaxTicks + 1, {}}, u'a'}, "L"); }},
        {"LoneSurrogate", [] { engine::nrbf::Write(When{{}, char16_t(0xD800)}, "L"); }},
        {"MemberListedTwice", [] { engine::nrbf::Write(Twice{}, "L"); }},
    };
    for (const auto& [name, write] : faults) {
        // The writer must throw its own error type, so callers can tell a value that cannot be
        // stored from a damaged stream.
        EXPECT_THROW(write(), engine::nrbf::WriteError) << name;
    }
}

}  // namespace
