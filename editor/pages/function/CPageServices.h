#pragma once

#include <filesystem>
#include <functional>
#include <string>

class CEFJDatabase;
class CGroupInfo;
class CHintInfo;
class COpfnMacroArray;
class CQelMap;

// What the parameter pages need of the editor: the card cage map the
// targets come from, the help texts of the function types, the editor's
// work group and run-mode group with the group registry (the screen lists),
// the macro steps being recorded and the start of a recording for the key
// whose sheet is open, and the trunking database the EFJ pages name talk
// groups and units from. The editor fills it from its data; a missing part
// leaves the pages that use it empty.
struct CPageServices {
    const CQelMap* map = nullptr;
    CHintInfo* functionHints = nullptr;
    std::filesystem::path functionHintsFile;
    std::string* workGroup = nullptr;
    std::string* runGroup = nullptr;
    CGroupInfo* groups = nullptr;
    COpfnMacroArray* macroSteps = nullptr;
    std::function<void()> activatePendingMacroKey;
    const CEFJDatabase* efj = nullptr;
};
