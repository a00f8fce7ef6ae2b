#pragma once

class COpfnMacro;
class COpfnMacroArray;
class CKeyPressHndlr;
class CRtFunction;

// The key handler of a built macro step; null when the step is not built.
CKeyPressHndlr* GetStepHandler(const COpfnMacro& step);

// Appends the steps for a key pressed while the macro is recorded (see
// COpfnMacroArray::AddKeySteps): the key's off caption, name, screen title
// and function object come from its key view. -1 when the key, its view or
// its function object is missing.
int AddKeySteps(COpfnMacroArray& macro, const CRtFunction* key);
