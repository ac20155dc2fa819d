/*
 * Builds a binary object stream by appending records to one byte buffer, each opened by its
 * NrbfRecord tag. The class and array methods write only a record's head; the caller then appends
 * the member values or elements with the raw writers, Reference, String or the null methods.
 * Nothing already written is checked or patched later, so ids, counts and order must be right at
 * each call. Header goes first and End last.
 */
#include "core/NrbfWriter.h"

namespace Quill::Whiskerdom::Config {

// The length counts bytes and goes out seven bits at a time, lowest group first, with the top bit
// set while more follow: 300 becomes AC 02. An empty string still needs its single zero byte,
// hence the do-while.
void NrbfWriter::LengthPrefixedString(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        U8(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
}

void NrbfWriter::Header(int32_t rootId, int32_t headerId) {
    U8(uint8_t(NrbfRecord::SerializedStreamHeader));
    Int32(rootId);
    Int32(headerId);
    // Format version: major 1, then minor 0.
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(int32_t id, std::string_view name) {
    U8(uint8_t(NrbfRecord::BinaryLibrary));
    Int32(id);
    LengthPrefixedString(name);
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId) {
    U8(uint8_t(libraryId < 0 ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes));
    Int32(id);
    LengthPrefixedString(className);
    Int32(static_cast<int32_t>(members.size()));
    // Names, type bytes and extra type details form three separate runs, each in member order. An
    // Int32 member followed by a String member gives type bytes 0 and 1, then a lone 8, since
    // String has no detail.
    for (const auto& m : members) LengthPrefixedString(m.name);
    for (const auto& m : members) U8(uint8_t(m.type.binaryType));
    for (const auto& m : members) {
        switch (m.type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: U8(uint8_t(m.type.primitive)); break;
            case NrbfBinaryType::SystemClass: LengthPrefixedString(m.type.className); break;
            case NrbfBinaryType::Class:
                LengthPrefixedString(m.type.className);
                Int32(m.libraryId);
                break;
            default: break;
        }
    }
    // The system variant has no library field, so this test must agree with the tag chosen at the
    // top; id 0 counts as a library.
    if (libraryId >= 0) Int32(libraryId);
}

// Reuses the names and types of the class record whose id is metadataId, so the values that follow
// must match that layout.
void NrbfWriter::ClassWithId(int32_t id, int32_t metadataId) {
    U8(uint8_t(NrbfRecord::ClassWithId));
    Int32(id);
    Int32(metadataId);
}

void NrbfWriter::String(int32_t id, std::string_view value) {
    U8(uint8_t(NrbfRecord::BinaryObjectString));
    Int32(id);
    LengthPrefixedString(value);
}

void NrbfWriter::Reference(int32_t id) {
    U8(uint8_t(NrbfRecord::MemberReference));
    Int32(id);
}

void NrbfWriter::Null() { U8(uint8_t(NrbfRecord::ObjectNull)); }

// Picks the shortest form for a run: 1 is a plain null, 255 takes two bytes, and 256 needs the tag
// plus a four-byte count.
void NrbfWriter::NullMultiple(int32_t count) {
    if (count <= 0) return;
    if (count == 1) return Null();
    if (count < 256) {
        U8(uint8_t(NrbfRecord::ObjectNullMultiple256));
        U8(uint8_t(count));
    } else {
        U8(uint8_t(NrbfRecord::ObjectNullMultiple));
        Int32(count);
    }
}

// Writes the bare value with no tag. A double holds whole numbers exactly only up to 2^53, which
// bounds what Int64 can carry faithfully.
void NrbfWriter::Primitive(NrbfPrimitive type, double value) {
    switch (type) {
        case NrbfPrimitive::Boolean: Boolean(value != 0); break;
        case NrbfPrimitive::Byte: U8(uint8_t(value)); break;
        case NrbfPrimitive::Int32: Int32(int32_t(value)); break;
        case NrbfPrimitive::Single: Single(float(value)); break;
        case NrbfPrimitive::Double: Double(value); break;
        case NrbfPrimitive::Int64: RawLE(int64_t(value)); break;
        case NrbfPrimitive::Int16: RawLE(int16_t(value)); break;
        default: RawLE(int32_t(value)); break;
    }
}

// Carries its own type byte, so it can stand where a record is expected, such as in an Object
// member.
void NrbfWriter::PrimitiveTyped(NrbfPrimitive type, double value) {
    U8(uint8_t(NrbfRecord::MemberPrimitiveTyped));
    U8(uint8_t(type));
    Primitive(type, value);
}

// The elements follow as bare values of this type, exactly length of them.
void NrbfWriter::ArraySinglePrimitive(int32_t id, int32_t length, NrbfPrimitive type) {
    U8(uint8_t(NrbfRecord::ArraySinglePrimitive));
    Int32(id);
    Int32(length);
    U8(uint8_t(type));
}

// Each element follows as a record, and a run from NullMultiple fills as many places as its count.
void NrbfWriter::ArraySingleObject(int32_t id, int32_t length) {
    U8(uint8_t(NrbfRecord::ArraySingleObject));
    Int32(id);
    Int32(length);
}

void NrbfWriter::ArraySingleString(int32_t id, int32_t length) {
    U8(uint8_t(NrbfRecord::ArraySingleString));
    Int32(id);
    Int32(length);
}

void NrbfWriter::ClassArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId) {
    U8(uint8_t(NrbfRecord::BinaryArray));
    Int32(id);
    U8(0);  // single
    // The rank; being 1, it calls for exactly one length after it.
    Int32(1);
    Int32(length);
    U8(uint8_t(NrbfBinaryType::Class));
    LengthPrefixedString(className);
    Int32(libraryId);
}

void NrbfWriter::End() { U8(uint8_t(NrbfRecord::MessageEnd)); }

}  // namespace Quill::Whiskerdom::Config
