#pragma once

class CTakeoverTable;

// What the takeover keys and the status decoding need of the position
// program: its one takeover table, and the modal "Channel Position
// Takeover" dialog run on it. The program installs them before its worker
// threads start and removes them after they stopped; until then there is no
// table (a received takeover is not kept) and no dialog.
class CTakeoverHost {
public:
    virtual ~CTakeoverHost() = default;
    virtual CTakeoverTable& GetTakeoverTable() = 0;
    // Runs dialog 150 modally, without parent; its result (IDOK, IDCANCEL).
    virtual int RunTakeoverDialog() = 0;
};

// Installs (or removes, with null) them; the caller keeps ownership and
// removes them before they go. Any thread may read the installed pointer.
void InstallTakeoverHost(CTakeoverHost* services);
