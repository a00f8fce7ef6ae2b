#pragma once

#include <functional>

#include "runtime/ui/screens/CScreenKeyInput.h"

class CUIHndlr;

// The screen views' road to the key handlers: every key action takes the
// key press flow. A press or release is offered first to the handler of the
// pending modal key function, which may take it; otherwise, while the UI
// handler exists, the pressed key's handler is asked whether the key may
// act, the key view follows the pointer, and a result of 0 or more goes on
// to the key's handler. A slider's moves take the same road without the
// modal offer.
class CScreenKeyRouter : public CScreenKeyInput {
public:
    // Cursor resources: elsewhere and over the modal key while a macro is
    // recorded, and while the on-key help waits for a key.
    enum { CursorMacroElsewhere = 4, CursorMacroOwnKey = 103, CursorKeyHelp = 104 };
    // "On Key Help".
    static constexpr int kOnKeyHelpType = 38;

    // `uiHandler` may be null: then only the modal function hears presses.
    explicit CScreenKeyRouter(CUIHndlr* uiHandler = nullptr) : m_pUIHndlr(uiHandler) {}

    void SetUIHandler(CUIHndlr* uiHandler) { m_pUIHndlr = uiHandler; }
    // Whether a run-time macro is being recorded; by default the position's
    // macro recording tells.
    void SetMacroRecordingSource(std::function<bool()> source) { m_macroRecording = std::move(source); }

    void OnKeyAction(CRtFunction* key, int action, CCanvas& dc, QPoint point) override;
    // While a macro is recorded, or the on-key help waits, the modal
    // function hears a release on its own key, by which it leaves its mode.
    bool OnDoubleClickOutside() override;
    void OnRightButton(CRtFunction* key, bool down) override;
    const CRtFunction* ModalKey() const override;
    QCursor CursorAt(const CRtFunction* key) const override;

    // The cursor of a cursor resource.
    static QCursor CursorResource(int id);

private:
    bool IsMacroRecording() const;

    CUIHndlr* m_pUIHndlr;
    std::function<bool()> m_macroRecording;
};
