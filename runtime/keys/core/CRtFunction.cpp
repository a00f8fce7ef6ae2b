/*
 * Pairs a key view with its handler and controls the handler's life. CreateHandler picks the type
 * and builds the object, then InstallHandler wires it up, as it does for handlers built elsewhere.
 * The constructors end in the one that takes a runtime, so the runtime pointer is set before any
 * handler can ask for it.
 */
#include "runtime/keys/core/CRtFunction.h"

#include <new>

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/HandlerTypes.h"

IMPLEMENT_SERIAL_CLASS(CRtFunction, CObject, 0)

CRtFunction::CRtFunction() : CRtFunction(std::unique_ptr<CKeyView>()) {}

CRtFunction::CRtFunction(std::unique_ptr<CKeyView> keyView)
    : CRtFunction(ThePositionRuntime(), std::move(keyView)) {}

CRtFunction::CRtFunction(CPositionRuntime& runtime, std::unique_ptr<CKeyView> keyView)
    : m_pRuntime(&runtime), m_pKeyView(std::move(keyView)) {}

CRtFunction::~CRtFunction() {
    m_pHandler.reset();
    m_pKeyView.reset();
}

void CRtFunction::CreateHandler(uint16_t functionTypeId) {
    if (m_pKeyView != nullptr) {
        functionTypeId = static_cast<uint16_t>(m_pKeyView->GetFunctionType());
    }
    // The old handler goes before the new one is built, so the two are never registered together.
    // If memory runs out, the function is left with no handler.
    m_pHandler.reset();
    std::unique_ptr<CKeyPressHndlr> handler;
    try {
        handler = NewHandlerOfType(functionTypeId);
    } catch (const std::bad_alloc&) {
        return;  // the key is drawn but does nothing
    }
    InstallHandler(std::move(handler));
}

void CRtFunction::InstallHandler(std::unique_ptr<CKeyPressHndlr> handler) {
    // Resetting first means GetHandler answers null while the old handler is being destroyed,
    // instead of already naming its successor.
    m_pHandler.reset();
    m_pHandler = std::move(handler);
    if (m_pHandler == nullptr) {
        return;
    }
    // Attached first, so that registration and initialisation can reach this function, its view
    // and its runtime.
    m_pHandler->Attach(this);
    m_pHandler->RegisterHandler();
    m_pHandler->InitHandler();
}
