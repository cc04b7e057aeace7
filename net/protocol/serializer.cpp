/*
 * Converts chars, decimals and texts to and from the byte layout of packet bodies, and raises the
 * errors for bad counts and dictionary keys. Text handling rests on one UTF-8 scanner: writing
 * refuses malformed text, while reading replaces it with U+FFFD. The reader's position links
 * successive reads, so values must be read in the order they were written. Failures are thrown as
 * SerializerError, whose Kind separates a body that ends early from a bad format or argument.
 */
#include "net/protocol/serializer.h"

namespace {

using Kind = SerializerError::Kind;

constexpr char ReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Length of the well-formed UTF-8 sequence at `bytes[0]`, or 0 when it is
// malformed; `subpart` then receives the length of its maximal valid prefix
// (at least 1), which one U+FFFD replaces.
std::size_t Utf8SequenceLength(std::span<const std::uint8_t> bytes, std::size_t& subpart) {
    // `bytes` must not be empty: the lead byte is read without a check, so callers test for the
    // end first.
    const std::uint8_t lead = bytes[0];
    subpart = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte alone, where the lead can narrow the usual 80..BF
    // range.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 are left out because they could only start over-long forms of ASCII; stray
    // continuation bytes 80..BF also fall through to the malformed case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;  // no over-long forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) {
            return 0;
        }
        const std::uint8_t next = bytes[i];
        // ED A0 80 fails here at A0 with subpart still 1; the next two bytes are then malformed
        // leads, so a reader yields three U+FFFD.
        if (next < low || next > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
        // Counts the bytes accepted so far: for E2 82 cut by the end of the input it is 2, and one
        // U+FFFD covers both.
        subpart = i + 1;
    }
    return length;
}

// Index of the first byte of the first malformed sequence, or the size when the
// text is well-formed UTF-8.
std::size_t FirstMalformedUtf8(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        std::size_t subpart = 0;
        const std::size_t length = Utf8SequenceLength(bytes.subspan(i), subpart);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return bytes.size();
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void Serializer::KSReader::ThrowEndOfData(std::size_t needed) const {
    throw SerializerError(Kind::EndOfData, "body ends at byte " + std::to_string(_bytes.size()) + ": " +
                                               std::to_string(needed) + " more bytes needed at byte " +
                                               std::to_string(_position));
}

void Serializer::WriteChar(KSWriter& writer, char16_t value) {
    if (value < 0x80) {
        writer.WriteByte(static_cast<std::uint8_t>(value));
    } else if (value < 0x800) {
        writer.WriteByte(static_cast<std::uint8_t>(0xC0 | (value >> 6)));
        // The six low bits go into the last byte: U+00E9 is written as C3 A9. No flag or length
        // precedes a char.
        writer.WriteByte(static_cast<std::uint8_t>(0x80 | (value & 0x3F)));
    } else if (value >= 0xD800 && value <= 0xDFFF) {
        // This test must come before the three-byte branch, which would otherwise encode a
        // surrogate as malformed UTF-8.
        throw SerializerError(Kind::Format, "the lone surrogate code unit " + std::to_string(value) +
                                                " can't be written as a char");
    } else {
        writer.WriteByte(static_cast<std::uint8_t>(0xE0 | (value >> 12)));
        writer.WriteByte(static_cast<std::uint8_t>(0x80 | ((value >> 6) & 0x3F)));
        writer.WriteByte(static_cast<std::uint8_t>(0x80 | (value & 0x3F)));
    }
}

char16_t Serializer::ReadChar(KSReader& reader) {
    const std::size_t start = reader._position;
    // Looks ahead without consuming; the position moves only once the outcome is known, so a throw
    // leaves it at the start of the char.
    const auto rest = reader._bytes.subspan(start);
    if (rest.empty()) {
        reader.ThrowEndOfData(1);
    }
    std::size_t subpart = 0;
    const std::size_t length = Utf8SequenceLength(rest, subpart);
    if (length == 0) {
        // A lone bad byte at the end also has subpart equal to the remaining size, so the lead is
        // checked too: a body ending in E2 82 throws, while one ending in 80 gives U+FFFD.
        if (subpart == rest.size() && rest[0] >= 0xC2 && rest[0] <= 0xF4) {
            reader.ThrowEndOfData(1);  // a sequence cut by the end of the body
        }
        reader._position += subpart;
        return u'\uFFFD';
    }
    // Four-byte sequences encode code points above U+FFFF, which need two UTF-16 code units.
    if (length == 4) {
        throw SerializerError(Kind::Format, "a char can't hold the 4-byte UTF-8 sequence at byte " +
                                                std::to_string(start));
    }
    reader._position += length;
    if (length == 1) {
        return rest[0];
    }
    if (length == 2) {
        return static_cast<char16_t>((rest[0] & 0x1F) << 6 | (rest[1] & 0x3F));
    }
    return static_cast<char16_t>((rest[0] & 0x0F) << 12 | (rest[1] & 0x3F) << 6 | (rest[2] & 0x3F));
}

void Serializer::WriteDecimal(KSWriter& writer, const Decimal& value) {
    // Checked before the first write, so a refused value leaves no partial decimal in the writer.
    if (!value.HasValidFlags()) {
        throw SerializerError(Kind::Format, "decimal flags " + std::to_string(value.Flags) + " are not valid");
    }
    writer.WriteUInt32(value.Low);
    writer.WriteUInt32(value.Mid);
    writer.WriteUInt32(value.High);
    writer.WriteUInt32(value.Flags);
}

Decimal Serializer::ReadDecimal(KSReader& reader) {
    Decimal value;
    value.Low = reader.ReadUInt32();
    value.Mid = reader.ReadUInt32();
    value.High = reader.ReadUInt32();
    value.Flags = reader.ReadUInt32();
    if (!value.HasValidFlags()) {
        // The flags have already been consumed, so stepping back 4 bytes names where they start.
        throw SerializerError(Kind::Format, "decimal flags " + std::to_string(value.Flags) + " at byte " +
                                                std::to_string(reader.Position() - 4) + " are not valid");
    }
    return value;
}

void Serializer::WriteString(KSWriter& writer, const std::string& value) {
    const auto bytes = AsBytes(value);
    const std::size_t malformed = FirstMalformedUtf8(bytes);
    // Both checks precede the flag byte, so refused text adds nothing to the body.
    if (malformed != bytes.size()) {
        throw SerializerError(Kind::Format, "text is not valid UTF-8 at byte " + std::to_string(malformed) +
                                                " and can't be written");
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw SerializerError(Kind::InvalidArgument, "text of " + std::to_string(bytes.size()) +
                                                         " bytes is too long to write");
    }
    writer.WriteByte(FLAG_NOT_NULL);
    // The length counts UTF-8 bytes, not characters. Empty text still gets its flag and a zero
    // length, which keeps it distinct from an absent one.
    writer.WriteDynamic(static_cast<std::uint32_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

std::optional<std::string> Serializer::ReadString(KSReader& reader) {
    // Any flag other than FLAG_NULL is taken to mean that text follows.
    if (reader.ReadByte() == FLAG_NULL) {
        return std::nullopt;
    }
    std::string value;
    ReadStringBody(reader, value);
    return value;
}

void Serializer::ReadStringBody(KSReader& reader, std::string& value) {
    // The length is a 7-bit encoded count of at most five bytes.
    const std::size_t start = reader.Position();
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t byte = reader.ReadByte();
        // A sixth group would need a shift by 35, which is undefined for a 32-bit value, so the
        // fifth byte must be the last.
        if (i == 4 && (byte & 0x80) != 0) {
            throw SerializerError(Kind::Format, "the text length at byte " + std::to_string(start) +
                                                    " runs past 5 bytes");
        }
        // Groups arrive lowest first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    // Lengths are signed 32-bit on the wire, so a value with the top bit set counts as negative.
    if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        throw SerializerError(Kind::InvalidArgument, "the text length at byte " + std::to_string(start) +
                                                         " is negative");
    }
    const auto bytes = reader.ReadBytes(length);
    std::size_t i = FirstMalformedUtf8(bytes);
    // The well-formed prefix is copied at once, replacing what `value` held; wholly valid text
    // never enters the loop below.
    value.assign(reinterpret_cast<const char*>(bytes.data()), i);
    while (i < bytes.size()) {
        std::size_t subpart = 0;
        const std::size_t sequence = Utf8SequenceLength(bytes.subspan(i), subpart);
        if (sequence == 0) {
            // The result can outgrow the wire length: 41 FF 42 is 3 bytes but becomes "A", U+FFFD,
            // "B", which takes 5.
            value += ReplacementCharacter;
            i += subpart;
        } else {
            value.append(reinterpret_cast<const char*>(bytes.data() + i), sequence);
            i += sequence;
        }
    }
}

void Serializer::WriteCount(KSWriter& writer, std::size_t count) {
    // Tested before the cast below, which would otherwise turn a larger count into a wrong or
    // negative number.
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw SerializerError(Kind::InvalidArgument, "a container of " + std::to_string(count) +
                                                         " elements is too large to write");
    }
    writer.WriteDynamic(static_cast<std::int32_t>(count));
}

// Reports a count the rest of the body cannot hold, such as 1000 elements of at least 4 bytes with
// 100 bytes left; hence EndOfData rather than InvalidArgument.
void Serializer::ThrowCountTooLarge(const KSReader& reader, std::int32_t count, std::size_t minSize) {
    throw SerializerError(Kind::EndOfData, "a count of " + std::to_string(count) + " elements of at least " +
                                               std::to_string(minSize) + " bytes each at byte " +
                                               std::to_string(reader.Position()) + " exceeds the " +
                                               std::to_string(reader.Remaining()) + " bytes left");
}

void Serializer::ThrowNegativeCount(std::int32_t count) {
    throw SerializerError(Kind::InvalidArgument, "element count " + std::to_string(count) + " is negative");
}

// Repeated and absent keys share InvalidArgument with negative counts: the values themselves are
// unacceptable, whatever their encoding.
void Serializer::ThrowRepeatedKey() {
    throw SerializerError(Kind::InvalidArgument, "a dictionary key appears twice");
}

void Serializer::ThrowAbsentKey() {
    throw SerializerError(Kind::InvalidArgument, "a dictionary key is absent");
}
