#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keys/e911/CAliListView.h"
#include "runtime/ui/keys/CReportListKey.h"

class CE911AliField;
class CE911AliTextDefs;

// The key view of the E911 call queue display: a report list over the key's
// face, its first three columns fixed by the queue (trunk, time and calling
// number for the ringing and held queues; calling number, ring start time
// and dropped time for the dropped calls), then one column for each of the
// key's column definitions whose ALI field the ALI layout ("AliDefs.dat" in
// the groups folder) holds, titled with the definition's label. The call
// queue keys fill it through its list view operations.
class CAliListKey : public CReportListKey, public CAliListView {
public:
    // A shown ALI field's text keeps at most this many characters.
    static constexpr size_t kMaxFieldText = 127;

    using CReportListKey::CReportListKey;

    // The base set-up; a ready key with its function object then reads the
    // ALI layout, makes its list over the up face with its columns, and
    // returns 1; 0 when no list was made.
    int Setup(int initialValue, QWidget* parentView) override;
    // Has the list repainted.
    void Paint(CCanvas* canvas) override;

    void AddRow(std::string_view first, std::string_view third, std::string_view second) override;
    int FindRow(std::string_view text) const override;
    void SetAliColumns(int row, std::string_view record) override;
    void DeleteRow(int row) override;
    int GetSelectedRow() const override;
    int GetRowCount() const override;
    std::string GetRowText(int row) const override;

    // The text an ALI field shows of a raw ALI record: from the record's
    // character start + 3 (the field's start counts from 1 after the
    // record's 4-character header), at most its length and 127 characters;
    // nothing (no value) when the field's start or end does not lie before
    // the end of the record.
    static bool FieldText(const CE911AliField& field, std::string_view record, std::string& text);

private:
    // The ALI layout shared by the call queue keys; null without one.
    std::shared_ptr<const CE911AliTextDefs> m_layout;
    // The ALI fields of the columns from 3 on, in column order (owned by
    // the layout).
    std::vector<const CE911AliField*> m_shownFields;
    int m_nQueueMode = 0;
};
