/*
 * Turns path-map JSON into records and back. Parse walks the document from the root down and stops
 * with an exception at the first value of the wrong shape, so a caller gets either a complete map
 * or none. On the way down it builds a text of its position, which the helpers put into the error.
 * It checks form alone: whether a node index exists in a graph is not tested here.
 */
#include "navigation/AllPathData.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw PathMapError(fmt::format("{}: {}: {}", file, where, what));
}

// The reference returned points into obj, so it is good only as long as the parsed document lives.
const json& Member(const json& obj, const char* key, const std::string& file, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(file, where, fmt::format("missing field '{}'", key));
    return *it;
}

int32_t Int(const json& j, const std::string& file, const std::string& where) {
    if (!j.is_number_integer()) Fail(file, where, "expected a whole number");
    // Read 64 bits wide first so that the range test sees the real value: 3000000000 is reported
    // as out of range instead of being cut to a wrong index. A number stored as floating point was
    // refused above.
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        Fail(file, where, "number out of range");
    return static_cast<int32_t>(v);
}

}  // namespace

AllPathData AllPathData::Parse(const std::string& text, const std::string& file) {
    std::string error;
    auto parsed = Engine::ParseJson(text, error);
    if (!parsed) Fail(file, "text", "not valid JSON: " + error);
    const json& root = *parsed;
    if (!root.is_object()) Fail(file, "text", "expected an object with the key \"AllListData\"");
    const json& all = Member(root, "AllListData", file, "text");
    if (!all.is_array()) Fail(file, "AllListData", "expected a list");
    AllPathData out;
    out.AllListData.reserve(all.size());
    for (size_t k = 0; k < all.size(); ++k) {
        const std::string where = fmt::format("AllListData[{}]", k);
        const json& rec = all[k];
        if (!rec.is_object()) Fail(file, where, "expected an object");
        PathDataList list;
        // FromIndex is not read: the record at position k belongs to node k.
        list.FromIndex = static_cast<int32_t>(k);
        const json& paths = Member(rec, "ListPathData", file, where);
        if (!paths.is_array()) Fail(file, where + ".ListPathData", "expected a list");
        for (size_t p = 0; p < paths.size(); ++p) {
            // For the first path of the third record this is AllListData[2].ListPathData[0].
            const std::string pw = fmt::format("{}.ListPathData[{}]", where, p);
            const json& pd = paths[p];
            if (!pd.is_object()) Fail(file, pw, "expected an object");
            PathData data;
            data.ToIndex = Int(Member(pd, "ToIndex", file, pw), file, pw + ".ToIndex");
            const json& idx = Member(pd, "ListNodeIndex", file, pw);
            if (!idx.is_array()) Fail(file, pw + ".ListNodeIndex", "expected a list");
            data.ListNodeIndex.reserve(idx.size());
            for (size_t i = 0; i < idx.size(); ++i)
                data.ListNodeIndex.push_back(Int(idx[i], file, fmt::format("{}.ListNodeIndex[{}]", pw, i)));
            list.ListPathData.push_back(std::move(data));
        }
        out.AllListData.push_back(std::move(list));
    }
    return out;
}

// FromIndex is written as held, and Parse sets it to the record's position, so reading and writing
// a file renumbers it; fields Parse does not know are dropped.
std::string AllPathData::ToText() const {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const PathDataList& list : AllListData) {
        nlohmann::ordered_json paths = nlohmann::ordered_json::array();
        for (const PathData& p : list.ListPathData) {
            nlohmann::ordered_json pd;
            pd["ToIndex"] = p.ToIndex;
            pd["ListNodeIndex"] = p.ListNodeIndex;
            paths.push_back(std::move(pd));
        }
        nlohmann::ordered_json rec;
        rec["FromIndex"] = list.FromIndex;
        rec["ListPathData"] = std::move(paths);
        all.push_back(std::move(rec));
    }
    nlohmann::ordered_json root;
    root["AllListData"] = std::move(all);
    return root.dump(1) + "\n";
}
