#pragma once

#include <memory>

class CKeyPressHndlr;
class COpfnMacro;
class COpfnMacroArray;

// The step runner of the macros: a step's key handler is pressed and
// released as if the operator touched a key, through the same handler
// operations. A step may wait (a time delay keeps the screens alive while
// it waits, and what they do may destroy the macro): `alive` (when given)
// expires when the macro goes, and the run then ends without touching the
// steps; so it does when the wait saw the program leave (StopMacroRun).

// Runs one step. With `macroKey`, a step that is not released at once is
// left pressed and the macro key becomes the pending mode key (its next
// touch releases the step). 1 pressed and released, 0 left pressed or
// nothing to release, -1 refused (or the macro went).
int RunStep(CKeyPressHndlr& handler, CKeyPressHndlr* macroKey, COpfnMacro& step,
            const std::weak_ptr<void>* alive = nullptr);

// Runs the steps in order (an empty step is skipped); the last one with
// `macroKey` when given, and the run stops there. The index reached (the
// step count when all ran without a macro key); -1 when a step has no
// handler or is refused, or the macro went.
int RunSteps(COpfnMacroArray& steps, CKeyPressHndlr* macroKey, const std::weak_ptr<void>* alive = nullptr);
