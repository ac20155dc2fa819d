/*
 * Converts between nested records and JSON by choosing a branch for each field's type at compile
 * time and recursing into records and lists. A record's Fields calls the visitor once for each
 * key: SaveWriter stores the value under that key, SaveReader looks the key up and checks kind and
 * range. The first value that does not fit throws SaveFormatError, so a target may be partly
 * filled by then and should be dropped.
 */
#pragma once

// Reading and writing the save records. Each record lists its fields once, in
// declaration order, through a static Fields(self, visitor); the writer keeps
// that order and the reader fills what it finds, leaving the rest at defaults.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/NumberText.h"

namespace Quill::Whiskerdom::Data {

// The save text is not a valid record; the message names the key.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The int stands in for a visitor: the test asks whether Fields can be called with two arguments,
// without compiling its body.
template <class R>
concept SaveRecord = requires(R& r, int& v) { R::Fields(r, v); };

class SaveWriter {
public:
    explicit SaveWriter(nlohmann::ordered_json& out) : out_(out) {}

    template <class T>
    void operator()(const char* key, const T& v) { out_[key] = Write(v); }

    template <class T>
    static nlohmann::ordered_json Write(const T& v) {
        if constexpr (SaveRecord<T>) {
            nlohmann::ordered_json o = nlohmann::ordered_json::object();
            SaveWriter w(o);
            T::Fields(v, w);
            return o;
        } else if constexpr (std::is_enum_v<T>) {
            // Enums are stored by number, so changing the number of an existing enumerator changes
            // the meaning of old saves.
            return static_cast<std::int32_t>(v);
        } else if constexpr (std::is_same_v<T, float>) {
            // The shortest text that reads back as this float, so 1.2f is
            // written as 1.2 rather than 1.2000000476837158.
            return Engine::ShortestDecimal(Finite(v));
        } else if constexpr (std::is_same_v<T, double>) {
            return Finite(v);
        } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
            // Strings have a value_type too and are excluded above; otherwise they would be
            // written as lists of characters.
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            for (const auto& e : v) a.push_back(Write(e));
            return a;
        } else {
            // What is left, such as bool, whole numbers and strings, converts to JSON directly.
            return v;
        }
    }

private:
    // JSON has no infinities or NaN; keep the file readable whatever happens.
    template <class F>
    static F Finite(F v) {
        if (std::isnan(v)) return 0;
        // An infinity becomes the largest finite value of its sign, so its direction survives; NaN
        // has none and becomes 0.
        if (std::isinf(v)) return v > 0 ? std::numeric_limits<F>::max() : std::numeric_limits<F>::lowest();
        return v;
    }
    nlohmann::ordered_json& out_;
};

class SaveReader {
public:
    SaveReader(const nlohmann::json& node, std::string where) : node_(node), where_(std::move(where)) {}

    template <class T>
    void operator()(const char* key, T& v) {
        auto it = node_.find(key);
        if (it == node_.end()) return;  // missing: keep the default
        // The path grows with each level, so a bad level in the third element of "list" is
        // reported as "list[2].ProductLevel".
        Read(*it, v, where_.empty() ? std::string(key) : where_ + "." + key);
    }

    template <class T>
    static void Read(const nlohmann::json& j, T& v, const std::string& where) {
        if constexpr (SaveRecord<T>) {
            if (!j.is_object()) Fail(where, "expected an object");
            SaveReader r(j, where);
            T::Fields(v, r);
        } else if constexpr (std::is_enum_v<T>) {
            std::int32_t i = 0;
            // Read as a 32-bit number and cast without asking whether an enumerator has it;
            // SaveRepair drops merchandise and cosmetics of unknown kinds later.
            Read(j, i, where);
            v = static_cast<T>(i);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) Fail(where, "expected true or false");
            v = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            v = ReadWhole<T>(j, where);
        } else if constexpr (std::is_floating_point_v<T>) {
            // Whole numbers pass as well, so a price written as 5 is read as 5.0.
            if (!j.is_number()) Fail(where, "expected a number");
            double d = j.get<double>();
            // Tested before the cast, since a double such as 1e300 does not fit a float.
            if (std::is_same_v<T, float> && std::fabs(d) > std::numeric_limits<float>::max()) Fail(where, "number out of range");
            v = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) Fail(where, "expected a string");
            v = j.get<std::string>();
        } else {
            if (!j.is_array()) Fail(where, "expected a list");
            // The stored list replaces the defaults instead of adding to them; an empty list in
            // the file gives an empty list.
            v.clear();
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type e{};
                Read(j[i], e, where + "[" + std::to_string(i) + "]");
                v.push_back(std::move(e));
            }
        }
    }

    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw SaveFormatError("key '" + where + "': " + what);
    }

private:
    template <class T>
    static T ReadWhole(const nlohmann::json& j, const std::string& where) {
        if (j.is_number_integer()) {
            // The parser marks numbers without a minus sign as unsigned. They are compared as
            // unsigned, so 3000000000 fails for a 32-bit field instead of wrapping to a negative
            // value.
            if (j.is_number_unsigned()) {
                auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Fail(where, "number out of range");
                return static_cast<T>(u);
            }
            auto s = j.get<std::int64_t>();
            if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) Fail(where, "number out of range");
            return static_cast<T>(s);
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // A number written with a point or exponent is accepted if its value is whole: 3.0
            // gives 3, while 3.5 fails.
            if (d != std::floor(d)) Fail(where, "expected a whole number");
            if (d < static_cast<double>(std::numeric_limits<T>::min()) || d > static_cast<double>(std::numeric_limits<T>::max()))
                Fail(where, "number out of range");
            return static_cast<T>(d);
        }
        Fail(where, "expected a whole number");
    }

    // Refers to the caller's node without copying it, so the parsed document must outlive the
    // reader.
    const nlohmann::json& node_;
    std::string where_;
};

}  // namespace Quill::Whiskerdom::Data
