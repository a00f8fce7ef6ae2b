#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tests/rack/probe/CProbeKeyView.h"

class CProbeReporter;

// A latching key view of the probe's keys that keeps its caption and
// reports each change of what an operator would see, one line each, under
// the key's name:
//
//   NAME state S         the key's state became S (1 latched or lit)
//   NAME flashing F      the key started (1) or stopped (0) flashing
//   NAME caption TEXT    the caption of its latched look became TEXT (not
//                        reported when it is cleared)
//   NAME status N TEXT   its status line N shows TEXT
//   NAME status N clear  its status line N was emptied
class CProbeReportingView : public CProbeKeyView {
public:
    CProbeReportingView(CProbeReporter& reporter, std::string name, std::unique_ptr<CData> function,
                        std::string caption = {});

    int GetBehaviourKind() const override { return 1; }
    void SetState(int state, CCanvas* dc, int redraw) override;
    void SetFlashing(int on) override;
    int SetAttributeText(short look, short code, std::string_view text) override;
    void SetCaption(std::string_view text) override;
    const char* GetCaption() const override { return m_caption.c_str(); }
    int SetStatusLine(int n, std::string_view text, uint32_t textColour, uint32_t backColour) override;
    void ClearStatusLine(int n) override;

private:
    CProbeReporter& m_reporter;
    std::string m_name;
    std::string m_caption;
    std::string m_latchedCaption;
    int m_nFlashing = 0;
    std::map<int, std::string> m_statusLines;
};
