#pragma once

class CCanvas;
class CKeyPressHndlr;
class CRtFunction;
class QPoint;

// One key event on its way to a key handler. Every source of key events
// fills one and runs it through RunKeyPressFlow: the screen views (through
// their key router), the local UDP control, macro steps, and whatever drives
// keys without a screen.
struct KeyPress {
    // Who sends the event, which decides the steps it takes.
    enum class From {
        // A key (with or without a key view): the pending mode hears it
        // first, and the key view follows the pointer.
        Key,
        // A command without an operator's pointer (the local UDP control):
        // no pending mode, no pointer step; the handler is told a view
        // result of 0.
        Command,
    };

    // The pressed key; null for a release where no key was pressed (only
    // the pending mode hears it) or for a command to a handler of its own.
    CRtFunction* key = nullptr;
    // Who hears the event; null: the key's own handler.
    CKeyPressHndlr* handler = nullptr;
    // 1 press, 0 release, 3 a slider's move, -1 a macro step's latching press.
    int event = 0;
    CCanvas* dc = nullptr;
    // Where the pointer is, for a press or move on the screen; null at no
    // particular point (a release is always at none).
    const QPoint* point = nullptr;
    From from = From::Key;
    // False: the handler is not asked whether the event may act.
    bool ask = true;
    // False: only the pending mode hears the event (the screen views while
    // the program's UI handler does not exist).
    bool deliver = true;
};

// What a key event does, in order:
// 1. Unless it is a move or a command, the handler of the key function that
//    holds the pending modal mode hears it first (OnOtherKey with the key,
//    null when none was pressed); when it consumes the event nothing else
//    happens.
// 2. Without a key and handler, or when it is not to be delivered, nothing
//    more happens.
// 3. The handler's CanPress may refuse the event (and tell the operator
//    why), or turn a latching press into a press.
// 4. The key view follows the pointer: its result is what the handler is
//    told (a key without a view, or a command, gives 0); a negative result
//    drops the event. A key without a handler only follows the pointer.
// 5. OnKey hears the event with the key view and the view's result (0 on a
//    release).
// Returns 1 when the event was consumed by the pending mode or delivered to
// OnKey, 0 when it was refused or dropped. Main thread only.
int RunKeyPressFlow(const KeyPress& press);

// A key's event at no particular point, as the key's own handler hears it.
inline int RunKeyPressFlow(CRtFunction& key, int event, CCanvas* dc) {
    return RunKeyPressFlow(KeyPress{.key = &key, .event = event, .dc = dc});
}
// The same for a handler that may stand without a key of its own: the key
// is the handler's runtime function; a handler without one is a command.
int RunKeyPressFlow(CKeyPressHndlr& handler, int event, CCanvas* dc);
