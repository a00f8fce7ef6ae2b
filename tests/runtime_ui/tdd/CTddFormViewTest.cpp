/*
 * Feeds text to the TDD view piece by piece or as a whole and compares two results: the stored
 * strings returned by its getters, which break lines with a carriage return and line feed, and the
 * text shown in its read-only panes, where a break reads back as a single line feed. Pane 1124
 * shows received text and pane 1123 sent text. A last test checks the labels, ids and layout.
 */
#include "runtime/ui/tdd/CTddFormView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

TEST(CTddFormViewTest, ReceivedCharactersBreakTheLineAtACarriageReturn) {
    CTddFormView view;
    for (char c : {'H', 'i', '\r', 'O', 'K'}) {
        view.AppendReceivedChar(c);
    }
    // Only the carriage return was sent, yet the stored text holds the full pair, so the view
    // supplies the line feed itself.
    EXPECT_EQ(view.GetReceivedText(), "Hi\r\nOK");
    EXPECT_EQ(Control<QPlainTextEdit>(view, "1124").toPlainText(), QStringLiteral("Hi\nOK"));
    EXPECT_EQ(view.GetSentText(), "");

    // A line feed after a carriage return set with the text pairs with it; a
    // line feed alone shows nothing.
    view.SetTexts("ab\r", "");
    // This feed completes the pair begun by the stored "ab\r", so no second break appears before
    // the c. The feed after the c has no carriage return before it: the stored text keeps it, but
    // the pane runs on as "cd".
    view.AppendReceivedChar('\n');
    view.AppendReceivedChar('c');
    view.AppendReceivedChar('\n');
    view.AppendReceivedChar('d');
    EXPECT_EQ(view.GetReceivedText(), "ab\r\nc\nd");
    EXPECT_EQ(Control<QPlainTextEdit>(view, "1124").toPlainText(), QStringLiteral("ab\ncd"));
}

TEST(CTddFormViewTest, SentMessagesGoOnLinesOfTheirOwnWithoutALeadingBreak) {
    CTddFormView view;
    view.AppendSentText("A");
    view.AppendSentText("B");
    EXPECT_EQ(view.GetSentText(), "A\r\nB");
    EXPECT_EQ(Control<QPlainTextEdit>(view, "1123").toPlainText(), QStringLiteral("A\nB"));
    EXPECT_EQ(view.GetReceivedText(), "");
}

TEST(CTddFormViewTest, SetAndClearReplaceBothPanes) {
    CTddFormView view;
    view.AppendReceivedChar('x');
    view.AppendSentText("y");
    view.SetTexts("Go\r\nahead", "Help\r\nis coming");
    EXPECT_EQ(view.GetReceivedText(), "Go\r\nahead");
    EXPECT_EQ(view.GetSentText(), "Help\r\nis coming");
    EXPECT_EQ(Control<QPlainTextEdit>(view, "1124").toPlainText(), QStringLiteral("Go\nahead"));
    // A later message still starts a line of its own.
    view.AppendSentText("OK");
    EXPECT_EQ(view.GetSentText(), "Help\r\nis coming\r\nOK");

    view.ClearTexts();
    EXPECT_EQ(view.GetReceivedText(), "");
    EXPECT_EQ(view.GetSentText(), "");
    EXPECT_TRUE(Control<QPlainTextEdit>(view, "1123").toPlainText().isEmpty());
    // Clearing also resets the line start: the next message is again the first one and gets no
    // break before it.
    view.AppendSentText("A");
    EXPECT_EQ(view.GetSentText(), "A");
}

TEST(CTddFormViewTest, InitialUpdateLaysTheControlsOutOverTheClientArea) {
    CTddFormView view;
    EXPECT_EQ(view.objectName(), QStringLiteral("178"));
    EXPECT_EQ(Control<QLabel>(view, "1125").text(), QStringLiteral("TDD Receive"));
    EXPECT_EQ(Control<QLabel>(view, "1126").text(), QStringLiteral("TDD Send"));
    EXPECT_TRUE(Control<QPlainTextEdit>(view, "1124").isReadOnly());
    EXPECT_TRUE(Control<QPlainTextEdit>(view, "1123").isReadOnly());
    ExpectNamedControls(view);

    // A one-pixel border leaves a client area of 200 by 151: the panes get
    // (151 - 2 * 20) / 2 = 55 pixels each.
    view.setGeometry(10, 10, 202, 153);
    view.OnInitialUpdate();
    ASSERT_EQ(view.contentsRect(), QRect(1, 1, 200, 151));
    const int h = CTddFormView::SystemFontHeight();
    // The expected rectangles are fixed numbers that hold only for this font height: a label is 16
    // + 4 = 20 pixels high.
    ASSERT_EQ(h, 16);
    // The controls start 2 pixels inside the client area's corner (1 + 2 = 3) and stack without
    // gaps: 3 + 20 = 23, 23 + 55 = 78, 78 + 20 = 98.
    EXPECT_EQ(Control<QLabel>(view, "1125").geometry(), QRect(3, 3, 196, 20));
    EXPECT_EQ(Control<QPlainTextEdit>(view, "1124").geometry(), QRect(3, 23, 196, 55));
    EXPECT_EQ(Control<QLabel>(view, "1126").geometry(), QRect(3, 78, 196, 20));
    EXPECT_EQ(Control<QPlainTextEdit>(view, "1123").geometry(), QRect(3, 98, 196, 55));
    EXPECT_EQ(Control<QLabel>(view, "1126").font(), CTddFormView::SystemFont());
}

}  // namespace
