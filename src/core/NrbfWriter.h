#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/NrbfReader.h"

namespace Quill::Whiskerdom::Config {

// Writes MS-NRBF records one by one. The caller keeps the record order valid
// (a class record's member values follow it, in member order).
class NrbfWriter {
public:
    struct Member {
        std::string name;
        NrbfMemberType type;
        int32_t libraryId = 0;  // Class members only
    };

    void Header(int32_t rootId, int32_t headerId = -1);
    void Library(int32_t id, std::string_view name);
    // Class record with member types; libraryId < 0 writes the system variant.
    void ClassWithMembersAndTypes(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId);
    void ClassWithId(int32_t id, int32_t metadataId);
    void String(int32_t id, std::string_view value);
    void Reference(int32_t id);
    void Null();
    void NullMultiple(int32_t count);
    void PrimitiveTyped(NrbfPrimitive type, double value);
    void ArraySinglePrimitive(int32_t id, int32_t length, NrbfPrimitive type);
    void ArraySingleObject(int32_t id, int32_t length);
    void ArraySingleString(int32_t id, int32_t length);
    // A one-dimensional array of class instances (what .NET writes for T[]).
    void ClassArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId);
    void End();

    // Raw values, as members of primitive type and primitive array elements.
    void Boolean(bool v) { U8(v ? 1 : 0); }
    void Int32(int32_t v) { RawLE(v); }
    void Single(float v) { RawLE(v); }
    void Double(double v) { RawLE(v); }
    void Primitive(NrbfPrimitive type, double value);

    void U8(uint8_t b) { out_.push_back(b); }
    void LengthPrefixedString(std::string_view s);
    const std::vector<uint8_t>& Bytes() const { return out_; }
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    template <class T> void RawLE(T v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out_.insert(out_.end(), p, p + sizeof(T));
    }
    std::vector<uint8_t> out_;
};

}  // namespace Quill::Whiskerdom::Config
