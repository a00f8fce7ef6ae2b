/*
 * Pins the bytes CArchive writes and what it accepts when reading, by comparing its buffer with
 * hand-written bytes and then loading those bytes. Three small serial classes supply the objects:
 * one with a number, one with a string, and one that owns a child and so can nest. Classes and
 * objects share one running index in the archive, so the expected tags depend on the order of
 * writes and reads. The later tests feed in damaged or truncated data, or use an archive in the
 * wrong direction, and expect CArchiveException.
 */
#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/Exceptions.h"
#include "tests/support/CByteBuilder.h"

namespace {

// Small persistent classes for the object-record tests.
class CTestItem : public CObject {
    DECLARE_SERIAL_CLASS(CTestItem)
public:
    // One function serves both directions, so the two branches must handle the same fields in the
    // same order.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            ar >> m_value;
        }
    }
    uint16_t m_value = 0;
};
// The last argument is the schema number stored with the class name. A record with another number
// is refused: the "wrong schema" case below gives this class 1 instead of 0.
IMPLEMENT_SERIAL_CLASS(CTestItem, CObject, 0)

class CTestOther : public CObject {
    DECLARE_SERIAL_CLASS(CTestOther)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_text;
        } else {
            ar >> m_text;
        }
    }
    std::string m_text;
};
// Schema 1 here means that hand-built records of this class need NewClass("CTestOther", 1).
IMPLEMENT_SERIAL_CLASS(CTestOther, CObject, 1)

// Holds a nested owned object: nesting depth and cleanup on damage.
class CTestHolder : public CObject {
    DECLARE_SERIAL_CLASS(CTestHolder)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // The child is written as an object record of its own, with its own class tag, which
            // is what lets one holder sit inside another.
            ar.WriteObject(m_child.get());
        } else {
            // Asking for CObject lets the child be of any serial class, another holder included.
            // If reading the child throws, the assignment never happens.
            m_child = ar.ReadObject<CObject>();
        }
    }
    std::unique_ptr<CObject> m_child;
};
IMPLEMENT_SERIAL_CLASS(CTestHolder, CObject, 0)

struct PrimitiveCase {
    const char* name;
    std::function<void(CArchive&)> store;
    std::vector<uint8_t> bytes;
    std::function<void(CArchive&)> loadAndCheck;
};

// Puts a length prefix in front of `fill` letters, for strings too long to spell out in the table.
std::vector<uint8_t> Prefix(std::initializer_list<uint8_t> head, size_t fill) {
    std::vector<uint8_t> v(head);
    v.insert(v.end(), fill, 'a');
    return v;
}

}  // namespace

TEST(CArchiveTest, PrimitivesAreByteExact) {
    // String lengths up to 254 take one byte, up to 65533 the byte 0xFF and a WORD, and longer
    // ones 0xFF, the WORD 0xFFFF and a DWORD. The cases sit on both sides of each step: 65533 is
    // FF FD FF, while 65534 becomes FF FF FF FE FF 00 00, because the WORD 0xFFFE is reserved. A
    // count changes form one later: 0xFFFE still fits its WORD and 0xFFFF takes the DWORD.
    const std::vector<PrimitiveCase> cases = {
        {"byte",
         [](CArchive& ar) { ar << uint8_t{0xAB}; },
         {0xAB},
         [](CArchive& ar) {
             uint8_t v;
             ar >> v;
             EXPECT_EQ(v, 0xAB);
         }},
        {"signed byte",
         [](CArchive& ar) { ar << int8_t{-2}; },
         {0xFE},
         [](CArchive& ar) {
             int8_t v;
             ar >> v;
             EXPECT_EQ(v, -2);
         }},
        {"word",
         [](CArchive& ar) { ar << uint16_t{0x1234}; },
         {0x34, 0x12},
         [](CArchive& ar) {
             uint16_t v;
             ar >> v;
             EXPECT_EQ(v, 0x1234);
         }},
        {"short",
         [](CArchive& ar) { ar << int16_t{-1}; },
         {0xFF, 0xFF},
         [](CArchive& ar) {
             int16_t v;
             ar >> v;
             EXPECT_EQ(v, -1);
         }},
        {"dword",
         [](CArchive& ar) { ar << uint32_t{0x12345678}; },
         {0x78, 0x56, 0x34, 0x12},
         [](CArchive& ar) {
             uint32_t v;
             ar >> v;
             EXPECT_EQ(v, 0x12345678u);
         }},
        {"long",
         [](CArchive& ar) { ar << int32_t{-2}; },
         {0xFE, 0xFF, 0xFF, 0xFF},
         [](CArchive& ar) {
             int32_t v;
             ar >> v;
             EXPECT_EQ(v, -2);
         }},
        {"float",
         [](CArchive& ar) { ar << 1.0f; },
         {0x00, 0x00, 0x80, 0x3F},
         [](CArchive& ar) {
             float v;
             ar >> v;
             EXPECT_EQ(v, 1.0f);
         }},
        {"double",
         [](CArchive& ar) { ar << -2.5; },
         {0, 0, 0, 0, 0, 0, 0x04, 0xC0},
         [](CArchive& ar) {
             double v;
             ar >> v;
             EXPECT_EQ(v, -2.5);
         }},
        {"time",
         [](CArchive& ar) { ar << CTime(0xF0000000LL); },
         {0x00, 0x00, 0x00, 0xF0},
         [](CArchive& ar) {
             // 0xF0000000 has its top bit set, so this also shows that the four stored bytes are
             // read as unsigned; a signed read would give a negative time.
             CTime v;
             ar >> v;
             EXPECT_EQ(v.GetTime(), 0xF0000000LL);
         }},
        {"empty string",
         [](CArchive& ar) { ar << std::string(); },
         {0x00},
         [](CArchive& ar) { EXPECT_EQ(ar.ReadString(), ""); }},
        {"string 254", [](CArchive& ar) { ar << std::string(254, 'a'); }, Prefix({0xFE}, 254),
         [](CArchive& ar) { EXPECT_EQ(ar.ReadString(), std::string(254, 'a')); }},
        {"string 255", [](CArchive& ar) { ar << std::string(255, 'a'); }, Prefix({0xFF, 0xFF, 0x00}, 255),
         [](CArchive& ar) { EXPECT_EQ(ar.ReadString(), std::string(255, 'a')); }},
        {"string 65533", [](CArchive& ar) { ar << std::string(65533, 'a'); },
         Prefix({0xFF, 0xFD, 0xFF}, 65533), [](CArchive& ar) { EXPECT_EQ(ar.ReadString().size(), 65533u); }},
        {"string 65534", [](CArchive& ar) { ar << std::string(65534, 'a'); },
         Prefix({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}, 65534),
         [](CArchive& ar) { EXPECT_EQ(ar.ReadString().size(), 65534u); }},
        {"string 65535", [](CArchive& ar) { ar << std::string(65535, 'a'); },
         Prefix({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, 65535),
         [](CArchive& ar) { EXPECT_EQ(ar.ReadString().size(), 65535u); }},
        {"count small",
         [](CArchive& ar) { ar.WriteCount(0xFFFE); },
         {0xFE, 0xFF},
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(0), 0xFFFEu); }},
        {"count long",
         [](CArchive& ar) { ar.WriteCount(0xFFFF); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(0), 0xFFFFu); }},
        {"null object",
         [](CArchive& ar) { ar.WriteObject(nullptr); },
         {0x00, 0x00},
         [](CArchive& ar) { EXPECT_EQ(ar.ReadObject<CObject>(), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive out;
        c.store(out);
        EXPECT_EQ(out.Buffer(), c.bytes);
        // A count is checked against the bytes left, so give the long ones room.
        std::vector<uint8_t> input = c.bytes;
        // The case name decides the treatment: a new count case must have a name starting with
        // "count" to get the padding and to skip the end check, which the padding would fail.
        if (std::string(c.name).starts_with("count")) {
            input.resize(input.size() + 0x10000);
        }
        CArchive in(input);
        c.loadAndCheck(in);
        if (!std::string(c.name).starts_with("count")) {
            EXPECT_TRUE(in.AtEnd());
        }
    }
}

namespace {

// Two objects of CTestItem and one of CTestOther, then a back-reference to
// the first object: class 1 = CTestItem, object 2, object 3 (class tag
// 0x8001), class 4 = CTestOther, object 5; the first object is index 2.
std::vector<uint8_t> ThreeObjectFixture() {
    // The high bit tells the two kinds of tag apart: 0x8001 announces a new object of class 1,
    // while the closing 0x0002 points back to an object already in the archive.
    return CByteBuilder()
        .NewClass("CTestItem")
        .Word(11)
        .Word(0x8001)
        .Word(22)
        .NewClass("CTestOther", 1)
        .String("third")
        .Word(0x0002)
        .Get();
}

}  // namespace

TEST(CArchiveTest, ObjectRecordsWithClassTagsAndBackReferences) {
    CTestItem first, second;
    first.m_value = 11;
    second.m_value = 22;
    CTestOther third;
    third.m_text = "third";
    CArchive out;
    out.WriteObject(&first);
    out.WriteObject(&second);
    out.WriteObject(&third);
    // The archive has met this object before, so the second write adds only its index, with
    // neither class nor value.
    out.WriteObject(&first);
    EXPECT_EQ(out.Buffer(), ThreeObjectFixture());

    CArchive in(ThreeObjectFixture());
    auto a = in.ReadObject<CTestItem>();
    // Reading by the base class returns whatever class the record names, so IsKindOf is asserted
    // below before each static cast.
    auto b = in.ReadObject(RUNTIME_CLASS(CObject));
    auto c = in.ReadObject(RUNTIME_CLASS(CObject));
    // `a` already owns this object, so the back-reference is read as a plain pointer. A second
    // unique_ptr to it would delete it twice.
    CObject* ref = in.ReadObjectReference(RUNTIME_CLASS(CTestItem));
    EXPECT_TRUE(in.AtEnd());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_value, 11);
    ASSERT_TRUE(b->IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_EQ(static_cast<CTestItem*>(b.get())->m_value, 22);
    ASSERT_TRUE(c->IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_EQ(static_cast<CTestOther*>(c.get())->m_text, "third");
    EXPECT_EQ(ref, a.get());
}

TEST(CArchiveTest, LongIndexForm) {
    // Indices from 0x7FFF on take WORD 0x7FFF and a DWORD, with the high bit
    // for a class. Class 1 and objects 2..0x8000; then a back-reference to
    // object 0x8000, a new class 0x8001 with object 0x8002, and a second
    // object of that class (class tag in the long form).
    std::vector<CTestItem> items(0x7FFF);
    CTestOther others[2];
    CArchive out;
    for (auto& item : items) {
        out.WriteObject(&item);
    }
    out.WriteObject(&items.back());
    // The long back-reference is a WORD and a DWORD, six bytes, and is the last thing written so
    // far, so it starts six bytes before the end.
    const size_t backRefAt = out.Buffer().size() - 6;
    out.WriteObject(&others[0]);
    // Taken before the write, so it marks where the class tag of the second object will begin.
    const size_t secondOtherAt = out.Buffer().size();
    out.WriteObject(&others[1]);
    const auto& bytes = out.Buffer();
    // After the WORD 0x7FFF comes the DWORD 0x00008000, the object index without the class bit.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + backRefAt, bytes.begin() + backRefAt + 6),
              (std::vector<uint8_t>{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}));
    // The DWORD is 0x80008001: class index 0x8001 with bit 31 set to mark a class.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + secondOtherAt, bytes.begin() + secondOtherAt + 6),
              (std::vector<uint8_t>{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80}));

    CArchive in(bytes);
    std::vector<std::unique_ptr<CTestItem>> loaded;
    // Objects are numbered as they are met, so they must be read in the order of writing. `loaded`
    // keeps them alive for the pointer comparison that follows.
    for (size_t i = 0; i < items.size(); ++i) {
        loaded.push_back(in.ReadObject<CTestItem>());
        ASSERT_NE(loaded.back(), nullptr);
    }
    EXPECT_EQ(in.ReadObjectReference(RUNTIME_CLASS(CTestItem)), loaded.back().get());
    EXPECT_NE(in.ReadObject<CTestOther>(), nullptr);
    EXPECT_NE(in.ReadObject<CTestOther>(), nullptr);
    EXPECT_TRUE(in.AtEnd());
}

TEST(CArchiveTest, DamageRaisesArchiveException) {
    // Each input breaks one rule. "truncated name" promises 9 characters and gives 5, "truncated
    // block" has one byte for a two-byte value, "object index as class" uses 0x8002 although index
    // 2 is an object, and "nested damage" ends before the child's value.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"wrong schema", CByteBuilder().NewClass("CTestItem", 1).Word(1).Get()},
        {"unknown class", CByteBuilder().NewClass("CNoSuchClass").Word(1).Get()},
        {"not creatable", CByteBuilder().NewClass("CObject", 0xFFFF).Get()},
        {"truncated block", CByteBuilder().NewClass("CTestItem").Byte(1).Get()},
        {"truncated name", CByteBuilder().Word(0xFFFF).Word(0).Word(9).Raw("CTest").Get()},
        {"name too long",
         CByteBuilder().Word(0xFFFF).Word(0).Word(0x4000).Raw(std::string(0x4000, 'C')).Get()},
        {"back reference", CByteBuilder().NewClass("CTestItem").Word(1).Word(2).Get()},
        {"unknown class index", CByteBuilder().Word(0x8005).Get()},
        {"object index as class", CByteBuilder().NewClass("CTestItem").Word(1).Word(0x8002).Get()},
        {"huge string",
         CByteBuilder().NewClass("CTestOther", 1).Byte(0xFF).Word(0xFFFF).DWord(0xFFFFFFF0).Get()},
        {"reserved length", CByteBuilder().NewClass("CTestOther", 1).Byte(0xFF).Word(0xFFFE).Raw("ab").Get()},
        {"nested damage", CByteBuilder().NewClass("CTestHolder").NewClass("CTestItem").Get()},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        CArchive in(bytes);
        // Two reads, because some damage lies in the second record. In "back reference" the first
        // object loads well; the next tag, 2, then names that same object, which an owning read
        // cannot hand out again.
        EXPECT_THROW(
            {
                auto first = in.ReadObject<CObject>();
                auto second = in.ReadObject<CObject>();
            },
            CArchiveException);
    }
}

TEST(CArchiveTest, WrongBaseClassAndDeepNesting) {
    // The record itself is sound and fails only because the caller asks for a class it is not
    // derived from.
    CArchive wrongBase(CByteBuilder().NewClass("CTestOther", 1).String("x").Get());
    EXPECT_THROW(wrongBase.ReadObject<CTestItem>(), CArchiveException);

    // A hostile chain of holders is refused before the stack runs out.
    CByteBuilder chain;
    chain.NewClass("CTestHolder");
    // Every 0x8001 is one more holder, the child of the one before, so about 20 KB of input
    // describes 10001 levels.
    for (int i = 0; i < 10000; ++i) {
        chain.Word(0x8001);
    }
    CArchive deep(chain.Get());
    EXPECT_THROW(deep.ReadObject<CObject>(), CArchiveException);

    // A count larger than the data left is refused before anything is allocated.
    CArchive count(CByteBuilder().Word(0xFFFF).DWord(0x7FFFFFFF).Get());
    // The WORD 0xFFFF leads to the DWORD, which claims 0x7FFFFFFF elements with no bytes behind
    // it.
    EXPECT_THROW(count.ReadCount(1), CArchiveException);
}

TEST(CArchiveTest, ReadIntegersTakesEachWidthOrNone) {
    // Widths of 1, 2, 4 and 2 make nine bytes, so the four values use up the data exactly.
    const std::vector<uint8_t> bytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF};
    CArchive in(bytes);
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t dw = 0;
    int16_t s = 0;
    in.ReadIntegers(b, w, dw, s);
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(dw, 0x12345678u);
    EXPECT_EQ(s, -2);
    EXPECT_TRUE(in.AtEnd());

    // One byte short: refused before any of them is read.
    CArchive shortIn(std::span<const uint8_t>(bytes).first(bytes.size() - 1));
    // Cleared so that a partial read would show: the data still begins with 0x01, which would end
    // up in `b`.
    b = 0;
    w = 0;
    EXPECT_THROW(shortIn.ReadIntegers(b, w, dw, s), CArchiveException);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(w, 0);
    // The read position must not move either, so all eight bytes are still there for the caller.
    EXPECT_EQ(shortIn.BytesRemaining(), bytes.size() - 1);
}

TEST(CArchiveTest, ModeChecks) {
    // An archive made without data stores and one made from bytes loads; using the other
    // direction's calls throws.
    CArchive store;
    uint8_t b = 0;
    EXPECT_THROW(store >> b, CArchiveException);
    std::string text;
    EXPECT_THROW(store >> text, CArchiveException);
    EXPECT_THROW(store.ReadIntegers(b), CArchiveException);
    CArchive load(std::vector<uint8_t>{1});
    EXPECT_THROW(load << b, CArchiveException);
}
