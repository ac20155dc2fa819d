#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Reader for the .NET remoting binary format (MS-NRBF), the format our
// configuration files were first authored in. It only builds an object graph;
// mapping the graph onto records is ConfigCodec's job.
namespace Quill::Whiskerdom::Config {

enum class NrbfRecord : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

const char* NrbfPrimitiveName(NrbfPrimitive p);

// Bad input: the text names the byte offset and what was expected there.
class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One member value or array element.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Object, Reference };
    Kind kind = Kind::Null;
    NrbfPrimitive type = NrbfPrimitive::None;
    union {
        int64_t i = 0;  // integral types, Boolean, Char (code point), TimeSpan, DateTime
        uint64_t u;     // UInt64
        double d;       // Single and Double
    };
    int32_t target = 0;  // Object: index into the document's objects; Reference: object id

    bool IsNull() const { return kind == Kind::Null; }
};

struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
};

struct NrbfClassInfo {
    std::string name;
    int32_t libraryId = -1;  // -1: a system class
    bool hasTypes = false;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;  // empty unless hasTypes

    int MemberIndex(std::string_view member) const;
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    int32_t id = 0;
    size_t offset = 0;               // where its record starts
    uint32_t classInfo = 0;          // Class: index into the document's class infos
    NrbfPrimitive elementPrimitive = NrbfPrimitive::None;  // arrays of primitives
    std::string text;                // String: the value (also Decimal primitives)
    std::vector<NrbfValue> values;   // Class: member values; Array: elements
};

// Member types of classes that a stream names without them (.NET's
// FormatterTypeStyle.TypesWhenNeeded): their primitive members follow as bare
// bytes that only the class's own definition can type, as .NET's reader does
// through reflection.
class NrbfSchema {
public:
    virtual ~NrbfSchema() = default;
    // One type per member name; false when the class is not known. Members it
    // does not know may be left as Object (a record must follow).
    virtual bool MemberTypes(std::string_view className, const std::vector<std::string>& memberNames,
                             std::vector<NrbfMemberType>& types) const = 0;
};

class NrbfDocument {
public:
    // Hard limits against hostile files: no allocation beyond these.
    static constexpr size_t kMaxValues = size_t(1) << 20;
    static constexpr int32_t kMaxArrayRank = 32;
    // Every real value takes a byte or more and a list's spare room is never
    // larger than its content, so more than this many per byte is a bomb.
    static constexpr size_t kValuesPerByte = 4;
    static constexpr size_t kValueSlack = 4096;
    // Values, nulls and member names a stream of this size may hold.
    static size_t ValueBudget(size_t streamBytes);

    // Throws NrbfError on malformed input. Without a schema, members of
    // untyped class records must each be a record.
    static NrbfDocument Parse(std::span<const uint8_t> bytes, const NrbfSchema* schema = nullptr);

    // The root object, or null when the stream holds a null root.
    const NrbfObject* Root() const;
    // The object a value stands for: null for a null value; throws for a
    // reference to an id that the stream does not define.
    const NrbfObject* Resolve(const NrbfValue& v) const;
    const NrbfClassInfo& ClassOf(const NrbfObject& o) const { return classes_[o.classInfo]; }
    const NrbfValue* Member(const NrbfObject& o, std::string_view name) const;
    const std::vector<NrbfObject>& Objects() const { return objects_; }
    const std::unordered_map<int32_t, std::string>& Libraries() const { return libraries_; }

private:
    friend class NrbfParser;
    std::vector<NrbfObject> objects_;
    std::vector<NrbfClassInfo> classes_;
    std::unordered_map<int32_t, uint32_t> byId_;
    std::unordered_map<int32_t, std::string> libraries_;
    int32_t rootId_ = 0;
    bool sawNullRoot_ = false;
};

}  // namespace Quill::Whiskerdom::Config
