#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/keys/e911/CAliTextView.h"
#include "tests/rack/probe/CProbeKeyView.h"

class CProbeReporter;

// An ALI display's key view on the probe: it keeps the record it is given
// and reports it ("ali shown TEXT", line breaks as \n).
class CProbeAliView final : public CProbeKeyView, public CAliTextView {
public:
    CProbeAliView(CProbeReporter& reporter, std::unique_ptr<CData> function);

    void SetAliRecord(std::string_view record) override;
    void ClearText() override { m_text.clear(); }
    const std::string& GetText() const override { return m_text; }

private:
    CProbeReporter& m_reporter;
    std::string m_text;
};
