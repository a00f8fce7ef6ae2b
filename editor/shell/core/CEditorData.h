#pragma once

#include <string>

#include "editor/shell/core/MacroRecording.h"
#include "model/hints/CHintInfo.h"
#include "model/screens/CGroupInfo.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "model/sysmap/CQelMap.h"

// What the editor keeps for its whole run: the card cage map, the group
// registry, the trunking database, the group names of the run, the size of
// the keys last copied and the macro recording. The application owns it
// and hands it to whatever needs it.
struct CEditorData {
    CQelMap m_map;
    CGroupInfo m_groups;
    CEFJDatabase m_efj;
    // Whether this run read the trunking database's file (at start-up when
    // trunking was on, or when it was switched on).
    bool m_bEfjRead = false;
    // The help texts of the function sheets (by function type) and of the
    // setup sheets (by section), from OPFN00.DAT and OPFN01.DAT.
    CHintInfo m_functionHints;
    CHintInfo m_setupHints;

    // The bounding size of the keys last copied to the clipboard.
    int m_cxClip = 0;
    int m_cyClip = 0;
    // The group screens are opened in and saved to by default.
    std::string m_strWorkGroup;
    // Always 1: enables Select All and keeps the key controls disabled.
    int m_bDesignMode = 1;
    // The run-mode group (the registry's current group) and its user name.
    std::string m_strUserName;
    std::string m_strRunGroup;

    // QELMAP.DAT was there but could not be read: the map holds defaults,
    // and the first save keeps the unreadable file aside.
    bool m_bMapUnreadable = false;

    CMacroRecording m_macro;

    // Whether the system map's trunking flag is set.
    bool TrunkingEnabled() const { return m_map.m_qelInfo.m_nEfjEnabled != 0; }
};
