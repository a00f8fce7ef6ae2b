#pragma once

#include <vector>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CChangeScreen;

// The Change Screen key: shows its screen, after the operator typed the
// key's password on the on-screen keyboard when it has one (a wrong one
// shows "Incorrect password" and the screen stays). The key flashes while a
// channel cell on its screen shows a call, or a phone cell there rings.
class CChangeScreenHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChangeScreenHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChangeScreen;
    static constexpr int kCallLightChanged = ChangeScreenRefresh::CallLight;
    static constexpr int kRingingChanged = ChangeScreenRefresh::Ringing;

    CChangeScreenHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Function type 12, value 175 (a call light changed) or 176 (a line's
    // ringing changed): the key flashes anew; any other value stops it.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Takes the channel cell and phone cell keys of the target screen (none
    // when it is not open). Asked again before every flashing decision, so
    // a key that went since is never asked.
    void CollectCellHandlers();
    const std::vector<CKeyPressHndlr*>& ChannelCells() const { return m_channelCells; }
    const std::vector<CKeyPressHndlr*>& PhoneCells() const { return m_phoneCells; }

private:
    const CChangeScreen* Data() const;
    bool AnyCallLightOn() const;
    bool AnyLineRingingHere() const;

    std::vector<CKeyPressHndlr*> m_channelCells;  // not owned
    std::vector<CKeyPressHndlr*> m_phoneCells;    // not owned
};
