#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "model/CData.h"
#include "model/FunctionTypes.h"
#include "model/functions/CChangeScreen.h"
#include "platform/CArchive.h"
#include "tests/model/AllFunctionClassesGolden.h"
#include "tests/support/ArchiveTestUtil.h"

// Every function type's class: created by name with its id and mask, stored
// and loaded back to the same bytes, as a bare block and as an object record,
// and cloned into an independent object of the same class.
TEST(AllFunctionClassesTest, CreateRoundTripAndClone) {
    int checked = 0;
    for (const FunctionTypeInfo& type : FunctionTypes()) {
        SCOPED_TRACE(type.className);
        const CRuntimeClass* cls = CRuntimeClass::FromName(type.className);
        if (cls == nullptr) {
            ADD_FAILURE() << type.className << " is not registered";
            continue;
        }
        EXPECT_EQ(cls->m_wSchema, 0);
        EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CData));
        std::unique_ptr<CData> original = DowncastOwned<CData>(cls->CreateObject());
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(original->FunctionTypeId(), type.id);
        EXPECT_EQ(original->m_wBindingMask, type.bindingMask);

        // Give the base fields values so that the round trip checks them too.
        original->m_wBindingKind = BIND_ASSIGNABLE;
        original->m_wAssignableChannel = 7;
        original->m_card = CCardData(1, 2, 3);
        const std::vector<uint8_t> bytes = StoreBlock(*original);

        std::unique_ptr<CData> loaded = DowncastOwned<CData>(cls->CreateObject());
        EXPECT_EQ(LoadBlock(*loaded, bytes), 0u);
        EXPECT_EQ(StoreBlock(*loaded), bytes);
        EXPECT_EQ(loaded->m_wAssignableChannel, 7);

        const std::vector<uint8_t> record = StoreRecord(original.get());
        std::unique_ptr<CObject> fromRecord = LoadRecord(record, RUNTIME_CLASS(CData));
        ASSERT_NE(fromRecord, nullptr);
        EXPECT_EQ(fromRecord->GetRuntimeClass(), cls);

        std::unique_ptr<CData> copy = original->Clone();
        original.reset();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetRuntimeClass(), cls);
        // On Key Help is always bound to the channel cell control, clones too.
        if (type.id == 38) {
            EXPECT_EQ(copy->m_wBindingKind, BIND_CHANNEL_CELL_CONTROL);
            copy->m_wBindingKind = BIND_ASSIGNABLE;
        }
        EXPECT_EQ(StoreBlock(*copy), bytes);
        ++checked;
    }
    EXPECT_EQ(checked, 150);
}

namespace {

// The password the golden change screen block holds: a stored hash, which a
// store keeps as it is (a plain text would be hashed with a new salt).
constexpr const char* kStoredPasswordHash =
    "$pbkdf2-sha256$100000$bfa6a37c286290659656e8fb233ba13c$"
    "3b417e431ec17f521604f37c891f3f4ed7cbee0be0ca9003bfd6b02aca899f3e";

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    char digits[3];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return hex;
}

std::unique_ptr<CData> NewFunction(const FunctionTypeInfo& type) {
    const CRuntimeClass* cls = CRuntimeClass::FromName(type.className);
    return cls != nullptr ? DowncastOwned<CData>(cls->CreateObject()) : nullptr;
}

// A new object of the type's class with its base fields and, through the
// class's field table, every own field changed from its default.
std::unique_ptr<CData> NewChangedFunction(const FunctionTypeInfo& type) {
    std::unique_ptr<CData> obj = NewFunction(type);
    obj->m_wBindingKind = BIND_ASSIGNABLE;
    obj->m_wAssignableChannel = 7;
    obj->m_wSubIndex = 2;
    obj->m_card = CCardData(1, 2, 3);
    for (size_t i = 0; i < obj->OwnFieldCount(); ++i) {
        EXPECT_TRUE(obj->ChangeOwnField(i));
    }
    EXPECT_FALSE(obj->ChangeOwnField(obj->OwnFieldCount()));
    if (auto* screen = DynamicDowncast<CChangeScreen>(obj.get())) {
        screen->m_strPassword = kStoredPasswordHash;
    }
    return obj;
}

// A clone as the holders make it. On Key Help is always bound to the
// channel cell control, clones too; the check gives the clone the
// original's binding kind back.
std::unique_ptr<CData> CloneOf(const CData& obj) {
    std::unique_ptr<CData> copy = obj.Clone();
    if (copy->FunctionTypeId() == 38) {
        EXPECT_EQ(copy->m_wBindingKind, BIND_CHANNEL_CELL_CONTROL);
        copy->m_wBindingKind = obj.m_wBindingKind;
    }
    return copy;
}

}  // namespace

// Every own field of every class, changed through the class's field table:
// the object stores the bytes the classes stored before their tables (so a
// field left out of a table shows), and its clone, a load of its block and a
// comparison all see every field.
TEST(AllFunctionClassesTest, EveryOwnFieldIsStoredCopiedLoadedAndCompared) {
    std::map<std::string, std::string> golden;
    for (const GoldenFunctionBlock& block : GoldenFunctionBlocks()) {
        golden[block.className] = block.hex;
    }
    int checked = 0;
    for (const FunctionTypeInfo& type : FunctionTypes()) {
        SCOPED_TRACE(type.className);
        ASSERT_NE(NewFunction(type), nullptr);
        std::unique_ptr<CData> changed = NewChangedFunction(type);
        const std::vector<uint8_t> bytes = StoreBlock(*changed);
        EXPECT_EQ(Hex(bytes), golden[type.className]) << "the stored block changed";

        std::unique_ptr<CData> copy = CloneOf(*changed);
        EXPECT_TRUE(copy->IsEqual(*changed)) << "the clone differs";
        EXPECT_EQ(StoreBlock(*copy), bytes);

        std::unique_ptr<CData> loaded = NewFunction(type);
        EXPECT_EQ(LoadBlock(*loaded, bytes), 0u);
        EXPECT_TRUE(loaded->IsEqual(*changed)) << "the loaded object differs";

        // Each own field alone: the comparison, the stored block and a clone see it.
        const std::unique_ptr<CData> fresh = NewFunction(type);
        const std::vector<uint8_t> freshBytes = StoreBlock(*fresh);
        for (size_t i = 0; i < fresh->OwnFieldCount(); ++i) {
            std::unique_ptr<CData> one = NewFunction(type);
            ASSERT_TRUE(one->ChangeOwnField(i));
            EXPECT_FALSE(one->IsEqual(*fresh)) << "own field " << i << " is not compared";
            EXPECT_NE(StoreBlock(*one), freshBytes) << "own field " << i << " is not stored";
            EXPECT_TRUE(CloneOf(*one)->IsEqual(*one)) << "own field " << i << " is not copied";
        }
        ++checked;
    }
    EXPECT_EQ(checked, 150);
    EXPECT_EQ(golden.size(), 150u);
}

// The comparison sees the class and every base field.
TEST(AllFunctionClassesTest, ComparisonSeesClassAndBaseFields) {
    const FunctionTypeInfo* alert = nullptr;
    const FunctionTypeInfo* allMute = nullptr;
    for (const FunctionTypeInfo& type : FunctionTypes()) {
        alert = type.id == 1 ? &type : alert;
        allMute = type.id == 2 ? &type : allMute;
    }
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(allMute, nullptr);
    const std::unique_ptr<CData> original = NewChangedFunction(*alert);
    EXPECT_FALSE(NewChangedFunction(*allMute)->IsEqual(*original));
    const std::function<void(CData&)> changes[] = {
        [](CData& d) { d.m_wBindingMask ^= 1; },    [](CData& d) { d.m_wBindingKind ^= 1; },
        [](CData& d) { ++d.m_wAssignableChannel; }, [](CData& d) { ++d.m_wSubIndex; },
        [](CData& d) { ++d.m_card.m_wSlot; },       [](CData& d) { ++d.m_wFunctionTypeId; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        std::unique_ptr<CData> other = original->Clone();
        changes[i](*other);
        EXPECT_FALSE(other->IsEqual(*original)) << "base field " << i;
    }
}
