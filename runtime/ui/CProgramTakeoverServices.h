#pragma once

#include "runtime/keys/takeover/CTakeoverServices.h"
#include "runtime/keys/takeover/CTakeoverTable.h"

// The position program's takeover table and its "Channel Position Takeover"
// dialog, installed for the whole run (before the worker threads start,
// removed after they stopped).
class CProgramTakeoverServices : public CTakeoverServices {
public:
    CProgramTakeoverServices();
    ~CProgramTakeoverServices() override;
    CProgramTakeoverServices(const CProgramTakeoverServices&) = delete;
    CProgramTakeoverServices& operator=(const CProgramTakeoverServices&) = delete;

    CTakeoverTable& GetTakeoverTable() override { return m_table; }
    int RunTakeoverDialog() override;

private:
    CTakeoverTable m_table;
};
