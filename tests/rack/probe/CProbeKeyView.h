#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "model/CData.h"
#include "runtime/keys/core/CKeyView.h"

// A key view without a screen for the probe's keys: it owns the key's
// function object and keeps the key state; everything it would draw is
// dropped. A key that reports what it shows derives from it.
class CProbeKeyView : public CKeyView {
public:
    explicit CProbeKeyView(std::unique_ptr<CData> function) : m_function(std::move(function)) {}

    CData* GetFunctionData() const override { return m_function.get(); }
    int GetFunctionType() const override { return m_function->FunctionTypeId(); }
    int GetBehaviourKind() const override { return 2; }
    int HandlePointer(int, CCanvas*) override { return 1; }
    void SetState(int state, CCanvas*, int) override { m_nState = state; }
    int GetState() const override { return m_nState; }
    int SetAttribute(short, short, int) override { return 1; }
    int SetAttributeText(short, short, std::string_view) override { return 1; }
    int SetStatusLine(int, std::string_view, uint32_t, uint32_t) override { return 0; }
    void ClearStatusLine(int) override {}
    void SetCaption(std::string_view) override {}
    const char* GetCaption() const override { return ""; }
    void SetFlashing(int) override {}
    void SetShown(int) override {}
    int IsShown() const override { return 1; }
    QRect GetRect() const override { return {0, 0, 80, 80}; }
    void InvalidateView() override {}

private:
    std::unique_ptr<CData> m_function;
    int m_nState = 0;
};
