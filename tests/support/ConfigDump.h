#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "core/ConfigCodec.h"

namespace TestSupport {

// Every value of a configuration record, one per line, in the listing the Mono
// interop program writes (tests/interop/ConfigInterop.cs): floats and doubles
// by their bits, strings as the hex of their UTF-8 bytes. Two readers agree
// when their listings are equal.
class ConfigDump {
public:
    template <class R> static std::string Of(const R& r) {
        ConfigDump d;
        d.out_ = fmt::format("root={}\n", R::kClassName);
        d.Record(const_cast<R&>(r), "");
        return d.out_;
    }

private:
    template <class R> void Record(R& r, const std::string& path) {
        auto visit = [&](const char* name, auto& field) { Value(field, path.empty() ? std::string(name) : path + "." + name); };
        r.Fields(visit);
    }
    void Line(const std::string& path, const std::string& value) { out_ += path + "=" + value + "\n"; }
    void Value(int32_t v, const std::string& p) { Line(p, fmt::format("i:{}", v)); }
    void Value(bool v, const std::string& p) { Line(p, v ? "b:true" : "b:false"); }
    void Value(float v, const std::string& p) { Line(p, fmt::format("f:{:08x}", std::bit_cast<uint32_t>(v))); }
    void Value(double v, const std::string& p) { Line(p, fmt::format("d:{:016x}", std::bit_cast<uint64_t>(v))); }
    void Value(const std::string& v, const std::string& p) {
        std::string hex;
        for (unsigned char c : v) hex += fmt::format("{:02x}", c);
        Line(p, "s:" + hex);
    }
    template <class E> requires std::is_enum_v<E> void Value(E v, const std::string& p) { Line(p, fmt::format("e:{}", int32_t(v))); }
    template <class T> void Value(std::vector<T>& v, const std::string& p) {
        out_ += fmt::format("{}.count={}\n", p, v.size());
        for (size_t i = 0; i < v.size(); ++i) Value(v[i], fmt::format("{}[{}]", p, i));
    }
    template <class R> requires Quill::Whiskerdom::Config::detail::RecordType<R> void Value(R& r, const std::string& p) { Record(r, p); }

    std::string out_;
};

}  // namespace TestSupport
