#include "platform/CObject.h"

#include <gtest/gtest.h>

TEST(CObjectTest, Root) {
    EXPECT_TRUE(CObject().IsKindOf(RUNTIME_CLASS(CObject)));
}
