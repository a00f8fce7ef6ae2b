/*
 * Stands in for a screen key: it turns pointer events into a key state and records what handlers
 * make it show. HandlePointer and SetState share the pair m_down and m_latched, from which
 * GetState works out the state. A momentary key needs only m_down, while a latching key is settled
 * only when both agree.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CData.h"
#include "runtime/keys/core/CKeyView.h"

// A key view without a window: a latching (1) or momentary (2) button that
// follows the pointer as the screen key does, keeps its caption and logs
// every state shown ("S1" for SetState (1) with redraw, "s1" without).
class CButtonKeyView : public CKeyView {
public:
    CButtonKeyView(std::unique_ptr<CData> function, int behaviour, std::string caption = "Key")
        : m_function(std::move(function)), m_behaviour(behaviour) {
        // The call reaches this class's own SetCaption, even for a derived view, because a
        // constructor does not dispatch further down.
        SetCaption(caption);
    }

    CData* GetFunctionData() const override { return m_function.get(); }
    int GetFunctionType() const override { return m_function ? m_function->FunctionTypeId() : 0; }
    int GetBehaviourKind() const override { return m_behaviour; }

    // A latching key takes two clicks, shown here as m_down/m_latched. The first press gives 1/0
    // and returns 1, its release gives 1/1 and returns -1. The second press changes nothing and
    // returns -1, and its release gives 0/0 and returns 1.
    int HandlePointer(int event, CCanvas*) override {
        if (m_behaviour == 2) {
            if (event == 1) {
                m_down = 1;
                return 1;
            }
            if (event == 0 && m_down == 1) {
                m_down = 0;
                return 1;
            }
            return -1;
        }
        if (m_behaviour != 1) {
            return 0;
        }
        if (event == 1) {
            if (m_down == 0 && m_latched == 0) {
                m_down = 1;
                return 1;
            }
            return -1;
        }
        if (event == 0 && m_down == 1) {
            if (m_latched == 1) {
                m_down = m_latched = 0;
                return 1;
            }
            m_latched = 1;
        }
        return -1;
    }
    void SetState(int state, CCanvas*, int redraw) override {
        // Setting both leaves a latching key settled: after SetState (1) the next full click
        // switches it off.
        m_down = m_latched = state;
        m_log.push_back((redraw != 0 ? "S" : "s") + std::to_string(state));
    }
    int GetState() const override {
        if (m_behaviour == 2) {
            return m_down;
        }
        if (m_behaviour != 1) {
            return -1;
        }
        // Between the first press and its release the two differ, and the state is reported as -1.
        return m_down == m_latched ? m_down : -1;
    }
    int SetAttribute(short, short, int) override { return 0; }
    int SetAttributeText(short, short, std::string_view) override { return 0; }
    int SetStatusLine(int n, std::string_view, uint32_t, uint32_t) override { return n; }
    void ClearStatusLine(int) override {}
    // Keeps at most 31 characters; shorter or empty text is taken whole.
    void SetCaption(std::string_view text) override { m_caption = std::string(text.substr(0, 31)); }
    const char* GetCaption() const override { return m_caption.c_str(); }
    void SetFlashing(int) override {}
    void SetShown(int shown) override { m_shown = shown; }
    int IsShown() const override { return m_shown; }
    QRect GetRect() const override { return {0, 0, 80, 40}; }
    void InvalidateView() override { m_log.emplace_back("invalidate"); }

    std::vector<std::string> m_log;

private:
    std::unique_ptr<CData> m_function;
    int m_behaviour;
    int m_down = 0;
    int m_latched = 0;
    int m_shown = 1;
    std::string m_caption;
};
