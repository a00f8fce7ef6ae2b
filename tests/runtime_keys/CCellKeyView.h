#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/keys/radio/CChannelCellView.h"
#include "tests/support/CTestKeyView.h"

// A channel cell's key view without a screen: what the cell shows, logged
// in order ("A170" activity, "S177" state, "N:name" or "n:name" for a name
// with or without redraw, "P5" patch number, "I" band inverted), and the
// indicators each line shows now.
class CCellKeyView : public CTestKeyView, public CChannelCellView {
public:
    explicit CCellKeyView(std::unique_ptr<CData> function) : CTestKeyView(std::move(function), 2) {}

    void SetActivityIndicator(int code) override {
        m_log.push_back("A" + std::to_string(code));
        m_nActivity = code;
    }
    void SetStateIndicator(int code) override {
        m_log.push_back("S" + std::to_string(code));
        // Two state lines put codes from 180 on the second.
        (code >= 180 ? m_nState2 : m_nState1) = code;
    }
    void SetChannelName(std::string_view name, int redraw) override {
        m_log.push_back((redraw != 0 ? "N:" : "n:") + std::string(name));
        m_strName = std::string(name);
    }
    void SetPatchNumber(int patch) override { m_log.push_back("P" + std::to_string(patch)); }
    void InvertIndicatorBand() override {
        m_log.emplace_back("I");
        ++m_nInverted;
    }

    std::vector<std::string> m_log;
    int m_nActivity = 0;
    int m_nState1 = 0;
    int m_nState2 = 0;
    int m_nInverted = 0;
    std::string m_strName;
};
