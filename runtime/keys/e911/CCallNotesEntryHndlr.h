#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "platform/CTime.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

#include "runtime/keys/e911/CCallNotesWindow.h"

// The Call Notes Entry key: opens the "Enter Call Notes" dialog for the
// call last answered at this position; the notes go to the network server.
// The main frame and the telephone line controller tell it of each call
// answered here with (155, 2, line key).
class CCallNotesEntryHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CCallNotesEntryHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::CallNotesEntry;
    static constexpr int kEventLineAnswered = PhoneEvent::LineOnline;

    CCallNotesEntryHndlr();
    ~CCallNotesEntryHndlr() override;
    CCallNotesEntryHndlr(const CCallNotesEntryHndlr&) = delete;
    CCallNotesEntryHndlr& operator=(const CCallNotesEntryHndlr&) = delete;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // The dialog's OK: the notes (when not empty) go to the network server,
    // then the dialog closes as with Cancel.
    void SubmitNotes(std::string_view notes);
    // The dialog's Cancel: it is hidden and the pop-up screens refreshed.
    void CancelNotes();

    const std::string& GetLineName() const { return m_strLineName; }
    CTime GetCallTime() const { return m_callTime; }
    bool IsDialogShown() const { return m_nDialogShown != 0; }

private:
    std::string m_strLineName;
    CTime m_callTime;
    std::unique_ptr<CCallNotesWindow> m_pDialog;
    int32_t m_nDialogShown = 0;
};
