/*
 * Maps configuration records to and from JSON and the .NET binary format. Each record lists its
 * fields by name in a Fields function, and the readers and writers pass a visitor to it; overloads
 * of Value then pick the handling by the field's C++ type and recurse into lists and nested
 * records. The order of the Fields calls is therefore the order of the JSON output and of the
 * binary members. The typed functions near the end create a fresh reader or writer for each call,
 * and ConfigClass offers the same conversions by class name. Readers report faults as ConfigError
 * with a field path.
 */
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/EnumNames.h"
#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"

namespace Engine {
class Resources;
}

// One description per record (its Fields function) drives the JSON reader and
// writer and the binary reader and writer, so the four never disagree.
namespace Quill::Whiskerdom::Config {

// A configuration file that cannot be used; the text names the file and field.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
// A type counts as a record as soon as it has a kClassName; that alone selects the record
// overloads below, which also expect a Fields function.
template <class T> concept RecordType = requires { T::kClassName; };
template <class T> concept EnumType = std::is_enum_v<T>;

// Written as the library of each stream and inside the names of lists whose elements are records
// or enumerations, so both places must agree.
inline constexpr std::string_view kAssembly = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Objects and the library share one range of ids, so no object may use this number.
inline constexpr int32_t kLibraryId = 2;

std::string JsonTypeName(const nlohmann::json& j);
// The float a double rounds to, or none when it rounds beyond the float range
// (or is not finite). Decimals just above float.MaxValue, as shortest forms
// print it, round down to it.
std::optional<float> ToFloat(double d);
// The double that prints as the float's shortest decimal form (0.1f -> 0.1).
double ShortestFloat(float f);
nlohmann::ordered_json NumberJson(double d);
std::string Join(const std::string& path, const char* name);
std::string Index(const std::string& path, size_t i);

// Gives the .NET name of a list element. The order of the tests matters little, but a type that
// matches none of them must have a kClassName or the build fails.
template <class T> std::string ElementClassName() {
    if constexpr (std::is_same_v<T, int32_t>) return "System.Int32";
    else if constexpr (std::is_same_v<T, float>) return "System.Single";
    else if constexpr (std::is_same_v<T, double>) return "System.Double";
    else if constexpr (std::is_same_v<T, bool>) return "System.Boolean";
    else if constexpr (std::is_same_v<T, std::string>) return "System.String";
    else if constexpr (EnumType<T>) return std::string(Utils::EnumInfo<T>::fullName);
    else return T::kClassName;
}

// A list's class name contains its element's name and assembly: int32_t gives a List of
// System.Int32 from mscorlib, a record gives its own name followed by kAssembly. ConfigSchema
// recognises lists by the fixed start of this string.
template <class T> std::string ListClassName() {
    std::string e = ElementClassName<T>();
    if constexpr (RecordType<T> || EnumType<T>) e += ", " + std::string(kAssembly);
    else e += ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    return "System.Collections.Generic.List`1[[" + e + "]]";
}

// How a field of type T is declared in a class record.
template <class T> NrbfWriter::Member MemberOf(const char* name) {
    // Used by both the writer and the schema, so what is written and what is assumed for untyped
    // streams match. Enumerations and records are classes of the game's library and carry its id;
    // a list is a system class and leaves the library id at its default.
    NrbfWriter::Member m;
    m.name = name;
    if constexpr (std::is_same_v<T, int32_t>) m.type = {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}};
    else if constexpr (std::is_same_v<T, float>) m.type = {NrbfBinaryType::Primitive, NrbfPrimitive::Single, {}};
    else if constexpr (std::is_same_v<T, double>) m.type = {NrbfBinaryType::Primitive, NrbfPrimitive::Double, {}};
    else if constexpr (std::is_same_v<T, bool>) m.type = {NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, {}};
    else if constexpr (std::is_same_v<T, std::string>) m.type = {NrbfBinaryType::String, NrbfPrimitive::None, {}};
    else if constexpr (EnumType<T>) {
        m.type = {NrbfBinaryType::Class, NrbfPrimitive::None, std::string(Utils::EnumInfo<T>::fullName)};
        m.libraryId = kLibraryId;
    } else if constexpr (IsVector<T>::value) {
        m.type = {NrbfBinaryType::SystemClass, NrbfPrimitive::None, ListClassName<typename T::value_type>()};
    } else {
        m.type = {NrbfBinaryType::Class, NrbfPrimitive::None, T::kClassName};
        m.libraryId = kLibraryId;
    }
    return m;
}

// Member types of every configuration record, enumeration and list, for
// streams written without them.
class ConfigSchema final : public NrbfSchema {
public:
    static const ConfigSchema& Instance();
    bool MemberTypes(std::string_view className, const std::vector<std::string>& memberNames,
                     std::vector<NrbfMemberType>& types) const override;

private:
    ConfigSchema();
    template <class R> void Add() {
        // The class is entered before its fields are visited. A record met a second time, even
        // within itself through a list, stops here, which ends the recursion.
        if (!classes_.try_emplace(R::kClassName).second) return;
        // Fields hands out references to members, so it needs a live object; the values are not
        // looked at, just the types.
        R r;
        auto visit = [&](const char* name, auto& field) {
            using T = std::decay_t<decltype(field)>;
            classes_[R::kClassName][name] = MemberOf<T>(name).type;
            // Nested records may appear in the stream as classes of their own, so they need
            // entries too.
            if constexpr (RecordType<T>) Add<T>();
            else if constexpr (IsVector<T>::value) {
                if constexpr (RecordType<typename T::value_type>) Add<typename T::value_type>();
            }
        };
        r.Fields(visit);
    }
    // Class name to member name to type. The transparent std::less<> lets find take a string_view
    // without building a string.
    std::map<std::string, std::map<std::string, NrbfMemberType, std::less<>>, std::less<>> classes_;
};

// ---------------------------------------------------------------- JSON in

class JsonIn {
public:
    explicit JsonIn(std::string file) : file_(std::move(file)) {}

    // Reads strictly in both directions: a declared field that is absent is an error, and so is a
    // key the record does not declare. The first fault throws, leaving r partly filled.
    template <class R> void Record(const nlohmann::json& j, R& r, const std::string& path) {
        if (!j.is_object()) Fail(path, fmt::format("an object ({})", R::kClassName), j);
        std::vector<const char*> names;
        auto visit = [&](const char* name, auto& field) {
            names.push_back(name);
            std::string p = Join(path, name);
            auto it = j.find(name);
            if (it == j.end()) throw ConfigError(fmt::format("{}: {}: missing field", file_, p));
            Value(*it, field, p);
        };
        r.Fields(visit);
        // Each declared field was found above, so equal counts mean there is no extra key and the
        // search is skipped. With 5 declared fields and 6 keys, the loop finds the extra one and
        // names it.
        if (names.size() != j.size())
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool known = false;
                for (const char* n : names) known = known || it.key() == n;
                if (!known) throw ConfigError(fmt::format("{}: {}: unknown field of {}", file_, Join(path, it.key().c_str()), R::kClassName));
            }
    }

private:
    // An empty path means the fault is in the outermost value, shown as "root".
    [[noreturn]] void Fail(const std::string& path, std::string_view expected, const nlohmann::json& found) const {
        throw ConfigError(fmt::format("{}: {}: expected {}, found {}", file_, path.empty() ? "root" : path, expected, JsonTypeName(found)));
    }
    // A number written with a fraction part is a float to the JSON library, so 1.0 is refused just
    // like 1.5.
    int64_t Integer(const nlohmann::json& j, const std::string& path, std::string_view what) {
        if (!j.is_number_integer()) Fail(path, what, j);
        // Must come before the signed read: an unsigned 18446744073709551615 would turn into -1 as
        // int64_t and pass the range test below.
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) Fail(path, what, j);
        int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Fail(path, what, j);
        return v;
    }
    void Value(const nlohmann::json& j, int32_t& out, const std::string& path) { out = int32_t(Integer(j, path, "a 32-bit integer")); }
    void Value(const nlohmann::json& j, bool& out, const std::string& path) {
        if (!j.is_boolean()) Fail(path, "true or false", j);
        out = j.get<bool>();
    }
    void Value(const nlohmann::json& j, double& out, const std::string& path) {
        if (!j.is_number() || !std::isfinite(j.get<double>())) Fail(path, "a finite number", j);
        out = j.get<double>();
    }
    // Rounds to the nearest float, so 0.1 becomes 0.1f, while 1e39 is refused instead of becoming
    // infinity.
    void Value(const nlohmann::json& j, float& out, const std::string& path) {
        std::optional<float> f = j.is_number() ? ToFloat(j.get<double>()) : std::nullopt;
        if (!f) Fail(path, "a number within the range of a float", j);
        out = *f;
    }
    void Value(const nlohmann::json& j, std::string& out, const std::string& path) {
        if (!j.is_string()) Fail(path, "a string", j);
        out = j.get<std::string>();
    }
    // Enumerations are plain numbers in JSON, not names; the test made here is the Int32 range.
    template <EnumType E> void Value(const nlohmann::json& j, E& out, const std::string& path) {
        out = E(int32_t(Integer(j, path, fmt::format("an integer value of {}", Utils::EnumInfo<E>::fullName))));
    }
    template <class T> void Value(const nlohmann::json& j, std::vector<T>& out, const std::string& path) {
        if (!j.is_array()) Fail(path, "a list", j);
        // Clearing before the resize makes each element start from its defaults instead of a value
        // that was already in the list.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) Value(j[i], out[i], Index(path, i));
    }
    template <RecordType R> void Value(const nlohmann::json& j, R& out, const std::string& path) { Record(j, out, path); }

    std::string file_;
};

// ---------------------------------------------------------------- JSON out

class JsonOut {
public:
    // The ordered object keeps keys in the order Fields visits them; the plain json type would
    // sort them by name. The visitor reads the fields without changing them.
    template <class R> nlohmann::ordered_json Record(R& r) {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        auto visit = [&](const char* name, auto& field) { o[name] = Value(field); };
        r.Fields(visit);
        return o;
    }

private:
    nlohmann::ordered_json Value(int32_t v) { return v; }
    nlohmann::ordered_json Value(bool v) { return v; }
    nlohmann::ordered_json Value(double v) { return NumberJson(v); }
    // The float's bit pattern (std::bit_cast is missing from some libraries).
    static uint32_t Bits(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
    // 0.1f prints as 0.1, not as 0.10000000149011612. The check compares bits because == treats 0
    // and -0 as equal and would let a lost sign through.
    nlohmann::ordered_json Value(float v) {
        double d = ShortestFloat(v);
        // The short decimal must read back as the same float; where rounding
        // through double would miss, print the float's exact value instead.
        if (std::optional<float> back = ToFloat(d); !back || Bits(*back) != Bits(v)) d = v;
        return NumberJson(d);
    }
    nlohmann::ordered_json Value(const std::string& v) { return v; }
    template <EnumType E> nlohmann::ordered_json Value(E v) { return int32_t(v); }
    template <class T> nlohmann::ordered_json Value(std::vector<T>& v) {
        // Starting from an explicit array makes an empty list print as [] and not as null.
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (auto& e : v) a.push_back(Value(e));
        return a;
    }
    template <RecordType R> nlohmann::ordered_json Value(R& r) { return Record(r); }
};

// ---------------------------------------------------------------- binary in

class NrbfIn {
public:
    // Shared references could otherwise expand a small file into a huge
    // graph: what is built stays in proportion to the stream.
    NrbfIn(const NrbfDocument& doc, std::string file, size_t streamBytes)
        : doc_(doc), file_(std::move(file)), limit_(2 * NrbfDocument::ValueBudget(streamBytes)) {}

    // Paths of the records that were null and so kept their defaults.
    const std::vector<std::string>& NullRecords() const { return nulls_; }

    // Fills r from one class record. Unlike the JSON reader it looks up just the members it needs,
    // so extra members in the stream pass without an error, while a missing one throws.
    template <class R> void Record(const NrbfObject* o, R& r, const std::string& path) {
        if (!o) {  // a null record keeps its defaults
            // The path is kept so that the caller can tell a record that was null from one that
            // really holds the default values.
            nulls_.push_back(path.empty() ? "root" : path);
            return;
        }
        if (o->kind != NrbfObject::Kind::Class) Fail(path, o, fmt::format("a class record of {}", R::kClassName), Describe(o));
        auto visit = [&](const char* name, auto& field) {
            std::string p = Join(path, name);
            const NrbfValue* v = doc_.Member(*o, name);
            if (!v) Fail(p, o, fmt::format("member '{}' of {}", name, R::kClassName), "no such member");
            Value(*v, field, p, o);
        };
        r.Fields(visit);
    }

private:
    // The owner is the record that holds the faulty value; its byte offset helps to find the spot
    // in a binary file. Without an owner the offset shows as 0.
    [[noreturn]] void Fail(const std::string& path, const NrbfObject* owner, std::string_view expected, std::string_view found) const {
        throw ConfigError(fmt::format("{}: {} (record at offset {}): expected {}, found {}", file_, path.empty() ? "root" : path,
                                      owner ? owner->offset : 0, expected, found));
    }
    std::string Describe(const NrbfObject* o) const {
        if (!o) return "null";
        switch (o->kind) {
            case NrbfObject::Kind::String: return "a string";
            case NrbfObject::Kind::Array: return "an array";
            case NrbfObject::Kind::Class: return "a record of " + doc_.ClassOf(*o).name;
        }
        return "?";
    }
    std::string Describe(const NrbfValue& v) const {
        if (v.kind == NrbfValue::Kind::Primitive) return fmt::format("a {}", NrbfPrimitiveName(v.type));
        if (v.kind == NrbfValue::Kind::Null) return "null";
        return Describe(Resolve(v, "", nullptr));
    }
    // Adds the field's path to a broken reference by turning NrbfError into ConfigError. A null
    // pointer stands for a null value, and each caller decides what that means.
    const NrbfObject* Resolve(const NrbfValue& v, const std::string& path, const NrbfObject* owner) const {
        try {
            return doc_.Resolve(v);
        } catch (const NrbfError& e) {
            Fail(path, owner, "a reference to an object of the stream", e.what());
        }
    }
    // Counts values as they are built, not as they are stored: a list referenced from 1000 places
    // is paid for 1000 times. The total covers the whole read and does not go down again.
    void Spend(const std::string& path, const NrbfObject* owner, size_t n = 1) {
        spent_ += n;
        if (spent_ > limit_) Fail(path, owner, fmt::format("at most {} values once references are followed", limit_), "more");
    }
    // Booleans keep their value in the same integer field, so this test on the type is what stops
    // a stored true from being read as the number 1.
    static bool IsIntegral(NrbfPrimitive p) {
        switch (p) {
            case NrbfPrimitive::Byte: case NrbfPrimitive::SByte: case NrbfPrimitive::Int16: case NrbfPrimitive::UInt16:
            case NrbfPrimitive::Int32: case NrbfPrimitive::UInt32: case NrbfPrimitive::Int64: return true;
            default: return false;
        }
    }
    // The stored width does not matter, the value does: an Int64 holding 5 reads as 5, one holding
    // 3000000000 is refused.
    int32_t Int(const NrbfValue& v, const std::string& path, const NrbfObject* owner, std::string_view what) {
        if (v.kind == NrbfValue::Kind::Primitive && IsIntegral(v.type) && v.i >= std::numeric_limits<int32_t>::min() &&
            v.i <= std::numeric_limits<int32_t>::max())
            return int32_t(v.i);
        Fail(path, owner, what, Describe(v));
    }
    // Whole numbers are accepted for floating-point fields as well, in line with the JSON reader.
    // NaN and the infinities are refused by name.
    double Number(const NrbfValue& v, const std::string& path, const NrbfObject* owner) {
        if (v.kind == NrbfValue::Kind::Primitive) {
            if (v.type == NrbfPrimitive::Single || v.type == NrbfPrimitive::Double) {
                if (std::isnan(v.d)) Fail(path, owner, "a finite number", "NaN");
                if (std::isinf(v.d)) Fail(path, owner, "a finite number", v.d > 0 ? "+Infinity" : "-Infinity");
                return v.d;
            }
            if (IsIntegral(v.type)) return double(v.i);
        }
        Fail(path, owner, "a number", Describe(v));
    }

    void Value(const NrbfValue& v, int32_t& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        out = Int(v, path, owner, "an Int32");
    }
    void Value(const NrbfValue& v, double& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        out = Number(v, path, owner);
    }
    // The stream may hold a Double for a float field; ToFloat rounds it or refuses it when it is
    // too large.
    void Value(const NrbfValue& v, float& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        double d = Number(v, path, owner);
        std::optional<float> f = ToFloat(d);
        if (!f) Fail(path, owner, "a number within the range of a float", fmt::format("{}", d));
        out = *f;
    }
    void Value(const NrbfValue& v, bool& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        if (v.kind != NrbfValue::Kind::Primitive || v.type != NrbfPrimitive::Boolean) Fail(path, owner, "a Boolean", Describe(v));
        out = v.i != 0;
    }
    // A null string reads as an empty one. A string of 800 characters costs 101 units: 1 for the
    // value and 100 for its text.
    void Value(const NrbfValue& v, std::string& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        if (v.IsNull()) { out.clear(); return; }
        const NrbfObject* o = v.kind == NrbfValue::Kind::Primitive ? nullptr : Resolve(v, path, owner);
        if (!o || o->kind != NrbfObject::Kind::String) Fail(path, owner, "a string", Describe(v));
        Spend(path, owner, o->text.size() / 8);  // each copy of a shared string costs its length
        out = o->text;
    }
    // Accepts both forms a stream may use: a bare integer, or a record whose single number is in
    // value__. A null is refused, since an enumeration has no null state to fall back on.
    template <EnumType E> void Value(const NrbfValue& v, E& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        std::string what = fmt::format("a {} (a record with value__)", Utils::EnumInfo<E>::fullName);
        if (v.kind == NrbfValue::Kind::Primitive) {
            out = E(Int(v, path, owner, what));
            return;
        }
        const NrbfObject* o = Resolve(v, path, owner);
        if (!o || o->kind != NrbfObject::Kind::Class) Fail(path, owner, what, Describe(v));
        const NrbfValue* inner = doc_.Member(*o, "value__");
        if (!inner) Fail(path, o, what, Describe(o) + " without value__");
        out = E(Int(*inner, path + ".value__", o, "an Int32"));
    }
    // Accepts a .NET list, which is a class with _items and _size, or a bare array, whose length
    // is the size.
    template <class T> void Value(const NrbfValue& v, std::vector<T>& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        out.clear();
        const NrbfObject* o = v.kind == NrbfValue::Kind::Primitive ? nullptr : Resolve(v, path, owner);
        // Both a primitive and a null leave o empty, so the primitive must be refused before the
        // next line takes an empty o for a null list.
        if (v.kind == NrbfValue::Kind::Primitive) Fail(path, owner, "a list", Describe(v));
        if (!o) return;  // a null list reads as empty
        const NrbfObject* items = o;
        size_t size = 0;
        if (o->kind == NrbfObject::Kind::Class) {
            const NrbfValue* itemsValue = doc_.Member(*o, "_items");
            const NrbfValue* sizeValue = doc_.Member(*o, "_size");
            if (!itemsValue || !sizeValue) Fail(path, o, "a list with _items and _size", Describe(o));
            int32_t n = Int(*sizeValue, path + "._size", o, "an Int32");
            // A null _items is allowed. Its capacity counts as 0, so _size must be 0 as well and
            // the loop at the end does not touch the null pointer.
            items = itemsValue->kind == NrbfValue::Kind::Primitive ? nullptr : Resolve(*itemsValue, path + "._items", o);
            if (itemsValue->kind == NrbfValue::Kind::Primitive || (items && items->kind != NrbfObject::Kind::Array))
                Fail(path + "._items", o, "an array", Describe(*itemsValue));
            size_t capacity = items ? items->values.size() : 0;
            // The array may be longer than the list: with 4 items and _size 3 the last slot is
            // spare and ignored, while _size 5 is refused because it would read past the end.
            if (n < 0 || size_t(n) > capacity) Fail(path + "._size", o, fmt::format("a size from 0 to the {} items", capacity), fmt::format("{}", n));
            size = size_t(n);
        } else if (o->kind == NrbfObject::Kind::Array) {
            size = o->values.size();
        } else {
            Fail(path, owner, "a list", Describe(o));
        }
        out.resize(size);
        // The owner passed on is the array, so an error in an element gives the array's offset and
        // a path such as "list[2]".
        for (size_t i = 0; i < size; ++i) Value(items->values[i], out[i], Index(path, i), items);
    }
    template <RecordType R> void Value(const NrbfValue& v, R& out, const std::string& path, const NrbfObject* owner) {
        Spend(path, owner);
        if (v.kind == NrbfValue::Kind::Primitive) Fail(path, owner, fmt::format("a record of {}", R::kClassName), Describe(v));
        // A null reference reaches Record as a null pointer, which keeps the defaults and notes
        // the path.
        Record(Resolve(v, path, owner), out, path);
    }

    // A reference, not a copy: the document must outlive the reader.
    const NrbfDocument& doc_;
    std::string file_;
    size_t limit_;
    size_t spent_ = 0;
    std::vector<std::string> nulls_;
};

// ---------------------------------------------------------------- binary out

// Lays the graph out the way the .NET serializer does: the root first, nested
// objects by reference after it, lists with a spare capacity in _items.
class NrbfOut {
public:
    // Writes bodies in the order they were queued. If the root's one field is a list of two
    // records, the bodies are root 1, list 3, item array 4, then records 5 and 6. The queued
    // functions refer into root, so it must not change until this returns. Ids and known classes
    // stay in the object, so each stream needs a new NrbfOut.
    template <class R> std::vector<uint8_t> Write(R& root) {
        w_.Header(1);
        w_.Library(kLibraryId, kAssembly);
        WriteObject(1, root);
        while (!pending_.empty()) {
            // Taken out of the queue before it runs, because it may queue further objects itself.
            auto next = std::move(pending_.front());
            pending_.pop_front();
            next();
        }
        w_.End();
        return w_.Take();
    }

    // Capacity a .NET list reaches when its elements are added one by one.
    static int32_t Capacity(size_t n) { return n == 0 ? 0 : int32_t(std::max<size_t>(4, std::bit_ceil(n))); }

private:
    // Objects, strings, enumeration values, lists and item arrays all draw from this one counter.
    // An object gets its id when it is first mentioned, which may be well before its body is
    // written.
    int32_t NewId() {
        int32_t id = nextId_++;
        if (id == kLibraryId) id = nextId_++;
        return id;
    }

    // Class record header; repeats of a class reuse the first one's layout.
    bool ClassHeader(int32_t id, const std::string& name) {
        // True tells the caller to write the full layout, as this is the first object of the
        // class. On false the short header that points at that first object is already written,
        // and the caller goes straight on to the values.
        auto it = classIds_.find(name);
        if (it == classIds_.end()) {
            classIds_[name] = id;
            return true;
        }
        w_.ClassWithId(id, it->second);
        return false;
    }

    template <class R> void WriteObject(int32_t id, R& r) {
        if (ClassHeader(id, R::kClassName)) {
            std::vector<NrbfWriter::Member> members;
            auto collect = [&](const char* name, auto& field) { members.push_back(MemberOf<std::decay_t<decltype(field)>>(name)); };
            r.Fields(collect);
            w_.ClassWithMembersAndTypes(id, R::kClassName, members, kLibraryId);
        }
        // The values carry no names, so they must follow in exactly the order in which the members
        // were declared. Both passes use Fields, which keeps them in step.
        auto write = [&](const char*, auto& field) { Value(field); };
        r.Fields(write);
    }

    void Value(int32_t v) { w_.Int32(v); }
    void Value(float v) { w_.Single(v); }
    void Value(double v) { w_.Double(v); }
    void Value(bool v) { w_.Boolean(v); }
    // Strings are written in place with a new id each time; equal strings are repeated, not
    // shared.
    void Value(const std::string& v) { w_.String(NewId(), v); }
    // Written in place as a small record with value__ and not queued like other records. Its class
    // layout, too, is written once and then referred to.
    template <EnumType E> void Value(E v) {
        std::string name(Utils::EnumInfo<E>::fullName);
        int32_t id = NewId();
        if (ClassHeader(id, name))
            w_.ClassWithMembersAndTypes(id, name, {MemberOf<int32_t>("value__")}, kLibraryId);
        w_.Int32(int32_t(v));
    }
    // The field receives just a reference; the body follows once the current object is complete,
    // because it cannot be placed in the middle of its owner's values.
    template <RecordType R> void Value(R& r) {
        int32_t id = NewId();
        w_.Reference(id);
        pending_.push_back([this, id, &r] { WriteObject(id, r); });
    }
    template <class T> void Value(std::vector<T>& list) {
        int32_t id = NewId();
        w_.Reference(id);
        pending_.push_back([this, id, &list] { WriteList(id, list); });
    }

    // A list takes two objects: this record with _items, _size and _version, and a separate array
    // for the elements.
    template <class T> void WriteList(int32_t id, std::vector<T>& list) {
        std::string name = ListClassName<T>();
        if (ClassHeader(id, name)) {
            NrbfWriter::Member items;
            items.name = "_items";
            if constexpr (std::is_same_v<T, int32_t>) items.type = {NrbfBinaryType::PrimitiveArray, NrbfPrimitive::Int32, {}};
            else if constexpr (std::is_same_v<T, float>) items.type = {NrbfBinaryType::PrimitiveArray, NrbfPrimitive::Single, {}};
            else if constexpr (std::is_same_v<T, std::string>) items.type = {NrbfBinaryType::StringArray, NrbfPrimitive::None, {}};
            else {
                // A list of double, bool or an enumeration stops the build here, although the JSON
                // code above could handle it. A new element type needs a case here and in
                // WriteItems.
                static_assert(RecordType<T>, "lists hold Int32, Single, strings or records");
                items.type = {NrbfBinaryType::Class, NrbfPrimitive::None, std::string(T::kClassName) + "[]"};
                items.libraryId = kLibraryId;
            }
            w_.ClassWithMembersAndTypes(id, name, {items, MemberOf<int32_t>("_size"), MemberOf<int32_t>("_version")}, -1);
        }
        // The three values follow the declared order _items, _size, _version. A list of 3 elements
        // writes size 3 and version 3, and its array has 4 slots.
        int32_t itemsId = NewId();
        w_.Reference(itemsId);
        w_.Int32(int32_t(list.size()));
        w_.Int32(int32_t(list.size()));  // .NET bumps _version on every Add
        pending_.push_back([this, itemsId, &list] { WriteItems(itemsId, list); });
    }

    template <class T> void WriteItems(int32_t id, std::vector<T>& list) {
        // The array is as long as the capacity, not the list: 5 elements give 8 slots and 3 spare
        // ones, 4 give 4 and none, and an empty list gives an array of length 0.
        int32_t capacity = Capacity(list.size());
        int32_t spare = capacity - int32_t(list.size());
        if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float>) {
            w_.ArraySinglePrimitive(id, capacity, std::is_same_v<T, int32_t> ? NrbfPrimitive::Int32 : NrbfPrimitive::Single);
            for (T v : list) Value(v);
            // Numbers cannot be null, so the spare slots of a numeric array are filled with zeros.
            for (int32_t k = 0; k < spare; ++k) Value(T{});
        } else if constexpr (std::is_same_v<T, std::string>) {
            w_.ArraySingleString(id, capacity);
            for (auto& v : list) Value(v);
            w_.NullMultiple(spare);
        } else {
            w_.ClassArray(id, capacity, T::kClassName, kLibraryId);
            // Each element writes a reference here and queues its body, so the records come after
            // the array, in list order.
            for (auto& v : list) Value(v);
            w_.NullMultiple(spare);
        }
    }

    NrbfWriter w_;
    int32_t nextId_ = 3;  // 1 is the root, 2 the library
    // For each class name, the id of the first object written with it; later objects of that class
    // refer to this id.
    std::map<std::string, int32_t> classIds_;
    // Bodies still to be written. First in, first out is what puts nested objects behind the ones
    // that mention them.
    std::deque<std::function<void()>> pending_;
};

}  // namespace detail

// --- Typed entry points ---

template <class R> R RecordFromJson(const nlohmann::json& j, const std::string& file) {
    // Fields the JSON must supply overwrite the defaults of R; a fault leaves by exception, so the
    // caller does not see a half-read record.
    R r;
    detail::JsonIn(file).Record(j, r, "");
    return r;
}

// Fields passes out non-const references, so the const has to be cast away; JsonOut only reads
// through them. A change there that wrote to a field would alter the caller's const record.
template <class R> nlohmann::ordered_json RecordToJson(const R& r) {
    return detail::JsonOut().Record(const_cast<R&>(r));
}

// Null when the stream's root is null or of another class. nullRecords, when
// given, receives the paths of null records inside (read as defaults).
template <class R>
std::unique_ptr<R> RecordFromNrbf(std::span<const uint8_t> bytes, const std::string& file, std::vector<std::string>* nullRecords = nullptr) {
    try {
        NrbfDocument doc = NrbfDocument::Parse(bytes, &detail::ConfigSchema::Instance());
        const NrbfObject* root = doc.Root();
        // The name is compared in full, so another configuration class at the root gives null and
        // not an error.
        if (!root || root->kind != NrbfObject::Kind::Class || doc.ClassOf(*root).name != R::kClassName) return nullptr;
        auto r = std::make_unique<R>();
        // Declared after doc in the same scope, as the reader keeps a reference to it. The
        // stream's size sets how many values may be built.
        detail::NrbfIn in(doc, file, bytes.size());
        in.Record(root, *r, "");
        // Set after a complete read; on a null return or an exception the caller's list keeps its
        // old content.
        if (nullRecords) *nullRecords = in.NullRecords();
        return r;
    } catch (const NrbfError& e) {
        throw ConfigError(file + ": " + e.what());
    }
}

// The cast is for Fields, as in RecordToJson; NrbfOut reads the fields and finishes its queue
// before it returns, so no reference to r is left behind.
template <class R> std::vector<uint8_t> RecordToNrbf(const R& r) {
    return detail::NrbfOut().Write(const_cast<R&>(r));
}

// --- By class name, for the command line and the checker ---

struct ConfigClass {
    // A row of function pointers hides the record type, so code that has just a class name can
    // convert without templates.
    std::string_view fullName;
    // JSON -> record -> JSON: validates and puts fields in declaration order.
    nlohmann::ordered_json (*normalise)(const nlohmann::json&, const std::string& file);
    // Goes through the record, so the JSON is checked in full before a byte is written; a fault
    // throws ConfigError.
    std::vector<uint8_t> (*encode)(const nlohmann::json&, const std::string& file);
    // Null JSON when the root is null.
    nlohmann::ordered_json (*decode)(std::span<const uint8_t>, const std::string& file);
};

// The span refers to a static table and stays valid for the life of the program.
std::span<const ConfigClass> ConfigClasses();
// By full name ("Quill.Whiskerdom.Config.StageConfigData") or simple name.
const ConfigClass* FindConfigClass(std::string_view name);
// Decodes a binary file whose root class is any configuration record.
nlohmann::ordered_json DecodeConfig(std::span<const uint8_t> bytes, const std::string& file);

// Reads "<path>.json" or, when there is none, "<path>.bytes". Throws ConfigError
// naming the file when neither exists or the content is malformed; null when a
// binary root is null or of another class. nullRecords as for RecordFromNrbf
// (JSON files have none: the loader refuses null).
template <class R>
std::unique_ptr<R> LoadConfigResource(Engine::Resources& resources, std::string_view path, std::vector<std::string>* nullRecords = nullptr);

}  // namespace Quill::Whiskerdom::Config
