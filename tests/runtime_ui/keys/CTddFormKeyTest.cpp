/*
 * Drives the key through the form widget's life: no form before Setup, a child of the given view
 * after it, and none once the key or that view is destroyed. Received characters and sent texts
 * pass through the key to the form, whose getters show the result. Feeding the key must also work
 * while no form exists.
 */
#include "runtime/ui/keys/CTddFormKey.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "runtime/ui/tdd/CTddFormView.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kTddDisplayType = 141;

TEST(CTddFormKeyTest, SetupPutsTheFormOverTheFaceAndTheKeyFeedsIt) {
    QWidget screenView;
    auto stored = MakeDisplayKey(kTddDisplayType, 200, 150);
    // The offset carries into the form's geometry: 10 + 8 = 18 and 20 + 8 = 28, with the size cut
    // on both sides to 200 - 16 = 184 and 150 - 16 = 134.
    stored->m_nX = 10;
    stored->m_nY = 20;
    CTddFormKey key(*stored, nullptr);
    // Nothing to feed before the form exists.
    key.AppendReceivedChar('x');
    EXPECT_EQ(key.GetForm(), nullptr);

    EXPECT_EQ(key.Setup(0, &screenView), 1);
    CTddFormView* form = key.GetForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), &screenView);
    EXPECT_EQ(form->objectName(), QStringLiteral("1000"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tdd Form"));
    // The up face: the key less border and bevel (4 + 4).
    EXPECT_EQ(form->geometry(), QRect(18, 28, 184, 134));
    EXPECT_EQ(screenView.findChild<CTddFormView*>(QStringLiteral("1000")), form);

    for (char c : {'G', 'A', '\r'}) {
        key.AppendReceivedChar(c);
    }
    // The second sent text starts a new line, whereas received characters run on until '\r', which
    // is stored as "\r\n".
    key.AppendSentText("A");
    key.AppendSentText("B");
    EXPECT_EQ(form->GetReceivedText(), "GA\r\n");
    EXPECT_EQ(form->GetSentText(), "A\r\nB");
    key.SetTexts("r", "s");
    EXPECT_EQ(form->GetReceivedText(), "r");
    key.ClearTexts();
    EXPECT_EQ(form->GetSentText(), "");
}

TEST(CTddFormKeyTest, TheFormGoesWithTheKeyOrWithTheView) {
    auto stored = MakeDisplayKey(kTddDisplayType, 200, 150);
    QWidget screenView;
    // QPointer turns null when its widget is deleted, so the test can see the deletion without
    // touching freed memory. The view outlives the key here, so the deletion must come from the
    // key.
    QPointer<CTddFormView> form;
    {
        CTddFormKey key(*stored, nullptr);
        key.Setup(0, &screenView);
        form = key.GetForm();
        ASSERT_FALSE(form.isNull());
    }
    EXPECT_TRUE(form.isNull());

    auto stored2 = MakeDisplayKey(kTddDisplayType, 200, 150);
    CTddFormKey key(*stored2, nullptr);
    {
        QWidget view;
        // The view dies first here and takes its child form along, so the key must not keep a
        // dangling pointer.
        key.Setup(0, &view);
    }
    EXPECT_EQ(key.GetForm(), nullptr);
    key.AppendSentText("no form");
}

}  // namespace
