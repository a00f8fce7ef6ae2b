#pragma once

#include "runtime/keys/takeover/CTakeoverHost.h"
#include "runtime/keys/takeover/CTakeoverTable.h"

// The position program's takeover table and its "Channel Position Takeover"
// dialog, installed for the whole run (before the worker threads start,
// removed after they stopped).
class CProgramTakeoverHost : public CTakeoverHost {
public:
    CProgramTakeoverHost();
    ~CProgramTakeoverHost() override;
    CProgramTakeoverHost(const CProgramTakeoverHost&) = delete;
    CProgramTakeoverHost& operator=(const CProgramTakeoverHost&) = delete;

    CTakeoverTable& GetTakeoverTable() override { return m_table; }
    int RunTakeoverDialog() override;

private:
    CTakeoverTable m_table;
};
