/*
 * Reads skeleton files from JSON into SkeletonData, refusing broken input with a ContentError that
 * names the file and the place in it. Parse goes through bones, slots, skins and animations in
 * that order, because each section turns names into indices of the ones before it. The runtime can
 * then index bones and slots directly without looking up names. SkeletonLibrary keeps the parsed
 * result per world and path, so objects using one skeleton share the same read-only data. Curve
 * easing and the name lookups used while playing are here too.
 */
#include "engine/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/JsonText.h"
#include "engine/Sprite.h"

namespace Engine {

using nlohmann::json;

// Maps progress between two keys to eased progress. The ends are exact for every kind, so a
// stepped curve holds 0 until t reaches 1.
float Curve::Apply(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (kind) {
        case Kind::Linear: return t;
        case Kind::Stepped: return 0;
        case Kind::Bezier: break;
    }
    // x(u) is monotone because the control x values are kept in [0, 1].
    auto bez = [](float p1, float p2, float u) {
        // A cubic with its ends fixed at 0 and 1, so just the two inner control values are passed.
        float v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    // Finds the u whose x equals t by halving the interval 24 times, then reads y there. With
    // controls [0.5, 0, 0.5, 0] and t = 0.5, u comes out near 0.5 and the result near 0.125.
    // Bisection needs x to rise steadily, or it could settle on the wrong u.
    float lo = 0, hi = 1, u = t;
    for (int i = 0; i < 24; ++i) {
        u = (lo + hi) / 2;
        if (bez(cx1, cx2, u) < t) lo = u;
        else hi = u;
    }
    return bez(cy1, cy2, (lo + hi) / 2);
}

// Parse also calls this while the list is still growing, where -1 means not defined so far. Names
// are unique after parsing, so the first match is the sole one.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into this object's animations, so whoever keeps it must keep the data alive.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

const AttachmentData* SkeletonData::FindAttachment(std::string_view skin, int slot, std::string_view name) const {
    // A skin need list just what differs from "default". The fallback applies when the skin, the
    // slot or the attachment name is missing, so a skin that replaces one slot still shows the
    // default attachments on the others.
    for (std::string_view s : {skin, std::string_view("default")}) {
        auto sk = skins.find(s);
        if (sk == skins.end()) continue;
        auto sl = sk->second.find(slot);
        if (sl == sk->second.end()) continue;
        auto at = sl->second.find(name);
        if (at != sl->second.end()) return &at->second;
    }
    return nullptr;
}

namespace {

// Typed access to JSON values for Parse. Callers pass where, the path of the value being read,
// such as bones[2], so that an error points at its place in the document.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // Never returns, so code after a failed check may rely on the check having passed.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ContentError("Skeleton '" + file_ + "': " + (where.empty() ? "" : where + ": ") + what);
    }

    // A missing key and an explicit null both give the default; a value of another type is an
    // error and is not converted.
    float Number(const json& obj, const char* key, float def, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return def;
        if (!it->is_number()) Fail(where, std::string("'") + key + "' must be a number");
        // Checked as a double: turning one past a float's range into a float is undefined.
        const double v = it->get<double>();
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused too. A value of 1e39 fails here because a float ends near 3.4e38.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) Fail(where, std::string("'") + key + "' must be a finite number within a float's range");
        return static_cast<float>(v);
    }

    // Required means the key is present and not null; an empty string still passes. An optional
    // key that is absent reads as empty, which callers take as none.
    std::string String(const json& obj, const char* key, const std::string& where, bool required) const {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) Fail(where, std::string("'") + key + "' is missing");
            return {};
        }
        if (!it->is_string()) Fail(where, std::string("'") + key + "' must be a string");
        return it->get<std::string>();
    }

    Color ColorOf(const json& obj, const char* key, const std::string& where) const {
        std::string text = String(obj, key, where, false);
        // White leaves a sprite unchanged when colours are multiplied, so it serves as the
        // default.
        if (text.empty()) return Color::White();
        Color c;
        if (!Color::FromHex(text.c_str(), c)) Fail(where, std::string("'") + key + "' must be #rrggbb or #rrggbbaa, got '" + text + "'");
        return c;
    }

    Curve CurveOf(const json& key, const std::string& where) const {
        Curve c;
        auto it = key.find("curve");
        // Without a curve the key gets a default-constructed Curve.
        if (it == key.end() || it->is_null()) return c;
        if (it->is_string()) {
            std::string s = it->get<std::string>();
            if (s == "linear") c.kind = Curve::Kind::Linear;
            else if (s == "stepped") c.kind = Curve::Kind::Stepped;
            else Fail(where, "curve must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2], got \"" + s + "\"");
            return c;
        }
        // The size is tested before the elements are read. The range check comes before the
        // narrowing to float below, for the same reason as in Number.
        if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max(); }))
            Fail(where, "curve must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
        c.kind = Curve::Kind::Bezier;
        // The x controls are clamped because Apply's search needs a curve that never runs
        // backwards in x. The y controls are left as given, so easing may go below 0 or above 1 on
        // the way.
        c.cx1 = std::clamp((*it)[0].get<float>(), 0.0f, 1.0f);
        c.cy1 = (*it)[1].get<float>();
        c.cx2 = std::clamp((*it)[2].get<float>(), 0.0f, 1.0f);
        c.cy2 = (*it)[3].get<float>();
        return c;
    }

    // Keys must be objects with a non-negative time, in increasing order.
    const json& Keys(const json& obj, const char* key, const std::string& where) const {
        // Static because a reference is returned: a missing list can be iterated like an empty
        // one, and callers need no test of their own.
        static const json empty = json::array();
        auto it = obj.find(key);
        if (it == obj.end()) return empty;
        if (!it->is_array()) Fail(where, std::string("'") + key + "' must be a list of keys");
        // Starts below zero so that a first key at time 0 passes.
        float last = -1;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& k = (*it)[i];
            std::string w = where + "." + key + "[" + std::to_string(i) + "]";
            if (!k.is_object()) Fail(w, "a key must be an object");
            float t = Number(k, "time", 0, w);
            if (t < 0) Fail(w, "time must not be negative");
            // Equal times are allowed, which gives a sudden jump: sampling takes the later of the
            // two keys from that time on.
            if (t < last) Fail(w, "keys must be in time order");
            last = t;
        }
        return *it;
    }

private:
    // A reference, so the file name must outlive the Reader. Parse keeps its Reader as a local,
    // which meets this.
    const std::string& file_;
};

}  // namespace

// Builds the whole skeleton or throws; a caller never receives a partly filled one. The result is
// returned as const because many instances share it.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& file) {
    Reader r(file);
    std::string error;
    auto parsed = ParseJson(text, error);
    if (!parsed) r.Fail("", "not valid JSON (" + error + ")");
    const json& root = *parsed;
    if (!root.is_object()) r.Fail("", "the document must be an object");
    auto data = std::make_shared<SkeletonData>();
    data->file = file;

    // A missing section becomes a null value here, so it fails the list check below with the same
    // message as an empty list.
    const json& bones = root.contains("bones") ? root["bones"] : json();
    if (!bones.is_array() || bones.empty()) r.Fail("bones", "there must be a list of at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string w = "bones[" + std::to_string(i) + "]";
        const json& b = bones[i];
        if (!b.is_object()) r.Fail(w, "a bone must be an object");
        BoneData bd;
        bd.name = r.String(b, "name", w, true);
        // Everything else refers to bones by name, so a second bone of that name could never be
        // reached.
        if (data->FindBone(bd.name) >= 0) r.Fail(w, "bone '" + bd.name + "' is defined twice");
        std::string parent = r.String(b, "parent", w, false);
        if (!parent.empty()) {
            // Searches just the bones read so far, and the current one is not added yet. That
            // rules out cycles and a bone being its own parent, and it lets world transforms be
            // worked out in a single pass.
            bd.parent = data->FindBone(parent);
            if (bd.parent < 0) r.Fail(w, "parent '" + parent + "' is not defined before bone '" + bd.name + "'");
        }
        bd.x = r.Number(b, "x", 0, w);
        bd.y = r.Number(b, "y", 0, w);
        bd.rotation = r.Number(b, "rotation", 0, w);
        // Scale defaults to 1 and the other values to 0, so a bone that gives only its name sits
        // unchanged on its parent.
        bd.scaleX = r.Number(b, "scaleX", 1, w);
        bd.scaleY = r.Number(b, "scaleY", 1, w);
        data->bones.push_back(std::move(bd));
    }

    if (root.contains("slots")) {
        const json& slots = root["slots"];
        if (!slots.is_array()) r.Fail("slots", "must be a list");
        for (size_t i = 0; i < slots.size(); ++i) {
            std::string w = "slots[" + std::to_string(i) + "]";
            const json& s = slots[i];
            if (!s.is_object()) r.Fail(w, "a slot must be an object");
            SlotData sd;
            sd.name = r.String(s, "name", w, true);
            if (data->FindSlot(sd.name) >= 0) r.Fail(w, "slot '" + sd.name + "' is defined twice");
            std::string bone = r.String(s, "bone", w, true);
            sd.bone = data->FindBone(bone);
            if (sd.bone < 0) r.Fail(w, "bone '" + bone + "' does not exist");
            // Kept as a name for now. Whether it exists can be checked only after the skins have
            // been read.
            sd.attachment = r.String(s, "attachment", w, false);
            sd.color = r.ColorOf(s, "color", w);
            data->slots.push_back(std::move(sd));
        }
    }

    if (root.contains("skins")) {
        const json& skins = root["skins"];
        if (!skins.is_object()) r.Fail("skins", "must be an object of skins");
        for (auto& [skinName, skin] : skins.items()) {
            std::string w = "skins." + skinName;
            if (!skin.is_object()) r.Fail(w, "a skin must be an object of slots");
            // Creates the skin even when it lists no slots.
            auto& outSkin = data->skins[skinName];
            for (auto& [slotName, atts] : skin.items()) {
                // Stored under the slot's index, which is what FindAttachment searches by.
                int slot = data->FindSlot(slotName);
                if (slot < 0) r.Fail(w, "slot '" + slotName + "' does not exist");
                if (!atts.is_object()) r.Fail(w + "." + slotName, "must be an object of attachments");
                for (auto& [attName, att] : atts.items()) {
                    std::string wa = w + "." + slotName + "." + attName;
                    if (!att.is_object()) r.Fail(wa, "an attachment must be an object");
                    AttachmentData ad;
                    ad.sprite = r.String(att, "sprite", wa, true);
                    // Checked while loading, so a bad path is reported with the attachment it
                    // belongs to and not when the sprite is first drawn.
                    if (!Resources::IsSafePath(ad.sprite)) r.Fail(wa, "sprite path '" + ad.sprite + "' is not a content path");
                    ad.x = r.Number(att, "x", 0, wa);
                    ad.y = r.Number(att, "y", 0, wa);
                    ad.rotation = r.Number(att, "rotation", 0, wa);
                    ad.scaleX = r.Number(att, "scaleX", 1, wa);
                    ad.scaleY = r.Number(att, "scaleY", 1, wa);
                    outSkin[slot][attName] = std::move(ad);
                }
            }
        }
    }
    // Each attachment shown in the setup pose must exist in at least one skin, not necessarily in
    // "default". This catches misspelled names, though a slot may still show nothing under a skin
    // that lacks its attachment.
    for (size_t i = 0; i < data->slots.size(); ++i) {
        const SlotData& s = data->slots[i];
        if (s.attachment.empty()) continue;
        bool found = false;
        for (auto& [name, skin] : data->skins) {
            auto it = skin.find(static_cast<int>(i));
            if (it != skin.end() && it->second.count(s.attachment)) found = true;
        }
        if (!found) r.Fail("slots[" + std::to_string(i) + "]", "attachment '" + s.attachment + "' is in no skin");
    }

    if (root.contains("animations")) {
        const json& anims = root["animations"];
        if (!anims.is_object()) r.Fail("animations", "must be an object of animations");
        for (auto& [animName, a] : anims.items()) {
            std::string w = "animations." + animName;
            if (!a.is_object()) r.Fail(w, "an animation must be an object");
            AnimationData ad;
            ad.name = animName;
            // Collects the latest key time over all timelines and events, as the default duration.
            float last = 0;
            if (a.contains("bones")) {
                if (!a["bones"].is_object()) r.Fail(w + ".bones", "must be an object of bones");
                for (auto& [boneName, tl] : a["bones"].items()) {
                    std::string wb = w + ".bones." + boneName;
                    BoneTimeline bt;
                    bt.bone = data->FindBone(boneName);
                    if (bt.bone < 0) r.Fail(wb, "bone does not exist");
                    if (!tl.is_object()) r.Fail(wb, "must be an object of timelines");
                    // Refuses unknown names, so a misspelling such as "rotation" is reported and
                    // not silently ignored.
                    for (auto& [kind, _] : tl.items())
                        if (kind != "rotate" && kind != "translate" && kind != "scale") r.Fail(wb, "unknown timeline '" + kind + "'");
                    for (const json& k : r.Keys(tl, "rotate", wb)) {
                        // Keys has already checked the order and sign of the times, so here they
                        // are just read again. A missing value means 0, no change from the setup
                        // angle.
                        bt.rotate.push_back({r.Number(k, "time", 0, wb), r.Number(k, "value", 0, wb), r.CurveOf(k, wb + ".rotate")});
                        last = std::max(last, bt.rotate.back().time);
                    }
                    for (const char* kind : {"translate", "scale"}) {
                        // Translation is added to the setup pose and scale multiplies it, so the
                        // neutral defaults are 0 and 1. A scale key with only x = 2 stretches x
                        // and leaves y alone.
                        float def = std::string(kind) == "scale" ? 1.0f : 0.0f;
                        auto& out = std::string(kind) == "scale" ? bt.scale : bt.translate;
                        for (const json& k : r.Keys(tl, kind, wb)) {
                            out.push_back({r.Number(k, "time", 0, wb), r.Number(k, "x", def, wb), r.Number(k, "y", def, wb),
                                           r.CurveOf(k, wb + "." + kind)});
                            last = std::max(last, out.back().time);
                        }
                    }
                    ad.bones.push_back(std::move(bt));
                }
            }
            if (a.contains("slots")) {
                if (!a["slots"].is_object()) r.Fail(w + ".slots", "must be an object of slots");
                for (auto& [slotName, tl] : a["slots"].items()) {
                    std::string ws = w + ".slots." + slotName;
                    SlotTimeline st;
                    st.slot = data->FindSlot(slotName);
                    if (st.slot < 0) r.Fail(ws, "slot does not exist");
                    if (!tl.is_object()) r.Fail(ws, "must be an object of timelines");
                    for (const json& k : r.Keys(tl, "attachment", ws)) {
                        AttachmentKey ak{r.Number(k, "time", 0, ws), std::nullopt};
                        std::string name = r.String(k, "name", ws + ".attachment", false);
                        // An absent, null or empty name leaves the optional unset, which hides the
                        // slot from this key on.
                        if (!name.empty()) ak.name = name;
                        st.attachment.push_back(std::move(ak));
                        last = std::max(last, st.attachment.back().time);
                    }
                    for (const json& k : r.Keys(tl, "color", ws)) {
                        // A key without a colour counts as white.
                        st.color.push_back({r.Number(k, "time", 0, ws), r.ColorOf(k, "color", ws + ".color"), r.CurveOf(k, ws + ".color")});
                        last = std::max(last, st.color.back().time);
                    }
                    ad.slots.push_back(std::move(st));
                }
            }
            // Events sit directly under the animation, not under a bone or slot. Those due within
            // one loop are fired in list order, so the time order enforced by Keys carries over to
            // the callbacks.
            for (const json& k : r.Keys(a, "events", w)) {
                EventKey ek;
                ek.time = r.Number(k, "time", 0, w + ".events");
                ek.name = r.String(k, "name", w + ".events", true);
                ek.intValue = static_cast<int32_t>(r.Number(k, "int", 0, w + ".events"));
                ek.floatValue = r.Number(k, "float", 0, w + ".events");
                ek.stringValue = r.String(k, "string", w + ".events", false);
                last = std::max(last, ek.time);
                ad.events.push_back(std::move(ek));
            }
            // With a last rotation key at 0.8 and an event at 1.2, the duration becomes 1.2. A
            // file may give a shorter one; keys past it are then not reached in forward play, and
            // events past it do not fire.
            ad.duration = r.Number(a, "duration", last, w);
            // Zero is allowed: playback treats it as a fixed pose at time 0.
            if (ad.duration < 0) r.Fail(w, "duration must not be negative");
            data->animations.push_back(std::move(ad));
        }
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Get(World& world, std::string_view path) {
    // Keyed by the path as the caller wrote it, so two spellings of one file are parsed and stored
    // separately.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto file = world.GetResources().Locate(path, {".json"});
    if (!file) throw ContentError("Skeleton '" + std::string(path) + "': no file " + world.GetResources().Root() + "/" + std::string(path) + ".json");
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    auto data = SkeletonData::Parse(ss.str(), *file);
    // Reached only when parsing succeeded. A broken file leaves no entry, so the next request
    // reads it again.
    cache_.emplace(std::string(path), data);
    return data;
}

// Created on first use and then owned by the world, so worlds do not share cached skeletons.
SkeletonLibrary& SkeletonLibrary::Of(World& world) {
    if (auto* s = world.GetSystem<SkeletonLibrary>()) return *s;
    return world.AddSystem(std::make_unique<SkeletonLibrary>());
}

}  // namespace Engine
