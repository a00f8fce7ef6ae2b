/*
 * Gives the assignment key tests a way to make real keys on a view that records what it is shown.
 * Key builds the view, the function and its handler, Press and Release run the normal key flow on
 * them, and View gives access to the recorded look. The selected position and the pending mode are
 * shared by the whole process, so the fixture resets them around each test.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/assign/CAssignmentListView.h"
#include "runtime/keys/core/CListControlView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

// A key view that also keeps what the list and latched-look calls show.
class CAssignTestView : public CTestKeyView, public CAssignmentListView, public CListControlView {
public:
    using CTestKeyView::CTestKeyView;

    // Keeps the text for look 1 with code 12, the caption shown while latched, and drops other
    // texts.
    int SetAttributeText(short look, short code, std::string_view text) override {
        if (look == 1 && code == 12) {
            m_latchedCaption = std::string(text);
        }
        return 1;
    }
    void ClearRows() override { m_rows.clear(); }
    void AddRow(std::string_view position, int number, std::string_view channel) override {
        m_rows.push_back(std::string(position) + "|" + std::to_string(number) + "|" + std::string(channel));
    }
    void DeleteAllItems() override { m_items.clear(); }
    void InsertItem(int row, std::string_view text, int) override {
        // The row must lie between 0 and the present count; items from that row on move down by
        // one.
        m_items.insert(m_items.begin() + row, std::string(text));
    }
    void SetItemText(int, int, std::string_view) override {}
    // The row must exist, as it is not checked.
    void DeleteItem(int row) override { m_items.erase(m_items.begin() + row); }
    void EnsureVisible(int) override {}
    int GetItemCount() const override { return static_cast<int>(m_items.size()); }

    std::string m_latchedCaption;
    std::vector<std::string> m_rows;
    std::vector<std::string> m_items;
};

// The program's card table with the cards a test adds; notifications go
// through the real handler registries, packets are captured, and the
// selected assignment position starts and ends as none.
class CAssignKeyTest : public CKeyHandlerTest {
protected:
    using Bytes = std::vector<uint8_t>;

    CAssignKeyTest() { SetSelectedAssignmentPosition(kNoAssignmentPosition); }
    ~CAssignKeyTest() override {
        // The pending mode is a pointer to a key owned by a test, so it may not stay set for the
        // next one.
        SetPendingModeFunction(nullptr);
        SetSelectedAssignmentPosition(kNoAssignmentPosition);
    }

    // Ownership passes from the data to the view and from the view to the key. The caption is set
    // before the handler is created.
    std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data, std::string caption = {},
                                     int behaviour = 1) {
        auto view = std::make_unique<CAssignTestView>(std::move(data), behaviour);
        view->SetCaption(caption);
        auto key = std::make_unique<CRtFunction>(std::move(view));
        key->CreateHandler(0);
        return key;
    }
    static CAssignTestView& View(const CRtFunction& key) {
        // The cast is to a reference, so a key on another kind of view throws instead of giving
        // null.
        return dynamic_cast<CAssignTestView&>(*key.GetKeyView());
    }
    template <class H>
    static H& Handler(const CRtFunction& key) {
        return dynamic_cast<H&>(*key.GetHandler());
    }
    static int Press(CRtFunction& key) { return RunKeyPressFlow(key, 1, nullptr); }
    static int Release(CRtFunction& key) { return RunKeyPressFlow(key, 0, nullptr); }

    // Declared before the guard, which takes its address and is destroyed first.
    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_routing{&m_registry};
    CCapturingTxThread m_tx;
};
