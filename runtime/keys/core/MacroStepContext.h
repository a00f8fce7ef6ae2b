#pragma once

class COpfnMacro;

// The macro step whose key handler is being run (pressed or released by the
// step runner); null while no step runs. A handler run by a step reads its
// texts here (the step's caption names an encoder page, its screen text the
// screen a Window Done step hides). Main thread only.
const COpfnMacro* CurrentMacroStep();

// Ends every macro run now under way (the program is leaving): each step
// runner stops after the step it runs. Nothing while no step runs. The
// stop holds until the outermost run has ended.
void StopMacroRun();
bool IsMacroRunStopped();

// Makes `step` the current macro step while it lives (the step before comes
// back when it goes, so nested macros unwind in order).
class CMacroStepScope {
public:
    explicit CMacroStepScope(const COpfnMacro* step);
    ~CMacroStepScope();
    CMacroStepScope(const CMacroStepScope&) = delete;
    CMacroStepScope& operator=(const CMacroStepScope&) = delete;

private:
    const COpfnMacro* m_pPrevious;
};
