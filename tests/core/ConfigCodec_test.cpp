/*
 * Takes configuration records through their three forms, JSON text, typed structs and the .NET
 * binary format (NRBF), and checks that nothing is lost or silently accepted on the way. Some
 * tests let the codec write the bytes it reads back; others assemble a stream record by record
 * with NrbfWriter to present layouts such as bare enum integers, shared references or absent
 * member types. NrbfDocument gives the lower view of objects and references, used to inspect or
 * patch a stream. Bad content is expected as a ConfigError, whereas a stream with a different root
 * class gives a null record.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "core/ConfigCodec.h"
#include "core/CosmeticConfigData.h"
#include "core/MerchandiseConfigData.h"
#include "core/StageConfigData.h"
#include "core/WorldMapConfig.h"

using namespace Quill::Whiskerdom::Config;
using Quill::Whiskerdom::Utils::MerchandiseType;
using Quill::Whiskerdom::Utils::ProductType;

namespace {

// A complete, valid stage that the fault cases below damage in one place at a time. The loader
// refuses missing and unknown fields, so a field added to or removed from StageConfigData has to
// change here as well.
const char* kStageJson = R"({
  "id": 3, "name": "Harbour Stall",
  "products": [
    { "product": 1, "productName": "HP Potion", "unlockCost": 0, "startCost": 2.5, "startProductionTime": 0.6,
      "startUpgradeCost": 5, "starUnlockSlot": [1, 3] },
    { "product": 5, "productName": "Glove", "unlockCost": 120, "startCost": 9, "startProductionTime": 1.75,
      "startUpgradeCost": 30, "starUnlockSlot": [] }
  ],
  "upgrades": [ { "id": 1, "name": "More customers", "description": "+1 customer", "upgradeType": 0,
                  "productTarget": 0, "upgradeValue": 1, "upgradeCost": 5 } ],
  "maxProductLevel": 50, "completeLevel": 100,
  "orderCountRate": [70, 100], "orderTypeCountRate1": [100], "orderTypeCountRate2": [60, 100],
  "orderTypeCountRate3": [50, 80, 100], "orderTypeCountRate4": [40, 70, 90, 100],
  "expandReward": { "type": 5, "value": 30, "data": "" }
})";

}  // namespace

TEST(ConfigCodec, JsonBinaryJsonRoundTripKeepsEveryField) {
    nlohmann::json authored = nlohmann::json::parse(kStageJson);
    auto stage = RecordFromJson<StageConfigData>(authored, "stage.json");
    std::vector<uint8_t> bytes = RecordToNrbf(stage);
    auto back = RecordFromNrbf<StageConfigData>(bytes, "stage.bytes");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->products[1].product, ProductType::Glove);
    EXPECT_EQ(back->products[0].startProductionTime, 0.6f);
    EXPECT_EQ(back->expandReward.value, 30);
    // Float fields come back as the decimals they were written as, not as 0.6000000238.
    EXPECT_EQ(nlohmann::json(RecordToJson(*back)), authored);
    // DecodeConfig is given no record type and has to work from the bytes themselves. Converting
    // to nlohmann::json, which sorts object keys, makes the comparison independent of field order.
    EXPECT_EQ(nlohmann::json(DecodeConfig(bytes, "stage.bytes")), authored);
    EXPECT_EQ(RecordFromNrbf<MerchandiseConfigDataList>(bytes, "stage.bytes"), nullptr) << "another root class gives none";
}

// A list as .NET leaves it: _items of capacity 8 holding 3 valid entries, enum
// fields as plain Int32 on one record and a member the record does not list.
TEST(ConfigCodec, BinaryListsHonourSizeAndSkipUnknownMembers) {
    using B = NrbfBinaryType;
    using P = NrbfPrimitive;
    // Ids used in this stream: 1 is the root, 2 the library, 3 the List object, 4 its item array,
    // and 10 upwards the entries with their enums and strings. A class record is followed by its
    // member values in the order it declared them, so the order of the writes below matters.
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "Assembly-CSharp");
    w.ClassWithMembersAndTypes(1, MerchandiseConfigDataList::kClassName,
                               {{"dataList", {B::SystemClass, P::None, "System.Collections.Generic.List`1"}, 0},
                                {"obsolete", {B::Primitive, P::Double, {}}, 0}},
                               2);
    // The value of dataList, pointing ahead to object 3, which comes later in the stream. The 4.5
    // after it belongs to "obsolete", which the reader has to consume although the record has no
    // such field.
    w.Reference(3);
    w.Double(4.5);
    w.ClassWithMembersAndTypes(3, "List", {{"_items", {B::ObjectArray, P::None, {}}, 0}, {"_size", {B::Primitive, P::Int32, {}}, 0},
                                           {"_version", {B::Primitive, P::Int32, {}}, 0}}, -1);
    // These three values are _items, _size and _version: the array is object 4, and only 3 of its
    // places count.
    w.Reference(4);
    w.Int32(3);
    w.Int32(99);
    // The 8 places are filled by the five entries of the loop and the run of three nulls after it.
    w.ArraySingleObject(4, 8);
    std::vector<NrbfWriter::Member> members = {
        {"id", {B::Primitive, P::Int32, {}}, 0},       {"type", {B::Object, P::None, {}}, 0},
        {"description", {B::String, P::None, {}}, 0}, {"baseValue", {B::Primitive, P::Single, {}}, 0},
        {"upgradeValue", {B::Primitive, P::Single, {}}, 0}, {"costType", {B::Primitive, P::Int32, {}}, 0},
        {"costValue", {B::Primitive, P::Int32, {}}, 0}, {"extra", {B::String, P::None, {}}, 0}};
    // The first entry must get id 10 and its enum id 11, because the later ClassWithId records
    // name those two objects as the source of their layout. The first pass uses 10, 11 and 12; the
    // second, without an enum object, uses 13 and 14.
    int32_t nextId = 10;
    for (int k = 0; k < 5; ++k) {  // five written, only three counted
        int32_t id = nextId++;
        if (k == 0) w.ClassWithMembersAndTypes(id, MerchandiseConfigData::kClassName, members, 2);
        else w.ClassWithId(id, 10);
        w.Int32(k + 1);
        // The member is declared as Object, so its value may be a typed primitive, as here, or an
        // enum object, as in the other entries. The checks below expect both to give the same kind
        // of field.
        if (k == 1) w.PrimitiveTyped(P::Int32, 7);  // enum written as a bare integer
        else {
            int32_t eid = nextId++;
            if (k == 0) w.ClassWithMembersAndTypes(eid, "Quill.Whiskerdom.Utils.MerchandiseType", {{"value__", {B::Primitive, P::Int32, {}}, 0}}, 2);
            else w.ClassWithId(eid, 11);
            w.Int32(k == 0 ? 4 : 2);
        }
        w.String(nextId++, "Tips x{0}");
        w.Single(1.0f);
        w.Single(0.25f);
        w.Int32(1);
        // Differs per entry, so the 200 expected for the third entry shows that the reader kept
        // its place through the earlier ones.
        w.Int32(100 * k);
        // The value of "extra", which the record does not list. It must still be read past, or the
        // next entry would start at the wrong byte.
        w.Null();
    }
    w.NullMultiple(3);
    w.End();

    auto list = RecordFromNrbf<MerchandiseConfigDataList>(w.Bytes(), "m.bytes");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->dataList.size(), 3u);
    EXPECT_EQ(list->dataList[0].type, MerchandiseType::IncreaseTip);
    EXPECT_EQ(list->dataList[1].type, MerchandiseType::IncreaseCustomerSpeed);
    EXPECT_EQ(list->dataList[2].type, MerchandiseType::IncreaseGoldBuffRate);
    EXPECT_EQ(list->dataList[2].costValue, 200);
    EXPECT_EQ(list->dataList[2].upgradeValue, 0.25f);
}

TEST(ConfigCodec, OurListsCarrySpareCapacityLikeDotNet) {
    // The growth of a .NET List: no storage when empty, then 4 places, doubling as needed.
    EXPECT_EQ(detail::NrbfOut::Capacity(0), 0);
    EXPECT_EQ(detail::NrbfOut::Capacity(3), 4);
    EXPECT_EQ(detail::NrbfOut::Capacity(5), 8);
    StageConfigData s;
    s.orderCountRate = {10, 40, 100};
    NrbfDocument doc = NrbfDocument::Parse(RecordToNrbf(s));
    // Member() gives the stored value, here a reference, and Resolve() follows it to the object.
    // The same two steps then lead from the list to its array, where three rates occupy four
    // places; reading the record back must drop the spare one.
    const NrbfObject* list = doc.Resolve(*doc.Member(*doc.Root(), "orderCountRate"));
    EXPECT_EQ(doc.Resolve(*doc.Member(*list, "_items"))->values.size(), 4u);
    EXPECT_EQ(RecordFromNrbf<StageConfigData>(RecordToNrbf(s), "s")->orderCountRate, s.orderCountRate);
}

TEST(ConfigCodec, FaultsNameFileAndField) {
    // Makes one change to the valid stage. Normally the first argument is a JSON pointer such as
    // "/products/1/unlockCost", and assigning through it also creates a new last key, which is how
    // the unknown field gets in. A discarded value means removal instead, and then the argument is
    // a plain top-level key without a slash.
    auto stageWith = [](const char* pointer, nlohmann::json value) {
        nlohmann::json j = nlohmann::json::parse(kStageJson);
        if (value.is_discarded()) j.erase(pointer);
        else j[nlohmann::json::json_pointer(pointer)] = value;
        return j;
    };
    // Each message is searched for within the error text, so it may leave out the file name or the
    // ending. The numeric cases each break one limit: 2.5 is not whole, 5000000000 is above the
    // Int32 maximum of 2147483647, and 1e300 is far above the largest float.
    struct Case {
        nlohmann::json j;
        const char* message;
    } cases[] = {
        {stageWith("/products/1/unlockCost", "cheap"), "s.json: products[1].unlockCost: expected a finite number, found a string"},
        {stageWith("/maxProductLevel", 2.5), "s.json: maxProductLevel: expected a 32-bit integer, found the number 2.5"},
        {stageWith("/maxProductLevel", 5000000000LL), "maxProductLevel: expected a 32-bit integer"},
        {stageWith("/products/0/startProductionTime", 1e300), "expected a number within the range of a float"},
        {stageWith("/expandReward/tyype", 1), "s.json: expandReward.tyype: unknown field of Quill.Whiskerdom.Config.RewardData"},
        {stageWith("completeLevel", nlohmann::json(nlohmann::json::value_t::discarded)), "s.json: completeLevel: missing field"},
        {nlohmann::json::array(), "s.json: root: expected an object (Quill.Whiskerdom.Config.StageConfigData), found a list"},
    };
    for (const auto& c : cases) {
        try {
            RecordFromJson<StageConfigData>(c.j, "s.json");
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << c.message;
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    // Binary: a list whose _size exceeds its items.
    StageConfigData s;
    // Four entries fill an array of four with no spare places, so the 9 patched in as the size
    // below claims more than is there.
    s.orderCountRate = {1, 2, 3, 4};
    std::vector<uint8_t> bytes = RecordToNrbf(s);
    NrbfDocument doc = NrbfDocument::Parse(bytes);
    const NrbfObject* list = doc.Resolve(*doc.Member(*doc.Root(), "orderCountRate"));
    size_t sizeAt = list->offset;  // the list record; its _size follows the _items reference
    for (size_t k = sizeAt; k + 4 <= bytes.size(); ++k)
        if (bytes[k] == 4 && bytes[k + 1] == 0 && bytes[k + 4] == 4) { bytes[k] = 9; break; }
    try {
        RecordFromNrbf<StageConfigData>(bytes, "s.bytes");
        ADD_FAILURE() << "oversized _size accepted";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("s.bytes: orderCountRate._size"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("expected a size from 0 to the 4 items, found 9"), std::string::npos) << e.what();
    }
}

// Every element of a large list points at the same shared list: followed
// naively that is millions of values from a few kilobytes.
TEST(ConfigCodec, SharedReferencesCannotExplode) {
    using B = NrbfBinaryType;
    using P = NrbfPrimitive;
    // The root list has 4000 places for one shared map, whose list has 4000 places for one shared
    // node: followed in full, 4000 × 4000 = 16 million nodes.
    const int32_t n = 4000;
    NrbfWriter w;
    w.Header(1);
    w.ClassWithMembersAndTypes(1, WorldMapConfigDataList::kClassName, {{"dataList", {B::Object, P::None, {}}, 0}}, -1);
    w.Reference(2);
    w.ArraySingleObject(2, n);
    w.ClassWithMembersAndTypes(3, WorldMapConfig::kClassName,
                               {{"mapId", {B::Primitive, P::Int32, {}}, 0}, {"stages", {B::Object, P::None, {}}, 0}}, -1);
    // Object 3 stands inline as the first element, with mapId 1 and its stages in object 4. The
    // other 3999 elements are references back to it, and the node array below is built the same
    // way around object 5.
    w.Int32(1);
    w.Reference(4);
    for (int32_t k = 1; k < n; ++k) w.Reference(3);
    w.ArraySingleObject(4, n);
    w.ClassWithMembersAndTypes(5, StageNodeData::kClassName,
                               {{"id", {B::Primitive, P::Int32, {}}, 0}, {"positionX", {B::Primitive, P::Single, {}}, 0},
                                {"positionY", {B::Primitive, P::Single, {}}, 0}}, -1);
    w.Int32(1);
    w.Single(0);
    w.Single(0);
    for (int32_t k = 1; k < n; ++k) w.Reference(5);
    w.End();
    try {
        RecordFromNrbf<WorldMapConfigDataList>(w.Bytes(), "x.bytes");
        ADD_FAILURE() << "expanded";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("values once references are followed"), std::string::npos) << e.what();
    }
}

// What `config decode` prints, the JSON loader takes back bit for bit: the
// float limits (float.MaxValue prints as 3.4028235e+38, above the exact
// value), -0, subnormals, and a spread of arbitrary bit patterns.
TEST(ConfigCodec, DecodedNumbersReadBackExactly) {
    // Two literals are picked for rounding: 16777217 is 2^24 + 1 and becomes 16777216 as a float,
    // and 9007199254740993 is 2^53 + 1 and becomes 9007199254740992 as a double.
    std::vector<float> floats = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(), -0.0f, 0.0f, 0.1f, 1.0f / 3, 16777217.0f, -1234.5678f};
    std::vector<double> doubles = {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), std::numeric_limits<double>::denorm_min(),
                                   -0.0, 0.1, 9007199254740993.0, -123456789.125, 1e300};
    // The fixed seed gives the same values in every run, so a failure can be repeated.
    std::mt19937_64 rng(17);
    while (floats.size() < 20000) {
        float f = std::bit_cast<float>(uint32_t(rng()));
        // Infinities and NaNs are left out because JSON has no way to write them.
        if (std::isfinite(f)) floats.push_back(f);
    }
    while (doubles.size() < 20000) {
        double d = std::bit_cast<double>(rng());
        if (std::isfinite(d)) doubles.push_back(d);
    }
    StageConfigData s;
    // One index serves both lists, which works because each has been filled to 20000 values.
    for (size_t i = 0; i < floats.size(); ++i) {
        StageProductConfigData p;
        p.startProductionTime = floats[i];
        p.unlockCost = doubles[i];
        s.products.push_back(p);
    }
    // Goes through printed text, not just JSON values in memory, so the printing and parsing of
    // digits are under test as well.
    std::string text = DecodeConfig(RecordToNrbf(s), "s.bytes").dump(2);
    auto back = RecordFromJson<StageConfigData>(nlohmann::json::parse(text), "s.json");
    ASSERT_EQ(back.products.size(), floats.size());
    for (size_t i = 0; i < floats.size(); ++i) {
        // Compares bit patterns because == treats -0 and 0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back.products[i].startProductionTime), std::bit_cast<uint32_t>(floats[i])) << floats[i];
        EXPECT_EQ(std::bit_cast<uint64_t>(back.products[i].unlockCost), std::bit_cast<uint64_t>(doubles[i])) << doubles[i];
    }
    // Short forms stay short, and -0 keeps its sign in the text.
    EXPECT_NE(text.find("\"startProductionTime\": 0.1,"), std::string::npos);
    // The comma is part of the searched text, so a number with further digits after the expected
    // ones does not match.
    EXPECT_NE(text.find("\"startProductionTime\": -0.0,"), std::string::npos);
    EXPECT_NE(text.find("\"startProductionTime\": 3.4028235e+38,"), std::string::npos);
    // Beyond the last float, by half a unit or more, is still refused.
    nlohmann::json j = nlohmann::json::parse(kStageJson);
    // Exactly halfway between the largest float, 0x1.fffffep+127, and 2^128. The printed
    // 3.4028235e+38 is also above the largest float but by less than half a unit, so it must still
    // load.
    j["products"][0]["startProductionTime"] = 0x1.ffffffp+127;
    EXPECT_THROW(RecordFromJson<StageConfigData>(j, "s.json"), ConfigError);
}

// .NET's TypesWhenNeeded: a class record without member types, its primitive
// members as bare bytes. Only the record's own definition can read them.
TEST(ConfigCodec, ReadsClassRecordsWrittenWithoutMemberTypes) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "Assembly-CSharp");
    // The record is put together by hand: the record type, object id 1, the class name, the member
    // count 3, the three names, and library id 2. The values follow at once, with nothing in the
    // stream to say that they are an Int32 and two Singles.
    w.U8(uint8_t(NrbfRecord::ClassWithMembers));
    w.Int32(1);
    w.LengthPrefixedString(StageNodeData::kClassName);
    w.Int32(3);
    for (const char* m : {"id", "positionX", "positionY"}) w.LengthPrefixedString(m);
    w.Int32(2);
    w.Int32(200);
    w.Single(-0.0f);
    w.Single(std::numeric_limits<float>::max());
    w.End();
    auto node = RecordFromNrbf<StageNodeData>(w.Bytes(), "n.bytes");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->id, 200);
    // A comparison with == could not tell -0 from 0.
    EXPECT_TRUE(std::signbit(node->positionX));
    EXPECT_EQ(node->positionY, std::numeric_limits<float>::max());
    // Without the definition the bare bytes cannot be read; the fault names the member.
    try {
        NrbfDocument::Parse(w.Bytes());
        ADD_FAILURE() << "read untyped members blind";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("member 'id' of Quill.Whiskerdom.Config.StageNodeData"), std::string::npos) << e.what();
    }
}
