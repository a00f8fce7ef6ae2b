#include "platform/CObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small family: a persistent base with a persistent child, and a sibling
// of the base that is known only at run time.
class CObjTestBase : public CObject {
    DECLARE_SERIAL_CLASS(CObjTestBase)
};
class CObjTestChild : public CObjTestBase {
    DECLARE_SERIAL_CLASS(CObjTestChild)
public:
    ~CObjTestChild() override { ++destroyed; }
    static inline int destroyed = 0;
};
class CObjTestSibling : public CObject {
    DECLARE_RUNTIME_CLASS(CObjTestSibling)
};

}  // namespace

IMPLEMENT_SERIAL_CLASS(CObjTestBase, CObject, 3)
IMPLEMENT_SERIAL_CLASS(CObjTestChild, CObjTestBase, 4)
IMPLEMENT_RUNTIME_CLASS(CObjTestSibling, CObject)

// An object is of its own class and of every class above it, never of one
// below or beside it; the root is of no class but itself.
TEST(CObjectTest, KindFollowsTheBaseChainUpOnly) {
    const CObject root;
    const CObjTestBase base;
    const CObjTestChild child;
    const CObjTestSibling sibling;
    const struct {
        const CObject* object;
        const CRuntimeClass* cls;
        bool kind;
    } cases[] = {
        {&root, RUNTIME_CLASS(CObject), true},
        {&root, RUNTIME_CLASS(CObjTestBase), false},
        {&base, RUNTIME_CLASS(CObject), true},
        {&base, RUNTIME_CLASS(CObjTestBase), true},
        {&base, RUNTIME_CLASS(CObjTestChild), false},
        {&child, RUNTIME_CLASS(CObject), true},
        {&child, RUNTIME_CLASS(CObjTestBase), true},
        {&child, RUNTIME_CLASS(CObjTestSibling), false},
        {&sibling, RUNTIME_CLASS(CObjTestSibling), true},
        {&sibling, RUNTIME_CLASS(CObjTestBase), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.object->IsKindOf(c.cls), c.kind)
            << c.object->GetRuntimeClass()->m_lpszClassName << " of " << c.cls->m_lpszClassName;
    }
    EXPECT_STREQ(child.GetRuntimeClass()->m_lpszClassName, "CObjTestChild");
    EXPECT_EQ(child.GetRuntimeClass()->m_wSchema, 4);
    EXPECT_EQ(sibling.GetRuntimeClass()->m_wSchema, 0xFFFF);
}

// Persistent classes are found and made by name; a second class of a name
// already taken is refused, so the name keeps meaning the first.
TEST(CObjectTest, PersistentClassesAreMadeByTheirNameOnly) {
    const CRuntimeClass* child = CRuntimeClass::FromName("CObjTestChild");
    ASSERT_EQ(child, RUNTIME_CLASS(CObjTestChild));
    const std::unique_ptr<CObject> made = child->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CObjTestChild));
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestSibling"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("cobjtestchild"), nullptr);
    EXPECT_FALSE(RUNTIME_CLASS(CObjTestSibling)->IsCreatable());
    EXPECT_EQ(RUNTIME_CLASS(CObjTestSibling)->CreateObject(), nullptr);

    static const CRuntimeClass impostor = {"CObjTestChild", 9, nullptr, RUNTIME_CLASS(CObject)};
    EXPECT_FALSE(CRuntimeClass::Register(&impostor));
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestChild"), RUNTIME_CLASS(CObjTestChild));
}

// A downcast gives the object only when it is of the kind asked; an owned
// one of another kind is destroyed rather than leaked.
TEST(CObjectTest, DowncastsCheckTheKind) {
    CObjTestChild child;
    CObjTestBase base;
    EXPECT_EQ(DynamicDowncast<CObjTestBase>(&child), &child);
    EXPECT_EQ(DynamicDowncast<CObjTestChild>(&base), nullptr);
    EXPECT_EQ(DynamicDowncast<CObjTestChild>(static_cast<CObject*>(nullptr)), nullptr);

    const int before = CObjTestChild::destroyed;
    EXPECT_EQ(DowncastOwned<CObjTestSibling>(std::make_unique<CObjTestChild>()), nullptr);
    EXPECT_EQ(CObjTestChild::destroyed, before + 1);
    const auto kept = DowncastOwned<CObjTestBase>(std::make_unique<CObjTestChild>());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetRuntimeClass(), RUNTIME_CLASS(CObjTestChild));
}
