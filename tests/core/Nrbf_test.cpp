/*
 * Checks the NRBF reader against a stream laid out by hand and against streams made with
 * NrbfWriter. The writer emits records strictly in call order, so each test must write member
 * values and array elements in the order their class or array declares them. Parse turns the bytes
 * into objects, and Resolve then follows references between them. The later tests damage streams
 * and require NrbfError, with a message that tells where and why.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"

using namespace Quill::Whiskerdom::Config;

namespace {

// A stream laid out by hand from the published record layout, so the reader
// is not only checked against our own writer: class "Foo" of library 2 with
// members a (Int32 = 7) and s (string "hi").
const std::vector<uint8_t> kHandmade = {
    0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,   // header, root 1
    0x0C, 2, 0, 0, 0, 3, 'L', 'i', 'b',                                   // library 2 "Lib"
    0x05, 1, 0, 0, 0, 3, 'F', 'o', 'o', 2, 0, 0, 0, 1, 'a', 1, 's',       // class Foo, 2 members
    0x00, 0x01, 0x08,                                                     // Primitive, String; Int32
    2, 0, 0, 0,                                                           // library id
    7, 0, 0, 0,                                                           // a = 7
    0x06, 3, 0, 0, 0, 2, 'h', 'i',                                        // s = "hi" (object 3)
    0x0B,
};

// Describes a class whose only member is an Int32, so one Int32 call after the class record
// completes the object.
std::vector<NrbfWriter::Member> IntMember(const char* name) {
    return {{name, {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}, 0}};
}

}  // namespace

TEST(Nrbf, ReadsHandLaidStream) {
    NrbfDocument doc = NrbfDocument::Parse(kHandmade);
    const NrbfObject* root = doc.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(doc.ClassOf(*root).name, "Foo");
    EXPECT_EQ(doc.Libraries().at(2), "Lib");
    EXPECT_EQ(doc.Member(*root, "a")->i, 7);
    const NrbfObject* s = doc.Resolve(*doc.Member(*root, "s"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text, "hi");
    // An unknown member name gives null, so callers can tell an absent member from a stored value.
    EXPECT_EQ(doc.Member(*root, "missing"), nullptr);
}

TEST(Nrbf, ResolvesReferencesClassWithIdAndNullRuns) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "Lib");
    std::vector<NrbfWriter::Member> members = {
        {"items", {NrbfBinaryType::ObjectArray, NrbfPrimitive::None, {}}, 0},
        {"n", {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}, 0},
    };
    w.ClassWithMembersAndTypes(1, "Holder", members, 2);
    // Object 5 is written only after this holder is complete, so the reference points forward and
    // cannot be resolved while it is being read.
    w.Reference(5);
    w.Int32(3);
    // The six elements are Item 6, Item 7, a run of three nulls that takes one record, and a
    // reference back to Item 6: 1 + 1 + 3 + 1 = 6.
    w.ArraySingleObject(5, 6);
    w.ClassWithMembersAndTypes(6, "Item", IntMember("v"), 2);
    w.Int32(10);
    w.ClassWithId(7, 6);  // second Item reuses the first one's layout
    w.Int32(20);
    w.NullMultiple(3);
    w.Reference(6);
    w.End();

    NrbfDocument doc = NrbfDocument::Parse(w.Bytes());
    const NrbfObject* arr = doc.Resolve(*doc.Member(*doc.Root(), "items"));
    ASSERT_NE(arr, nullptr);
    ASSERT_EQ(arr->values.size(), 6u);
    EXPECT_EQ(doc.Member(*doc.Resolve(arr->values[0]), "v")->i, 10);
    EXPECT_EQ(doc.Member(*doc.Resolve(arr->values[1]), "v")->i, 20);
    for (int k = 2; k < 5; ++k) EXPECT_TRUE(arr->values[size_t(k)].IsNull());
    // Compares addresses: a reference must lead to the same object, not to an equal copy.
    EXPECT_EQ(doc.Resolve(arr->values[5]), doc.Resolve(arr->values[0]));
}

TEST(Nrbf, NullRootIsNotAnError) {
    NrbfWriter w;
    // Root id 0 names no object, and the only record before the end is a null.
    w.Header(0);
    w.Null();
    w.End();
    EXPECT_EQ(NrbfDocument::Parse(w.Bytes()).Root(), nullptr);
}

// Each broken stream must fail with the offset and what was expected there.
TEST(Nrbf, MalformedStreamsNameOffsetAndExpectation) {
    // Keeps the first cut bytes of the hand-made stream; patched instead changes one byte at a
    // given offset. The offsets in the cases below are positions in kHandmade, so a change to that
    // table shifts them.
    auto hand = [](size_t cut) { return std::vector<uint8_t>(kHandmade.begin(), kHandmade.begin() + long(cut)); };
    auto patched = [](size_t at, uint8_t b) { auto v = kHandmade; v[at] = b; return v; };
    auto hugeArray = [] {
        NrbfWriter w;
        w.Header(1);
        w.ArraySinglePrimitive(1, 0x7FFFFFFF, NrbfPrimitive::Int32);
        w.End();
        return w.Take();
    };
    // A null run stores just its count, so this stream claims over two billion values in 17 + 9 +
    // 5 + 1 = 32 bytes. Comparing the element count with the bytes left cannot judge such a run,
    // hence a separate limit on values.
    auto hugeNulls = [] {
        NrbfWriter w;
        w.Header(1);
        w.ArraySingleObject(1, 0x7FFFFFFF);
        w.NullMultiple(0x7FFFFFFF);
        w.End();
        return w.Take();
    };
    // Object 99 is never defined. This stream is well formed record by record, so it stays out of
    // the table of parse errors.
    auto dangling = [] {
        NrbfWriter w;
        w.Header(1);
        w.ClassWithMembersAndTypes(1, "A", {{"x", {NrbfBinaryType::Object, NrbfPrimitive::None, {}}, 0}}, -1);
        w.Reference(99);
        w.End();
        return w.Take();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "offset 0: expected the stream header"},
        {"wrong first record", {0x0B}, "offset 0: expected the stream header (record type 0), found record type 11"},
        {"truncated in a member value", hand(50), "offset 50: expected an Int32, found end of data"},
        {"truncated string", hand(kHandmade.size() - 2), "expected a string value (2 bytes), found only 1 bytes left"},
        {"no message end", hand(kHandmade.size() - 1), "expected a record type, found end of data"},
        {"bad version", patched(13, 2), "offset 9: expected format version 1.0, found version 1.2"},
        {"unknown record", patched(17, 0x63), "offset 17: expected an object record at top level, found record type 99"},
        {"bad binary type", patched(43, 9), "offset 43: expected a member's binary type, found binary type 9"},
        {"unknown metadata", {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 9, 0, 0, 0, 0x0B},
         "offset 22: expected the id of an earlier class record, found metadata id 9"},
        {"array longer than the data", hugeArray(), "expected 2147483647 elements of Int32"},
        {"array beyond the value limit", hugeNulls(), "expected at most 4224 values in a stream of 32 bytes"},
    };
    for (const auto& c : cases) {
        try {
            NrbfDocument::Parse(c.bytes);
            ADD_FAILURE() << c.what << ": parsed";
        } catch (const NrbfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Parse has to accept the dangling reference; the error comes when Resolve looks for the
    // target.
    NrbfDocument d = NrbfDocument::Parse(dangling());
    EXPECT_THROW(d.Resolve(*d.Member(*d.Root(), "x")), NrbfError);
}

// Mutated and truncated streams either parse or throw NrbfError; under the
// sanitizers this also proves no out-of-bounds read.
TEST(Nrbf, MutatedStreamsNeverCrash) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, "Lib");
    w.ClassWithMembersAndTypes(1, "Holder", {{"items", {NrbfBinaryType::ObjectArray, NrbfPrimitive::None, {}}, 0}}, 2);
    w.Reference(5);
    w.ArraySingleObject(5, 4);
    w.ClassWithMembersAndTypes(6, "Item", IntMember("v"), 2);
    w.Int32(10);
    w.String(8, "text");
    w.NullMultiple(2);
    w.End();
    const std::vector<uint8_t> seed = w.Bytes();
    // The fixed seed makes each run produce the same mutations, so a failure can be repeated.
    std::mt19937 rng(12345);
    int parsed = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> b = seed;
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // Needs a non-empty buffer, since the remainder by zero is undefined. Cutting at
            // position 0 can empty it, which is why the edit loop stops below in that case.
            size_t at = rng() % b.size();
            switch (rng() % 3) {
                case 0: b[at] = uint8_t(rng()); break;
                case 1: b.resize(at); break;
                default: b.insert(b.begin() + long(at), uint8_t(rng())); break;
            }
            if (b.empty()) break;
        }
        try {
            NrbfDocument d = NrbfDocument::Parse(b);
            const NrbfObject* r = d.Root();
            if (r)
                for (const auto& v : r->values) d.Resolve(v);
            ++parsed;
        } catch (const NrbfError&) {
        }
    }
    // Guards the test itself: if no mutated stream parsed, the resolving step would never have run
    // to its end.
    EXPECT_GT(parsed, 0);
}
