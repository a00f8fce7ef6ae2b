#include "runtime/ui/keys/CTddListKey.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include "model/functions/CE911TddMessageList.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kTddMessageListType = 147;

std::unique_ptr<CKelvoKey> MessageListKey(std::vector<std::string> messages) {
    auto stored = MakeDisplayKey(kTddMessageListType, 200, 150);
    stored->m_nX = 10;
    stored->m_nY = 20;
    dynamic_cast<CE911TddMessageList&>(*stored->GetFunction()).m_messages = std::move(messages);
    return stored;
}

// The list box lies over the face and holds the messages in order; the
// selection and the texts come back by row, nothing past the list's end.
TEST(CTddListKeyTest, TheListShowsTheMessagesAndGivesTheSelectedOne) {
    QWidget screenView;
    auto stored = MessageListKey({"GA", "PLEASE HOLD", "", "\xE9T\xC9"});
    CTddListKey key(*stored, nullptr);
    EXPECT_EQ(key.GetSelection(), -1);  // no list yet

    EXPECT_EQ(key.Setup(0, &screenView), 1);
    QListWidget* list = key.GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), &screenView);
    EXPECT_EQ(list->objectName(), QStringLiteral("1000"));
    // The up face: the key less border and bevel (4 + 4).
    EXPECT_EQ(list->geometry(), QRect(18, 28, 184, 134));
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("PLEASE HOLD"));
    EXPECT_EQ(list->item(3)->text(), QString::fromUtf8("\xC3\xA9T\xC3\x89"));

    EXPECT_EQ(key.GetSelection(), -1);
    list->setCurrentRow(1);
    EXPECT_EQ(key.GetSelection(), 1);
    EXPECT_EQ(key.GetMessageText(1), "PLEASE HOLD");
    EXPECT_EQ(key.GetMessageText(3), "\xE9T\xC9");
    for (const int row : {-1, 4, 100}) {
        EXPECT_EQ(key.GetMessageText(row), "") << row;
    }

    // A second set-up builds the list again, once.
    EXPECT_EQ(key.Setup(0, &screenView), 1);
    EXPECT_EQ(screenView.findChildren<QListWidget*>().size(), 1);
}

// Without its message list the key is not ready and makes no list box; the
// list box goes with the key.
TEST(CTddListKeyTest, NoMessageListNoListAndTheListGoesWithTheKey) {
    QWidget screenView;
    auto plain = MakeDisplayKey(1, 200, 150);
    CTddListKey without(*plain, nullptr);
    EXPECT_EQ(without.Setup(0, &screenView), 0);
    EXPECT_EQ(without.GetList(), nullptr);
    EXPECT_EQ(without.GetMessageText(0), "");

    auto stored = MessageListKey({"GA"});
    QPointer<QListWidget> list;
    {
        CTddListKey key(*stored, nullptr);
        key.Setup(0, &screenView);
        list = key.GetList();
        ASSERT_FALSE(list.isNull());
    }
    EXPECT_TRUE(list.isNull());
}

}  // namespace
