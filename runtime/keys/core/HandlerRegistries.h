#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/CWordListMapOf.h"
#include "runtime/core/app/RuntimeGlobals.h"

class CKeyPressHndlr;

// A map from a 16-bit key to the key handlers that want to hear about it.
// The lists never own the handlers; a handler takes itself out before it goes.
using CHandlerListMap = CWordListMapOf<CKeyPressHndlr>;

// Handlers by circuit address (cards, channels, receivers, lines).
CHandlerListMap& ResourceRegistry();
// Handlers by function type id.
CHandlerListMap& FunctionTypeRegistry();
// Assignable channel keys by assignment number (1 to 64).
CHandlerListMap& AssignableChannelRegistry();
// Patch group number -> the circuit addresses of the channels in that group
// (the runtime core's patch group status handling fills it).
CChannelKeyListMap& PatchGroupRegistry();

// One handler per key caption. A later handler with the same caption takes
// the earlier one's place; a handler leaves when it is destroyed, so a
// lookup never finds a handler that is gone. Main thread only.
class CCaptionRegistry {
public:
    // Enters the handler under the caption; nothing for an empty caption.
    void Set(std::string_view caption, CKeyPressHndlr* handler);
    // The handler under the caption; null when none.
    CKeyPressHndlr* Find(std::string_view caption) const;
    // Takes the handler out, wherever it is listed.
    void RemoveHandler(const CKeyPressHndlr* handler);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_byCaption.size()); }

private:
    std::map<std::string, CKeyPressHndlr*, std::less<>> m_byCaption;
    std::unordered_map<const CKeyPressHndlr*, std::string> m_captionOf;
};

// Encoder single-button keys by caption.
CCaptionRegistry& SingleButtonRegistry();
// Macro, select group and volume macro keys by caption.
CCaptionRegistry& NamedMacroRegistry();
// Takes a handler out of both caption registries (its destructor does).
void RemoveFromCaptionRegistries(const CKeyPressHndlr* handler);

// Calls OnNotify (function type, first, second, source) of every handler
// listed under the function type, in list order; the last handler's result,
// 0 when none is listed. A handler may take itself out while it is told.
intptr_t NotifyFunctionTypeHandlers(int functionType, intptr_t first, intptr_t second, const void* source);
// Calls OnStatus (event, value, state, source) of every handler listed under
// the circuit address, then of those under the same circuit on the linked
// redundant card. Returns 0.
int NotifyResourceHandlers(uint16_t address, int event, intptr_t value, intptr_t state, const void* source);

// After the position's channel assignment changed: every key of the
// assignable channel number updates its channel-assigned flag, and the views
// of the keys whose flag changed are repainted.
void RefreshAssignableChannel(int channel);
// RefreshAssignableChannel for every assignable channel number (0 to 64)
// that has keys listed, as when the screens become ready.
void RefreshAssignableChannels();
