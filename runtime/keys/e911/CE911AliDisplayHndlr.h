#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "platform/CTime.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The E911 ALI Display key: the location record of the last E911 call taken
// at this position, or of the last ALI data request of its group. It sends
// the shown record to the network server to be printed or faxed when its
// group's ALI Display Print or ALI Send FAX key asks.
class CE911AliDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911AliDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911AliDisplay;
    // Events (value: a line key, the group for 14, 30 and 31, or -1 for 13
    // after an ALI data request).
    static constexpr int kEventAliReceived = PhoneEvent::AliData;
    static constexpr int kEventLineOnline = PhoneEvent::LineOnline;
    static constexpr int kEventLineIdle = PhoneEvent::LineIdle;
    // The value of event 13 for the ALI of a data request.
    static constexpr intptr_t kRequestedAli = -1;
    // The number text keeps at most 35 characters.
    static constexpr size_t kNumberTextMax = 35;
    // A line's ALI text is read into this many bytes.
    static constexpr size_t kAliTextSize = 1024;

    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Shows the line's ALI record and remembers the call it belongs to.
    void ShowLineAli(CPhoneLine& line);
    // Sends the shown record to the network server to be printed (fax 0)
    // or faxed to the number (fax 1), with the operator's message when not
    // empty; tells the operator why when it cannot.
    void SendAliToServer(int fax, std::string_view faxNumber, std::string_view message);

    // The group of the key's function data; 0 without data.
    int GetGroup() const;
    int IsByRequest() const { return m_nByRequest; }
    const std::string& GetNumberText() const { return m_strNumberText; }
    CTime GetTimeShown() const { return m_timeShown; }
    uint32_t GetEventTime() const { return m_dwEventTime; }
    const std::string& GetLineName() const { return m_strLineName; }

    // The number text of a call: the formatted number, then "/" and the
    // formatted second number when there is one, at most 35 characters.
    static std::string MakeNumberText(std::string_view number, std::string_view second);

    // The demo record Demo Mode shows: 382 characters laid out like a real
    // record.
    static std::string DemoAliRecord();

private:
    // Event 13 for a data request: the requested ALI when the request was
    // this key's group's.
    void ShowRequestedAli();
    void OnPrintOrFax(int fax, const void* source);

    int32_t m_nByRequest = 0;
    std::string m_strNumberText;
    CTime m_timeShown;
    uint32_t m_dwEventTime = 0;
    std::string m_strLineName;
};
