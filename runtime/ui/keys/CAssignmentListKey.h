#pragma once

#include <string_view>

#include "runtime/keys/assign/CAssignmentListView.h"
#include "runtime/ui/keys/CReportListKey.h"

// The assignment status display: one row per assignment, "Position",
// "No." and "Channel", kept sorted by position name.
class CAssignmentListKey : public CReportListKey, public CAssignmentListView {
public:
    using CReportListKey::CReportListKey;

    // The base set-up; a ready key then makes its list, its columns 5/13,
    // 3/13 and 5/13 of the face width. 1 when the list was made.
    int Setup(int initialValue, QWidget* parentView) override;

    void ClearRows() override;
    void AddRow(std::string_view position, int number, std::string_view channel) override;
};
