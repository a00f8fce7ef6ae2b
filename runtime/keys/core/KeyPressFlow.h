#pragma once

class CCanvas;
class CKeyPressHndlr;
class CRtFunction;

// What a key event does, in the order the screen view, the macro steps and
// the local UDP control all follow:
// 1. While a key holds the pending modal mode, its handler's OnOtherKey
//    hears the event first; when it consumes the event nothing else happens.
// 2. Otherwise the key's own handler: CanPress (which may refuse the event
//    and tell the operator why), then the key view's pointer handling (a key
//    without a view gives 0), then, when that result is not negative,
//    OnKey with the event and the result.
// Returns 1 when the event was consumed by the pending mode or delivered to
// OnKey, 0 when it was refused or dropped. Main thread only.
int RunKeyPressFlow(CRtFunction& key, int event, CCanvas* dc);
// The same for a handler that may stand without a key of its own (a
// temporary handler of a command): the key is the handler's runtime
// function; a handler without one skips the pending mode step.
int RunKeyPressFlow(CKeyPressHndlr& handler, int event, CCanvas* dc);
