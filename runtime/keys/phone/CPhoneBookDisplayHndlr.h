#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FunctionTypeIds.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneBookDial;

// The Phone Book Display key: carries out on its phone book list view what
// the Add, Delete, Edit, Search and Dial keys of the same phone book ask
// (type 74, first the phone book number, then the command), and dials the
// selected entry: on the line on line, or through the local CIC's DTMF
// dialer when the position's own telephone is off hook.
class CPhoneBookDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneBookDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneBookDisplay;
    // Commands.
    static constexpr int kAdd = 0;
    static constexpr int kDelete = 1;
    static constexpr int kEdit = 2;
    static constexpr int kDial = 3;
    static constexpr int kSearch = 4;
    static constexpr int kOkToDial = 5;
    static constexpr int kDialComplete = 6;
    static constexpr int kOnHook = 7;
    // The local dialer takes at most this many characters.
    static constexpr size_t kMaxLocalDigits = 64;
    static constexpr uint16_t kLocalDialLength = 71;
    // How long Demo Mode plays a local dial.
    static constexpr float kDemoDialSeconds = 2.0F;

    // What a local dial needs of the Dial key's settings, copied when the
    // dial starts so that the dial never reads a key that went meanwhile.
    struct LocalDial {
        std::string prefix;
        int32_t digitDuration = 0;
        int32_t digitGap = 0;
        float level = 0.0F;
    };

    CPhoneBookDisplayHndlr();
    ~CPhoneBookDisplayHndlr() override;

    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Dials the selected entry with the Dial key's settings.
    void DialSelected(const CPhoneBookDial& dial);
    // Only digits, blanks, '#', '(', ')', '*', ',' and '-', and not empty.
    static bool IsDialableNumber(std::string_view text);
    // Sends the pending local dial (78/0 to the local CIC).
    void DialLocally();
    // Appends the characters the local dialer takes ('0' to '9', '#', '*',
    // ',') while there are fewer than 64.
    static void AppendDialDigits(std::vector<uint8_t>& digits, std::string_view text);

    bool HasPendingDial() const { return m_pendingDial.has_value(); }

private:
    void EndLocalDial();
    void OnDemoDialEnd();

    std::optional<LocalDial> m_pendingDial;
    std::string m_strNumber;
    // Demo Mode's local dial: the handler's own timer, so a handler that
    // goes before it runs out is never resumed.
    CTimedObj m_demoTimer;
};

// Sends a phone book command for the key's phone book (the handler as the
// source) and puts the key up again: what the Add, Delete, Edit and Search
// keys do on a press.
void SendPhoneBookCommand(CKeyPressHndlr& handler, int command);
