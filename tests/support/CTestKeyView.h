/*
 * Stands in for a key on a screen: the overrides store what a handler asks for in public fields,
 * which a test reads back or sets beforehand. Nothing is painted, so canvases are ignored and
 * requests to redraw or prepare colours only raise counters. SetState and HandlePointer write the
 * same m_nState, so the later call wins.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "model/CData.h"
#include "runtime/keys/core/CKeyView.h"

// A key view without a screen, for tests of the key handlers: it owns its
// function object, keeps its state, caption, name and screen title, and
// counts the pointer events handed to it.
class CTestKeyView : public CKeyView {
public:
    explicit CTestKeyView(std::unique_ptr<CData> function = nullptr, int behaviourKind = 2)
        : m_pFunction(std::move(function)), m_nBehaviourKind(behaviourKind) {}

    CData* GetFunctionData() const override { return m_pFunction.get(); }
    // A key without a function answers type 0, so this may be called while GetFunctionData gives
    // null.
    int GetFunctionType() const override {
        return m_pFunction != nullptr ? m_pFunction->FunctionTypeId() : 0;
    }
    int GetBehaviourKind() const override { return m_nBehaviourKind; }
    // The event code itself becomes the state, and the answer is whatever the test left in
    // m_nPointerResult.
    int HandlePointer(int event, CCanvas*) override {
        ++m_nPointerEvents;
        m_nState = event;
        return m_nPointerResult;
    }
    void SetState(int state, CCanvas*, int) override { m_nState = state; }
    int GetState() const override { return m_nState; }
    int SetAttribute(short look, short code, int value) override {
        m_attributes[{look, code}] = value;
        return 1;
    }
    int SetAttributeText(short, short, std::string_view) override { return 1; }
    int SetStatusLine(int, std::string_view, uint32_t, uint32_t) override { return 0; }
    void ClearStatusLine(int) override {}
    // Keeps the first 31 characters: a caption of 40 loses its last 9.
    void SetCaption(std::string_view text) override { m_strCaption = std::string(text.substr(0, 31)); }
    // Points into m_strCaption, so it must not be kept across a SetCaption or beyond the view's
    // life.
    const char* GetCaption() const override { return m_strCaption.c_str(); }
    void SetFlashing(int on) override { m_nFlashing = on; }
    void PrepareLookColours() override { ++m_nLooksPrepared; }
    void SetShown(int shown) override { m_nShown = shown; }
    int IsShown() const override { return m_nShown; }
    QRect GetRect() const override { return {0, 0, 80, 40}; }
    void InvalidateView() override { ++m_nInvalidated; }
    std::string GetKeyName() const override { return m_strKeyName; }
    std::string GetScreenTitle() const override { return m_strScreenTitle; }

    std::unique_ptr<CData> m_pFunction;
    int m_nBehaviourKind;
    int m_nState = 0;
    int m_nPointerResult = 1;
    int m_nPointerEvents = 0;
    int m_nFlashing = 0;
    int m_nShown = 1;
    int m_nInvalidated = 0;
    int m_nLooksPrepared = 0;
    // The last value set per (look, code).
    std::map<std::pair<short, short>, int> m_attributes;
    std::string m_strCaption;
    std::string m_strKeyName;
    std::string m_strScreenTitle;
};
