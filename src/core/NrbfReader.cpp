/*
 * Decodes a .NET binary serialization stream into an NrbfDocument of flat object and class tables,
 * then answers queries on it. NrbfParser checks the header and reads records in one forward pass;
 * an explicit stack of frames tracks objects whose values are still to come, so nested data does
 * not deepen the call stack. Values name inline objects by table index and references by stream
 * id, and references are looked up only when Resolve is called, after parsing. Malformed input
 * throws NrbfError with the offset and what was expected, and a budget tied to the stream's size
 * limits how many values it may declare.
 */
#include "core/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "engine/Utf8.h"

namespace Quill::Whiskerdom::Config {

const char* NrbfPrimitiveName(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean: return "Boolean";
        case NrbfPrimitive::Byte: return "Byte";
        case NrbfPrimitive::Char: return "Char";
        case NrbfPrimitive::Decimal: return "Decimal";
        case NrbfPrimitive::Double: return "Double";
        case NrbfPrimitive::Int16: return "Int16";
        case NrbfPrimitive::Int32: return "Int32";
        case NrbfPrimitive::Int64: return "Int64";
        case NrbfPrimitive::SByte: return "SByte";
        case NrbfPrimitive::Single: return "Single";
        case NrbfPrimitive::TimeSpan: return "TimeSpan";
        case NrbfPrimitive::DateTime: return "DateTime";
        case NrbfPrimitive::UInt16: return "UInt16";
        case NrbfPrimitive::UInt32: return "UInt32";
        case NrbfPrimitive::UInt64: return "UInt64";
        case NrbfPrimitive::Null: return "Null";
        case NrbfPrimitive::String: return "String";
        default: return "unknown";
    }
}

// Returns the position of the first member with that name, or -1. The same position indexes
// memberTypes and an instance's values, which is what Member relies on.
int NrbfClassInfo::MemberIndex(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

namespace {

// Fixed width of a primitive on the wire; 0 for the variable ones.
size_t PrimitiveWidth(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte: return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16: return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single: return 4;
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime: return 8;
        // Char takes one to four bytes and Decimal is length-prefixed text, so neither has a fixed
        // width.
        default: return 0;
    }
}

bool IsReadablePrimitive(uint8_t p) {
    // The format leaves number 4 unassigned, and 17 and 18 (Null and String) carry no primitive
    // value to read.
    return (p >= 1 && p <= 16 && p != 4);
}

}  // namespace

// Used for one Run. It holds the input, the document and the schema without owning them, so all
// three must outlive that call.
class NrbfParser {
public:
    NrbfParser(std::span<const uint8_t> bytes, NrbfDocument& doc, const NrbfSchema* schema) : bytes_(bytes), doc_(doc), schema_(schema) {}

    void Run() {
        size_t at = pos_;
        // Checked apart from U8 so that an empty input is reported as a missing header. The
        // offsets saved before each read let an error point at the start of the faulty item rather
        // than past it.
        if (Remaining() == 0) Fail(at, "the stream header (record type 0)", "end of data");
        uint8_t rt = U8("the stream header (record type 0)");
        if (rt != 0) Fail(at, "the stream header (record type 0)", fmt::format("record type {}", rt));
        doc_.rootId_ = I32("the root id");
        I32("the header id");
        size_t vat = pos_;
        int32_t major = I32("the major version");
        int32_t minor = I32("the minor version");
        if (major != 1 || minor != 0) Fail(vat, "format version 1.0", fmt::format("version {}.{}", major, minor));

        // Each turn either finishes a full frame or consumes input. With no frame open the next
        // byte must start a top-level record; otherwise it belongs to the next slot of the
        // innermost open object. MessageEnd is accepted only in the first case, so a stream cannot
        // end inside an object, and one without it fails at the end of data.
        for (;;) {
            if (stack_.empty()) {
                size_t rat = pos_;
                uint8_t r = U8("a record type");
                if (r == uint8_t(NrbfRecord::MessageEnd)) break;
                switch (NrbfRecord(r)) {
                    case NrbfRecord::BinaryLibrary: ReadLibrary(); break;
                    // A null at top level only sets a flag. Root consults it when the root id
                    // matches no object, which tells a null root from a missing one. The counts in
                    // the two multiple forms are read to move past them and are otherwise ignored.
                    case NrbfRecord::ObjectNull: doc_.sawNullRoot_ = true; break;
                    case NrbfRecord::ObjectNullMultiple256: U8("a null count"); doc_.sawNullRoot_ = true; break;
                    case NrbfRecord::ObjectNullMultiple: I32("a null count"); doc_.sawNullRoot_ = true; break;
                    default:
                        if (!IsObjectRecord(r)) Fail(rat, "an object record at top level", fmt::format("record type {}", r));
                        ReadObjectRecord(r, rat);
                }
                continue;
            }
            Frame& f = stack_.back();
            // Popping one frame exposes its parent, whose slot for this child was already
            // recorded, so the parent simply continues with its next slot.
            if (f.next == f.count) {
                stack_.pop_back();
                continue;
            }
            ReadSlot(stack_.size() - 1);
        }
    }

private:
    // An object still being filled. object is an index into doc_.objects_, not a stream id; next
    // is the number of values stored so far and count the number expected. Frames are pushed only
    // for a count above zero.
    struct Frame {
        uint32_t object;
        uint32_t next;
        uint32_t count;
        // Arrays: element type; classes use their class info.
        bool isClass;
        NrbfBinaryType elementType;
        NrbfPrimitive elementPrimitive;
    };

    [[noreturn]] void Fail(size_t at, std::string_view expected, std::string_view found) const {
        throw NrbfError(fmt::format("offset {}: expected {}, found {}", at, expected, found));
    }
    size_t Remaining() const { return bytes_.size() - pos_; }
    // Has to come before bytes are taken: it compares with what remains instead of adding to pos_,
    // so a huge n cannot wrap round. pos_ is unchanged when it fails.
    void Need(size_t n, std::string_view what) const {
        if (Remaining() < n) Fail(pos_, what, Remaining() == 0 ? "end of data" : fmt::format("only {} bytes left", Remaining()));
    }
    uint8_t U8(std::string_view what) {
        Need(1, what);
        return bytes_[pos_++];
    }
    template <class T> T Raw(std::string_view what) {
        Need(sizeof(T), what);
        T v;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));  // the format is little-endian, like us
        pos_ += sizeof(T);
        return v;
    }
    int32_t I32(std::string_view what) { return Raw<int32_t>(what); }
    int32_t Count(std::string_view what) {
        // Remembered because I32 moves pos_ on, while the error should name the place where the
        // count begins.
        size_t at = pos_;
        int32_t n = I32(what);
        if (n < 0) Fail(at, what, fmt::format("negative count {}", n));
        return n;
    }

    std::string LengthPrefixedString(std::string_view what) {
        size_t at = pos_;
        uint32_t len = 0;
        // The length comes in groups of seven bits, lowest first, with the top bit of a byte
        // saying that another follows. Bytes 0xAC 0x02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail(at, what, "a length prefix longer than 5 bytes");
            uint8_t b = U8(what);
            // The fifth byte supplies bits 28 to 30 only, so just its lowest three bits may be
            // set; that keeps the length within a signed 32-bit integer.
            if (shift == 28 && (b & 0xF8)) Fail(at, what, "a length beyond 2^31-1");
            len |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Confirms that the text is really there before the string is allocated, so a false length
        // cannot cause a large allocation.
        Need(len, fmt::format("{} ({} bytes)", what, len));
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), len);
        if (!Engine::IsValidUtf8(s)) Fail(pos_, fmt::format("{} in UTF-8", what), "bytes that are not UTF-8");
        pos_ += len;
        return s;
    }

    // Values, nulls and member names together stay in proportion to the input.
    void Budget(size_t n, size_t at) {
        const size_t limit = NrbfDocument::ValueBudget(bytes_.size());
        // values_ never passes limit, so the unsigned subtraction cannot wrap. With a limit of 100
        // and 90 already counted, 10 more are accepted and 11 fail.
        if (n > limit - values_) Fail(at, fmt::format("at most {} values in a stream of {} bytes", limit, bytes_.size()), fmt::format("{} more", n));
        values_ += n;
    }

    static bool IsObjectRecord(uint8_t r) {
        return (r >= 1 && r <= 7) || (r >= 15 && r <= 17);
    }

    void ReadLibrary() {
        size_t at = pos_;
        int32_t id = I32("a library id");
        std::string name = LengthPrefixedString("a library name");
        if (!doc_.libraries_.emplace(id, std::move(name)).second) Fail(at, "a new library id", fmt::format("library id {} again", id));
    }

    NrbfPrimitive PrimitiveType(std::string_view what, bool allowStringLike) {
        size_t at = pos_;
        uint8_t p = U8(what);
        bool ok = IsReadablePrimitive(p) || (allowStringLike && (p == 17 || p == 18));
        if (!ok) Fail(at, what, fmt::format("primitive type {}", p));
        return NrbfPrimitive(p);
    }

    // Integers, Booleans, Char code points and the raw 64 bits of TimeSpan and DateTime go to v.i,
    // UInt64 to v.u, and Single and Double to v.d. A reader of the value must choose the field by
    // v.type.
    NrbfValue ReadPrimitive(NrbfPrimitive p) {
        NrbfValue v;
        v.kind = NrbfValue::Kind::Primitive;
        v.type = p;
        size_t at = pos_;
        switch (p) {
            case NrbfPrimitive::Boolean: {
                uint8_t b = U8("a Boolean");
                if (b > 1) Fail(at, "a Boolean (0 or 1)", fmt::format("{}", b));
                v.i = b;
                break;
            }
            case NrbfPrimitive::Byte: v.i = U8("a Byte"); break;
            case NrbfPrimitive::SByte: v.i = Raw<int8_t>("an SByte"); break;
            case NrbfPrimitive::Int16: v.i = Raw<int16_t>("an Int16"); break;
            case NrbfPrimitive::UInt16: v.i = Raw<uint16_t>("a UInt16"); break;
            case NrbfPrimitive::Int32: v.i = Raw<int32_t>("an Int32"); break;
            case NrbfPrimitive::UInt32: v.i = Raw<uint32_t>("a UInt32"); break;
            case NrbfPrimitive::Int64: v.i = Raw<int64_t>("an Int64"); break;
            case NrbfPrimitive::UInt64: v.u = Raw<uint64_t>("a UInt64"); break;
            case NrbfPrimitive::TimeSpan: v.i = Raw<int64_t>("a TimeSpan"); break;
            case NrbfPrimitive::DateTime: v.i = Raw<int64_t>("a DateTime"); break;
            case NrbfPrimitive::Single: v.d = Raw<float>("a Single"); break;
            case NrbfPrimitive::Double: v.d = Raw<double>("a Double"); break;
            case NrbfPrimitive::Char: {
                uint8_t lead = U8("a Char");
                // The lead byte's high bits give the number of continuation bytes: 110 means one,
                // 1110 two and 11110 three. Any other byte from 0x80 up cannot start a character.
                int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
                if (extra < 0) Fail(at, "a UTF-8 Char", fmt::format("byte 0x{:02x}", lead));
                // The mask drops the length bits from the lead byte, and each continuation byte
                // then adds six bits. For 0xC3 0xA9, extra is 1 and the mask 0x1F, which leaves 3;
                // (3 << 6) | 0x29 is 0xE9.
                uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
                for (int k = 0; k < extra; ++k) {
                    size_t cat = pos_;
                    uint8_t c = U8("a UTF-8 continuation byte");
                    if ((c & 0xC0) != 0x80) Fail(cat, "a UTF-8 continuation byte", fmt::format("byte 0x{:02x}", c));
                    cp = (cp << 6) | (c & 0x3F);
                }
                v.i = cp;
                break;
            }
            case NrbfPrimitive::Decimal: {
                // Kept as its text in a string object.
                std::string text = LengthPrefixedString("a Decimal");
                NrbfObject o;
                o.kind = NrbfObject::Kind::String;
                // Id 0 marks an object that no reference can name; it is not entered in byId_ and
                // is reached only through v.target.
                o.id = 0;
                o.offset = at;
                o.text = std::move(text);
                // Taken before the push, so the current size is the index the new object will get.
                // The value stays a Primitive of type Decimal, which Resolve treats specially.
                v.target = static_cast<int32_t>(doc_.objects_.size());
                doc_.objects_.push_back(std::move(o));
                break;
            }
            case NrbfPrimitive::Null: v.kind = NrbfValue::Kind::Null; break;
            default: Fail(at, "a primitive value", fmt::format("primitive type {}", int(p)));
        }
        return v;
    }

    void ReadClassInfo(NrbfClassInfo& ci, int32_t& objectId) {
        objectId = I32("an object id");
        ci.name = LengthPrefixedString("a class name");
        int32_t n = Count("a member count");
        // Each member name takes at least one byte: a larger count cannot be real.
        if (size_t(n) > Remaining()) Fail(pos_ - 4, "a member count that fits the data", fmt::format("{} members", n));
        // Names are charged here once per class record; StartClass charges the values again for
        // each instance. Both this and the check above come before reserve, so a false count
        // cannot cause the allocation.
        Budget(size_t(n), pos_ - 4);
        ci.memberNames.reserve(n);
        for (int32_t k = 0; k < n; ++k) ci.memberNames.push_back(LengthPrefixedString("a member name"));
    }

    NrbfBinaryType BinaryType(std::string_view what) {
        size_t at = pos_;
        uint8_t t = U8(what);
        if (t > 7) Fail(at, what, fmt::format("binary type {}", t));
        return NrbfBinaryType(t);
    }

    void ReadAdditionalInfo(NrbfMemberType& mt) {
        switch (mt.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: mt.primitive = PrimitiveType("a primitive type", false); break;
            case NrbfBinaryType::SystemClass: mt.className = LengthPrefixedString("a class name"); break;
            case NrbfBinaryType::Class:
                mt.className = LengthPrefixedString("a class name");
                // The id is not kept, but its four bytes have to be consumed or the next member's
                // information would be read from the wrong place.
                I32("a library id");
                break;
            default: break;
        }
    }

    void ReadMemberTypes(NrbfClassInfo& ci) {
        ci.hasTypes = true;
        ci.memberTypes.resize(ci.memberNames.size());
        // The stream lists the type bytes of all members first and the additional information of
        // all members after them, so these two loops cannot be merged.
        for (auto& mt : ci.memberTypes) mt.binaryType = BinaryType("a member's binary type");
        for (auto& mt : ci.memberTypes) ReadAdditionalInfo(mt);
    }

    // Appends an empty object and returns its index. The id is mapped to the current size before
    // the push, so nothing may be appended between the two steps. Id 0 is not mapped and may
    // therefore occur repeatedly, while any other id must be new.
    uint32_t NewObject(NrbfObject::Kind kind, int32_t id, size_t at) {
        if (id != 0 && !doc_.byId_.emplace(id, uint32_t(doc_.objects_.size())).second)
            Fail(at, "a new object id", fmt::format("object id {} again", id));
        NrbfObject o;
        o.kind = kind;
        o.id = id;
        o.offset = at;
        doc_.objects_.push_back(std::move(o));
        return uint32_t(doc_.objects_.size() - 1);
    }

    // Reads an object record whose type byte was just consumed; its values
    // follow through the frame stack. Returns the object's index.
    uint32_t ReadObjectRecord(uint8_t r, size_t at) {
        switch (NrbfRecord(r)) {
            case NrbfRecord::BinaryObjectString: {
                int32_t id = I32("an object id");
                std::string s = LengthPrefixedString("a string value");
                uint32_t idx = NewObject(NrbfObject::Kind::String, id, at);
                doc_.objects_[idx].text = std::move(s);
                return idx;
            }
            case NrbfRecord::ClassWithId: {
                int32_t id = I32("an object id");
                size_t mat = pos_;
                int32_t meta = I32("a metadata id");
                // This record carries no member names or types of its own. The metadata id is the
                // object id of an earlier instance that brought a full class description, and both
                // instances then share one classes_ entry.
                auto it = classById_.find(meta);
                if (it == classById_.end()) Fail(mat, "the id of an earlier class record", fmt::format("metadata id {}", meta));
                return StartClass(id, it->second, at);
            }
            case NrbfRecord::SystemClassWithMembers:
            case NrbfRecord::ClassWithMembers:
            case NrbfRecord::SystemClassWithMembersAndTypes:
            case NrbfRecord::ClassWithMembersAndTypes: {
                NrbfClassInfo ci;
                int32_t id = 0;
                ReadClassInfo(ci, id);
                bool typed = r == uint8_t(NrbfRecord::SystemClassWithMembersAndTypes) || r == uint8_t(NrbfRecord::ClassWithMembersAndTypes);
                bool system = r == uint8_t(NrbfRecord::SystemClassWithMembers) || r == uint8_t(NrbfRecord::SystemClassWithMembersAndTypes);
                // The stream puts the member types between the names and the library id, and
                // system classes have no library id, so the order of these two reads is fixed.
                if (typed) ReadMemberTypes(ci);
                if (!system) ci.libraryId = I32("a library id");
                // Records without types leave it open whether a member is a bare primitive or a
                // nested record. The schema's answer is used only if it gives one type per member;
                // otherwise hasTypes is not set here and ReadSlot expects a record for each
                // member.
                if (!typed && schema_) {
                    std::vector<NrbfMemberType> types(ci.memberNames.size());
                    if (schema_->MemberTypes(ci.name, ci.memberNames, types) && types.size() == ci.memberNames.size()) {
                        ci.hasTypes = true;
                        ci.memberTypes = std::move(types);
                    }
                }
                uint32_t cidx = uint32_t(doc_.classes_.size());
                doc_.classes_.push_back(std::move(ci));
                // Keyed by the id of this first instance, because later ClassWithId records refer
                // to the class that way.
                classById_[id] = cidx;
                return StartClass(id, cidx, at);
            }
            case NrbfRecord::BinaryArray: {
                int32_t id = I32("an object id");
                size_t tat = pos_;
                uint8_t kind = U8("an array kind");
                if (kind > 5) Fail(tat, "an array kind (0 to 5)", fmt::format("{}", kind));
                size_t rat = pos_;
                int32_t rank = I32("an array rank");
                if (rank < 1 || rank > NrbfDocument::kMaxArrayRank) Fail(rat, "an array rank from 1 to 32", fmt::format("{}", rank));
                // The dimensions are multiplied into one flat element count, so a 2 by 3 array
                // becomes six values in a row; the separate lengths are not kept. Testing after
                // each factor stops the product before further dimensions can enlarge it.
                uint64_t total = 1;
                for (int32_t k = 0; k < rank; ++k) {
                    size_t lat = pos_;
                    total *= uint64_t(Count("an array length"));
                    if (total > NrbfDocument::kMaxValues) Fail(lat, fmt::format("at most {} array elements", NrbfDocument::kMaxValues), "more");
                }
                // Kinds 3 to 5 are the forms with lower bounds, one for each dimension. They are
                // read only to reach the element type that follows.
                if (kind >= 3)
                    for (int32_t k = 0; k < rank; ++k) I32("an array lower bound");
                NrbfMemberType et;
                et.binaryType = BinaryType("an element binary type");
                ReadAdditionalInfo(et);
                return StartArray(id, uint32_t(total), et.binaryType, et.primitive, at);
            }
            case NrbfRecord::ArraySinglePrimitive: {
                int32_t id = I32("an object id");
                int32_t n = Count("an array length");
                NrbfPrimitive p = PrimitiveType("an element primitive type", false);
                size_t w = PrimitiveWidth(p);
                // Elements of variable width count as one byte, the least a Char or Decimal can
                // take. The 64-bit product cannot overflow: n is below 2^31 and w at most 8. For
                // example, 1000 Int32 elements need 4000 bytes left.
                if (uint64_t(n) * (w ? w : 1) > Remaining())
                    Fail(pos_, fmt::format("{} elements of {}", n, NrbfPrimitiveName(p)), fmt::format("only {} bytes left", Remaining()));
                return StartArray(id, uint32_t(n), NrbfBinaryType::Primitive, p, at);
            }
            case NrbfRecord::ArraySingleObject:
            case NrbfRecord::ArraySingleString: {
                int32_t id = I32("an object id");
                int32_t n = Count("an array length");
                return StartArray(id, uint32_t(n), r == uint8_t(NrbfRecord::ArraySingleString) ? NrbfBinaryType::String : NrbfBinaryType::Object,
                                  NrbfPrimitive::None, at);
            }
            default: Fail(at, "an object record", fmt::format("record type {}", r));
        }
    }

    // Creates the object and, if the class has members, opens a frame for them. No value is read
    // here: Run fills the frame on later turns. An instance without members is complete at once
    // and pushes nothing.
    uint32_t StartClass(int32_t id, uint32_t cidx, size_t at) {
        uint32_t idx = NewObject(NrbfObject::Kind::Class, id, at);
        doc_.objects_[idx].classInfo = cidx;
        uint32_t n = uint32_t(doc_.classes_[cidx].memberNames.size());
        Budget(n, at);
        doc_.objects_[idx].values.reserve(n);
        if (n) stack_.push_back(Frame{idx, 0, n, true, NrbfBinaryType::Object, NrbfPrimitive::None});
        return idx;
    }

    uint32_t StartArray(int32_t id, uint32_t n, NrbfBinaryType et, NrbfPrimitive ep, size_t at) {
        uint32_t idx = NewObject(NrbfObject::Kind::Array, id, at);
        // Recorded only for arrays of bare primitives; for other element types it is None,
        // whatever ep holds.
        doc_.objects_[idx].elementPrimitive = et == NrbfBinaryType::Primitive ? ep : NrbfPrimitive::None;
        // Charged before reserve, and in full, so the null runs stored later need no charge of
        // their own.
        Budget(n, at);
        doc_.objects_[idx].values.reserve(n);
        if (n) stack_.push_back(Frame{idx, 0, n, false, et, ep});
        return idx;
    }

    // Adds the value and advances next together, which keeps next equal to the number of values
    // the object holds.
    void Store(size_t frame, const NrbfValue& v) {
        Frame& f = stack_[frame];
        doc_.objects_[f.object].values.push_back(v);
        ++f.next;
    }

    // Reads the next member value or element of the frame.
    void ReadSlot(size_t frame) {
        // A copy, not a reference: reading a nested object can push a frame and reallocate the
        // stack.
        Frame f = stack_[frame];
        NrbfBinaryType bt = f.elementType;
        NrbfPrimitive prim = f.elementPrimitive;
        if (f.isClass) {
            const NrbfClassInfo& ci = doc_.classes_[doc_.objects_[f.object].classInfo];
            if (ci.hasTypes) {
                bt = ci.memberTypes[f.next].binaryType;
                prim = ci.memberTypes[f.next].primitive;
            } else {
                // Without known types each member has to begin with a record type byte, just like
                // an element of an object array.
                bt = NrbfBinaryType::Object;
            }
        }
        // Bare primitives are the one case with no record type byte in front, so the type has to
        // be known here; a wrong one would shift the reading of everything that follows.
        if (bt == NrbfBinaryType::Primitive) {
            Store(frame, ReadPrimitive(prim));
            return;
        }
        size_t at = pos_;
        uint8_t r = U8("a value record");
        NrbfValue v;
        switch (NrbfRecord(r)) {
            // Nothing is stored, so next stays put and Run calls again for the same slot.
            case NrbfRecord::BinaryLibrary: ReadLibrary(); return;  // may precede any value
            case NrbfRecord::ObjectNull: Store(frame, v); return;
            case NrbfRecord::ObjectNullMultiple256:
            case NrbfRecord::ObjectNullMultiple: {
                if (f.isClass) Fail(at, "a member value", "a run of nulls (only arrays hold them)");
                // The run must fit in the slots left, or Store would go past count and the frame's
                // equality test in Run would never be met. With 10 elements and 7 stored, at most
                // 3 nulls are accepted.
                int64_t n = r == uint8_t(NrbfRecord::ObjectNullMultiple256) ? U8("a null count") : I32("a null count");
                if (n < 1 || n > int64_t(f.count - f.next))
                    Fail(at, fmt::format("a run of 1 to {} nulls", f.count - f.next), fmt::format("{}", n));
                for (int64_t k = 0; k < n; ++k) Store(frame, v);
                return;
            }
            case NrbfRecord::MemberReference: {
                v.kind = NrbfValue::Kind::Reference;
                // Kept as a stream id, since the object may be defined further on; Resolve looks
                // it up later. An inline object instead stores its table index in the same field,
                // so target means nothing without kind.
                v.target = I32("a referenced object id");
                Store(frame, v);
                return;
            }
            case NrbfRecord::MemberPrimitiveTyped: {
                // A primitive in a slot that is not declared primitive brings its own type byte
                // ahead of the value.
                NrbfPrimitive p = PrimitiveType("a primitive type", false);
                Store(frame, ReadPrimitive(p));
                return;
            }
            default: break;
        }
        if (!IsObjectRecord(r)) {
            if (!f.isClass) Fail(at, "a value record", fmt::format("record type {}", r));
            // Name the member: an untyped class whose member types nobody knew lands here.
            const NrbfClassInfo& ci = doc_.classes_[doc_.objects_[f.object].classInfo];
            Fail(at, fmt::format("a value record for member '{}' of {}", ci.memberNames[f.next], ci.name), fmt::format("record type {}", r));
        }
        // Store first: reading the record may push a frame and move the stack.
        v.kind = NrbfValue::Kind::Object;
        // Only the object's header, or a whole string, is consumed here. A new frame goes on top,
        // so the child's own values are read after this slot is recorded.
        uint32_t idx = ReadObjectRecord(r, at);
        v.target = int32_t(idx);
        // Looked up again by index, because the push may have moved the stack. The index still
        // holds, as frames are only added above it.
        Frame& owner = stack_[frame];
        doc_.objects_[owner.object].values.push_back(v);
        ++owner.next;
    }

    std::span<const uint8_t> bytes_;
    // Offset of the next unread byte; it never exceeds the size of bytes_, so Remaining cannot
    // wrap.
    size_t pos_ = 0;
    NrbfDocument& doc_;
    std::vector<Frame> stack_;
    // Maps the object id of a class's describing instance to its index in doc_.classes_.
    std::unordered_map<int32_t, uint32_t> classById_;
    // Running total of the member names and values charged through Budget.
    size_t values_ = 0;
    const NrbfSchema* schema_ = nullptr;
};

// Grows linearly with the stream's size up to the fixed ceiling kMaxValues; the slack gives very
// small streams some room.
size_t NrbfDocument::ValueBudget(size_t streamBytes) {
    return std::min(kMaxValues, kValuesPerByte * streamBytes + kValueSlack);
}

// An error leaves by exception, so a caller never receives a half-filled document. Reading stops
// at MessageEnd, and bytes after it are not examined. References are not checked here.
NrbfDocument NrbfDocument::Parse(std::span<const uint8_t> bytes, const NrbfSchema* schema) {
    NrbfDocument doc;
    NrbfParser(bytes, doc, schema).Run();
    return doc;
}

// An object with the root id takes precedence over any null seen at top level. Null is returned
// only for a stream that held such a null, and with neither the call throws. Offset 1 is where the
// root id is stored, right after the header's type byte.
const NrbfObject* NrbfDocument::Root() const {
    auto it = byId_.find(rootId_);
    if (it != byId_.end()) return &objects_[it->second];
    if (sawNullRoot_) return nullptr;
    throw NrbfError(fmt::format("offset 1: expected the root object id {} to be defined in the stream, found no such object", rootId_));
}

// Returns the object a value leads to, or null for a null value or an ordinary primitive. A
// reference whose id was never defined throws here, so a faulty link shows only when it is
// followed. The pointer is into objects_ and lasts no longer than the document.
const NrbfObject* NrbfDocument::Resolve(const NrbfValue& v) const {
    switch (v.kind) {
        case NrbfValue::Kind::Null: return nullptr;
        case NrbfValue::Kind::Object: return &objects_[size_t(v.target)];
        case NrbfValue::Kind::Reference: {
            auto it = byId_.find(v.target);
            if (it == byId_.end()) throw NrbfError(fmt::format("expected object id {} to be defined in the stream, found no such object", v.target));
            return &objects_[it->second];
        }
        case NrbfValue::Kind::Primitive: break;
    }
    // A Decimal is the one primitive with an object behind it: the string that holds its text.
    if (v.type == NrbfPrimitive::Decimal) return &objects_[size_t(v.target)];
    return nullptr;
}

// A null result means there is no such member, or that the object is not a class instance. A
// member that is present but null gives a pointer to a value of kind Null, so callers can tell the
// two apart.
const NrbfValue* NrbfDocument::Member(const NrbfObject& o, std::string_view name) const {
    if (o.kind != NrbfObject::Kind::Class) return nullptr;
    int k = classes_[o.classInfo].MemberIndex(name);
    if (k < 0 || size_t(k) >= o.values.size()) return nullptr;
    return &o.values[size_t(k)];
}

}  // namespace Quill::Whiskerdom::Config
