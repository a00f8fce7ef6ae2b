#pragma once

#include <string>
#include <vector>

#include "runtime/keys/core/COperatorDialogHost.h"

class COpfnMacro;
class COpfnMacroArray;

// What the macro list does to a Macro Run Mode key's steps, without its
// window: the lines it shows, the recorded steps inserted above or below the
// lines chosen, the chosen steps deleted, and its close, which always empties
// the recorder. Rows are the steps' indexes; rows out of range are ignored.
// Main thread only.
class CMacroList {
public:
    // Ends the list: IDOK.
    static constexpr int kOk = 1;
    // Ends the list and starts recording.
    static constexpr int kStartList = COperatorDialogHost::kStartList;
    // The step's first text is cut to this length in its line.
    static constexpr size_t kFirstTextLength = 25;

    // Both outlive the list.
    CMacroList(COpfnMacroArray& steps, COpfnMacroArray& recorder);

    // On opening: an empty macro takes what the recorder holds (as Insert
    // Below with nothing chosen).
    void Open();

    // The step's first text (cut), a tab, its second text; every carriage
    // return and line feed shown as a blank. An empty step shows a tab.
    static std::string LineText(const COpfnMacro* step);
    std::vector<std::string> Lines() const;

    // Copies of the recorded steps, in their recorded order, before the
    // first row chosen (at the top when none is), or after the last one (at
    // the end when none is). Each copy holds a key handler of its own built
    // from the recorded function and the recorded caption, key name and
    // screen text; one whose handler cannot be built is left out. False when
    // nothing was inserted (the recorder holds nothing).
    bool InsertAbove(const std::vector<int>& chosen);
    bool InsertBelow(const std::vector<int>& chosen);
    // Deletes the chosen steps with their handlers.
    void Delete(const std::vector<int>& chosen);

    // Empties the recorder; returns kStartList or kOk.
    int Close(bool startList);

private:
    bool InsertAt(size_t index);
    std::vector<size_t> ValidRows(const std::vector<int>& chosen) const;

    COpfnMacroArray& m_steps;
    COpfnMacroArray& m_recorder;
};
