#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "runtime/keys/core/CKeyViewFace.h"
#include "tests/support/CTestKeyView.h"

namespace {

class CCountFace {
public:
    virtual ~CCountFace() = default;
    virtual int Count() const = 0;
};

class CCountingView : public CTestKeyView, public CCountFace {
public:
    int Count() const override { return 7; }
};

}  // namespace

// A view made at the address of one that went is cast again when its type
// differs: the face of the view that went is never handed out.
TEST(CKeyViewFaceTest, FollowsTheViewAtAnAddressByItsType) {
    constexpr size_t kAlign = std::max(alignof(CCountingView), alignof(CTestKeyView));
    alignas(kAlign) unsigned char storage[std::max(sizeof(CCountingView), sizeof(CTestKeyView))];
    CKeyViewFace<CCountFace> face;
    EXPECT_EQ(face.Of(nullptr), nullptr);

    CKeyView* view = std::construct_at(reinterpret_cast<CCountingView*>(storage));
    CCountFace* counting = face.Of(view);
    ASSERT_EQ(counting, dynamic_cast<CCountFace*>(view));
    EXPECT_EQ(counting->Count(), 7);
    EXPECT_EQ(face.Of(view), counting);
    std::destroy_at(static_cast<CCountingView*>(view));

    view = std::construct_at(reinterpret_cast<CTestKeyView*>(storage));
    EXPECT_EQ(face.Of(view), nullptr);
    std::destroy_at(view);

    view = std::construct_at(reinterpret_cast<CCountingView*>(storage));
    EXPECT_EQ(face.Of(view), dynamic_cast<CCountFace*>(view));
    EXPECT_EQ(face.Of(nullptr), nullptr);
    std::destroy_at(static_cast<CCountingView*>(view));
}
