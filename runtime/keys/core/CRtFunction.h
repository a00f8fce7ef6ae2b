#pragma once

#include <cstdint>
#include <memory>

#include "platform/CObject.h"

class CKeyView;
class CKeyPressHndlr;
class CPositionRuntime;

// A key at run time: the drawn key (none for a macro step) paired with the
// handler that gives it its behaviour. Both are owned. The screen document
// makes one per loaded key and calls CreateHandler(0); a macro step makes
// one without a view and calls CreateHandler with the step's function type.
//
// A runtime function belongs to one running position and hands it to its
// handler when the handler is attached. The running position is one object
// for the life of the program (a reset puts its contents back, the object
// stays), so the reference stays valid while the function lives.
class CRtFunction : public CObject {
    DECLARE_SERIAL_CLASS(CRtFunction)
public:
    // No key view (a macro step's), no handler yet; the program's running
    // position (a function made by class name has no other to take).
    CRtFunction();
    // Stores the key view (none allowed); no handler yet; the program's
    // running position.
    explicit CRtFunction(std::unique_ptr<CKeyView> keyView);
    // The same, in the given running position.
    explicit CRtFunction(CPositionRuntime& runtime, std::unique_ptr<CKeyView> keyView = nullptr);
    CRtFunction(const CRtFunction&) = delete;
    CRtFunction& operator=(const CRtFunction&) = delete;
    // Deletes the handler first (it leaves every registry while the view it
    // may reach still exists), then the key view.
    ~CRtFunction() override;

    // Replaces the handler by a new one of the handler class of the function
    // type: the key view's type when there is a view (the argument is then
    // ignored), else `functionTypeId`. The new handler is attached to this
    // object, registered, then initialised, in that order. Without a handler
    // class of its own the type gets a plain CKeyPressHndlr.
    void CreateHandler(uint16_t functionTypeId);
    // Replaces the handler by one made elsewhere (none allowed), wired as
    // CreateHandler wires its own: attached, registered, initialised.
    void InstallHandler(std::unique_ptr<CKeyPressHndlr> handler);

    CPositionRuntime& Runtime() const { return *m_pRuntime; }
    CKeyView* GetKeyView() const { return m_pKeyView.get(); }
    CKeyPressHndlr* GetHandler() const { return m_pHandler.get(); }

private:
    CPositionRuntime* m_pRuntime;  // not owned, never null
    std::unique_ptr<CKeyView> m_pKeyView;
    std::unique_ptr<CKeyPressHndlr> m_pHandler;
};
