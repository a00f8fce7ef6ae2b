/*
 * Holds the lists through which events reach key handlers, and delivers those events. Handlers are
 * listed under a 16-bit key or a caption; the notify functions look up the key and call OnStatus
 * or OnNotify on the handlers found. Delivery goes through TellListed, which lets handlers change
 * the lists meanwhile. The assignable channel functions use the same path to update flags, and
 * repaint afterwards.
 */
#include "runtime/keys/core/HandlerRegistries.h"

#include <vector>

#include "platform/CNoDestructor.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CKeyView.h"

// The registries are never destroyed: handlers with static storage (the
// steps of the run-time macros kept in the model's map) leave them while the
// program's statics are being destroyed.
CHandlerListMap& ResourceRegistry() {
    // A function-local static is built on the first call, so a handler created during static
    // initialisation finds the registry ready.
    static CNoDestructor<CHandlerListMap> registry;
    return registry.Get();
}

CHandlerListMap& FunctionTypeRegistry() {
    static CNoDestructor<CHandlerListMap> registry;
    return registry.Get();
}

CHandlerListMap& AssignableChannelRegistry() {
    static CNoDestructor<CHandlerListMap> registry;
    return registry.Get();
}

CChannelKeyListMap& PatchGroupRegistry() {
    // Unlike its neighbours, this registry is obtained from the position runtime, so its lifetime
    // is decided there.
    return ThePositionRuntime().PatchGroupRegistry();
}

// Keeps the two maps inverse to each other: one caption per handler, one handler per caption. If
// h1 holds "A" and h2 is set under "A", h2 first loses its old caption, then h1's reverse entry
// goes and h2 takes the slot; h1 is then listed nowhere.
void CCaptionRegistry::Set(std::string_view caption, CKeyPressHndlr* handler) {
    if (caption.empty() || handler == nullptr) {
        return;
    }
    RemoveHandler(handler);
    auto found = m_byCaption.find(caption);
    if (found != m_byCaption.end()) {
        // A reverse entry left behind would let a later removal of the displaced handler erase its
        // successor's caption.
        m_captionOf.erase(found->second);
        found->second = handler;
    } else {
        found = m_byCaption.emplace(std::string(caption), handler).first;
    }
    m_captionOf[handler] = found->first;
}

CKeyPressHndlr* CCaptionRegistry::Find(std::string_view caption) const {
    const auto found = m_byCaption.find(caption);
    return found == m_byCaption.end() ? nullptr : found->second;
}

void CCaptionRegistry::RemoveHandler(const CKeyPressHndlr* handler) {
    const auto found = m_captionOf.find(handler);
    if (found == m_captionOf.end()) {
        return;
    }
    // The caption entry must go first, since the reverse entry holds the string that serves as its
    // key.
    m_byCaption.erase(found->second);
    m_captionOf.erase(found);
}

void CCaptionRegistry::RemoveAll() {
    m_byCaption.clear();
    m_captionOf.clear();
}

CCaptionRegistry& SingleButtonRegistry() {
    static CNoDestructor<CCaptionRegistry> registry;
    return registry.Get();
}

CCaptionRegistry& NamedMacroRegistry() {
    static CNoDestructor<CCaptionRegistry> registry;
    return registry.Get();
}

void RemoveFromCaptionRegistries(const CKeyPressHndlr* handler) {
    SingleButtonRegistry().RemoveHandler(handler);
    NamedMacroRegistry().RemoveHandler(handler);
}

namespace {

// Tells every handler listed under the key, in list order. The list is
// copied first, and a handler is told only while it is still listed: one
// that an earlier handler's answer took out, or destroyed, is passed over,
// and a handler may take itself out while it is told.
template <class Tell>
void TellListed(CHandlerListMap& registry, uint16_t key, Tell tell) {
    std::vector<CKeyPressHndlr*> listed;
    listed.reserve(static_cast<size_t>(registry.GetCount(key)));
    for (auto pos = registry.GetHeadPosition(key); pos;) {
        listed.push_back(registry.GetNext(pos));
    }
    for (CKeyPressHndlr* handler : listed) {
        // Only the pointer value is compared, before the handler itself is touched. Handlers added
        // during the pass are not told in it.
        if (registry.IsInList(key, handler)) {
            tell(*handler);
        }
    }
}

void TellResource(uint16_t address, int event, intptr_t value, intptr_t state, const void* source) {
    TellListed(ResourceRegistry(), address,
               [&](CKeyPressHndlr& handler) { handler.OnStatus(event, value, state, source); });
}

}  // namespace

intptr_t NotifyFunctionTypeHandlers(int functionType, intptr_t first, intptr_t second, const void* source) {
    intptr_t result = 0;
    TellListed(FunctionTypeRegistry(), static_cast<uint16_t>(functionType), [&](CKeyPressHndlr& handler) {
        // Each handler told overwrites the result of the one before it.
        result = handler.OnNotify(functionType, first, second, source);
    });
    return result;
}

int NotifyResourceHandlers(uint16_t address, int event, intptr_t value, intptr_t state, const void* source) {
    TellResource(address, event, value, state, source);
    uint16_t linked = 0;
    // The linked address is used only when the lookup reports one. A handler listed under both
    // addresses is told twice.
    if (GetLinkedAddress(address, linked) != 0) {
        TellResource(linked, event, value, state, source);
    }
    return 0;
}

void RefreshAssignableChannel(int channel) {
    std::vector<CKeyView*> changed;
    TellListed(AssignableChannelRegistry(), static_cast<uint16_t>(channel),
               [&changed](CKeyPressHndlr& handler) {
                   CKeyView* view = handler.GetKeyView();
                   // Must be read before UpdateCardFlag, or a change could not be detected. A
                   // handler without a view still updates its flag but causes no repaint.
                   const int before = view != nullptr ? view->GetChannelAssigned() : 0;
                   handler.UpdateCardFlag();
                   if (view != nullptr && view->GetChannelAssigned() != before) {
                       changed.push_back(view);
                   }
               });
    for (CKeyView* view : changed) {
        view->InvalidateView();
    }
}

void RefreshAssignableChannels() {
    constexpr int kLastAssignableChannel = 64;
    for (int channel = 0; channel <= kLastAssignableChannel; ++channel) {
        if (AssignableChannelRegistry().GetCount(static_cast<uint16_t>(channel)) > 0) {
            RefreshAssignableChannel(channel);
        }
    }
}
