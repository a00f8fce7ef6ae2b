#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/keys/core/COperatorDialogHost.h"

class CClockSetter;
class CNotificationHost;
class CPositionRuntime;

// The operator dialogs of the console, macro and trunking keys in the
// position program, installed for its lifetime: the macro list, the date and
// time, message text, on-screen keyboard and trunking name dialogs.
class CAppOperatorDialogHost : public COperatorDialogHost {
public:
    // The main frame hears of a clock set through `mainFrame`.
    CAppOperatorDialogHost(CPositionRuntime& runtime, CClockSetter& clock, CNotificationHost& mainFrame);
    ~CAppOperatorDialogHost() override;
    CAppOperatorDialogHost(const CAppOperatorDialogHost&) = delete;
    CAppOperatorDialogHost& operator=(const CAppOperatorDialogHost&) = delete;

    int RunMacroList(COpfnMacroArray& steps, COpfnMacroArray& recorder) override;
    int RunMessageText(std::string_view label, std::string_view text) override;
    int RunSetDateTime() override;
    int RunTouchKeyboard(std::string_view prompt, bool password, std::string& text) override;
    int RunGroupSelect(uint16_t& groupId) override;
    int RunUnitSelect(uint16_t& unitId, uint16_t& site, uint16_t& home) override;

private:
    CPositionRuntime& m_runtime;
    CClockSetter& m_clock;
    CNotificationHost& m_mainFrame;
};
