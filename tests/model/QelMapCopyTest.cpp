// Working copies of the card cage map and the key defaults it hands out.
#include <gtest/gtest.h>

#include "model/cards/CTrcInfo.h"
#include "model/keys/CKeyDefault.h"
#include "model/sysmap/CQelMap.h"

namespace {

TEST(QelMapCopyTest, CopySharesNothingAndKeepsEveryValue) {
    CQelMap source;
    auto trc = std::make_unique<CTrcInfo>(true);
    trc->m_strComment = "north";
    source.m_qelInfo.SetCard("FIRE", std::move(trc));
    auto keyDefault = std::make_unique<CKeyDefault>(14, nullptr);
    keyDefault->m_graphics.m_nWidth = 123;
    source.m_qelInfo.SetKeyDefault(14, std::move(keyDefault));
    source.m_qelInfo.m_aniGeStar["42"] = std::make_unique<CAniListEntry>("UNIT 42", "EAST");
    source.m_qelInfo.m_wCardCount[7] = 3;  // a count the file does not hold
    source.m_qelInfo.m_nEfjEnabled = 1;
    source.m_qelInfo.m_strServerName = "server";

    // Held by pointer so that the copy can be destroyed in the middle of the test while the source
    // lives on.
    auto copy = std::make_unique<CQelMap>();
    copy->CopyFrom(source);
    const CQelInfo& info = copy->m_qelInfo;
    ASSERT_NE(info.LookupCard("FIRE"), nullptr);
    // Different addresses with equal values show that the card was duplicated; a shared card would
    // be changed through the copy further down.
    EXPECT_NE(info.LookupCard("FIRE"), source.m_qelInfo.LookupCard("FIRE"));
    EXPECT_EQ(info.LookupCard("FIRE")->m_strComment, "north");
    ASSERT_NE(info.LookupKeyDefault(14), nullptr);
    EXPECT_NE(info.LookupKeyDefault(14), source.m_qelInfo.LookupKeyDefault(14));
    EXPECT_EQ(info.LookupKeyDefault(14)->m_graphics.m_nWidth, 123);
    ASSERT_EQ(info.m_aniGeStar.count("42"), 1U);
    EXPECT_EQ(info.m_aniGeStar.at("42")->m_strCallerName, "UNIT 42");
    EXPECT_EQ(info.m_wCardCount[7], 3);
    EXPECT_EQ(info.m_nEfjEnabled, 1);
    EXPECT_EQ(info.m_strServerName, "server");

    // Changing or dropping the copy leaves the source whole.
    copy->m_qelInfo.LookupCard("FIRE")->m_strComment = "changed";
    copy.reset();
    EXPECT_EQ(source.m_qelInfo.LookupCard("FIRE")->m_strComment, "north");
    // Copying a map onto itself must leave it as it was. A copy that emptied its target first
    // would lose the stored width of 123 here.
    source.CopyFrom(source);
    EXPECT_EQ(source.m_qelInfo.LookupKeyDefault(14)->m_graphics.m_nWidth, 123);
}

TEST(QelMapCopyTest, KeyDefaultIsTheStoredOneElseTheBuiltIn) {
    CQelMap map;
    int source = 0;
    std::unique_ptr<CKeyDefault> builtIn = map.GetKeyDefault(14, &source);
    ASSERT_NE(builtIn, nullptr);
    // With nothing stored for type 14 the out parameter names the built-in default, whose width is
    // 70.
    EXPECT_EQ(source, CQelMap::kBuiltInDefault);
    EXPECT_EQ(builtIn->m_graphics.m_nWidth, 70);

    auto stored = std::make_unique<CKeyDefault>(14, nullptr);
    stored->m_graphics.m_nWidth = 150;
    map.m_qelInfo.SetKeyDefault(14, std::move(stored));
    std::unique_ptr<CKeyDefault> copy = map.GetKeyDefault(14, &source);
    EXPECT_EQ(source, CQelMap::kStoredDefault);
    EXPECT_EQ(copy->m_graphics.m_nWidth, 150);
    // The caller owns what it gets, so editing it does not touch the default stored in the map.
    EXPECT_NE(copy.get(), map.m_qelInfo.LookupKeyDefault(14));

    // Storing null drops the entry, and the next query falls back to the built-in default.
    map.m_qelInfo.SetKeyDefault(14, nullptr);
    map.GetKeyDefault(14, &source);
    EXPECT_EQ(source, CQelMap::kBuiltInDefault);
    // The out parameter is optional: a caller that does not care about the origin passes null.
    EXPECT_NE(map.GetKeyDefault(14, nullptr), nullptr);
}

}  // namespace
