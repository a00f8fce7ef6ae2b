/*
 * Edits a key's macro by row index. ValidRows first cleans the chosen rows; the two insert methods
 * then reduce them to one position for InsertAt, while Delete erases the rows themselves.
 * Inserting only reads the recorder, so one recording can be inserted several times until Close
 * empties it.
 */
#include "runtime/keys/macro/CMacroList.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "model/functions/COpfnMacro.h"
#include "model/functions/COpfnMacroArray.h"

CMacroList::CMacroList(COpfnMacroArray& steps, COpfnMacroArray& recorder)
    : m_steps(steps), m_recorder(recorder) {}

void CMacroList::Open() {
    if (m_steps.GetSize() == 0) {
        InsertBelow({});
    }
}

std::string CMacroList::LineText(const COpfnMacro* step) {
    if (step == nullptr) {
        return "\t";
    }
    std::string line = step->m_strFunctionName.substr(0, kFirstTextLength) + '\t' + step->m_strCaption;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::vector<std::string> CMacroList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(m_steps.GetSize());
    // A null step still gives a line, so a line's index stays equal to its step's index, which the
    // chosen rows rely on.
    for (const auto& step : m_steps.m_steps) {
        lines.push_back(LineText(step.get()));
    }
    return lines;
}

std::vector<size_t> CMacroList::ValidRows(const std::vector<int>& chosen) const {
    std::vector<size_t> rows;
    for (int row : chosen) {
        if (row >= 0 && static_cast<size_t>(row) < m_steps.GetSize()) {
            rows.push_back(static_cast<size_t>(row));
        }
    }
    // With five steps, {4, 1, 4, -1} becomes {1, 4}. The insert methods need the order for front
    // and back, and Delete needs each row once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool CMacroList::InsertAbove(const std::vector<int>& chosen) {
    const std::vector<size_t> rows = ValidRows(chosen);
    return InsertAt(rows.empty() ? 0 : rows.front());
}

bool CMacroList::InsertBelow(const std::vector<int>& chosen) {
    const std::vector<size_t> rows = ValidRows(chosen);
    return InsertAt(rows.empty() ? m_steps.GetSize() : rows.back() + 1);
}

bool CMacroList::InsertAt(size_t index) {
    std::vector<std::unique_ptr<COpfnMacro>> copies;
    for (const auto& recorded : m_recorder.m_steps) {
        if (recorded == nullptr || recorded->m_pFunction == nullptr) {
            continue;
        }
        auto copy = std::make_unique<COpfnMacro>();
        copy->m_strCaption = recorded->m_strCaption;
        copy->m_strKeyName = recorded->m_strKeyName;
        copy->m_strScreenText = recorded->m_strScreenText;
        // The copies are gathered apart first, so the macro stays untouched when no handler can be
        // built.
        if (copy->BuildHandler(recorded->m_pFunction.get())) {
            copies.push_back(std::move(copy));
        }
    }
    if (copies.empty()) {
        return false;
    }
    auto& steps = m_steps.m_steps;
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(copies.begin()),
                 std::make_move_iterator(copies.end()));
    return true;
}

void CMacroList::Delete(const std::vector<int>& chosen) {
    const std::vector<size_t> rows = ValidRows(chosen);
    auto& steps = m_steps.m_steps;
    // Erasing from the highest row down keeps the remaining indexes valid: with {1, 4}, erasing 1
    // first would move step 4 to row 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(*row));
    }
    steps.shrink_to_fit();
}

int CMacroList::Close(bool startList) {
    m_recorder.DeleteAll();
    return startList ? kStartList : kOk;
}
