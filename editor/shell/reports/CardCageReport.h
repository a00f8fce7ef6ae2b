#pragma once

#include <string>
#include <string_view>

#include "editor/shell/reports/ReportText.h"

class CQelMap;
class CReportFile;

// The card cage assignment text report: every card by cage and slot with
// its type, name, redundant partner, comment and last change, on pages of
// 74 lines each with its header.

// Lines of a page: a card that does not fit moves whole to the next page.
inline constexpr int kCardCagePageLines = 74;

// The six-character type column of a card type; null for a type the
// report leaves out (CIC, TRI-EFJ, TRC-EFJ).
const char* CardCageTypeText(int type);
// Line ends and carriage returns become blanks; the first 27 characters.
std::string CleanComment(std::string_view text);
// The rows of the card at a place (TRI: one per receiver; QPL and QTI: one
// per line); -1 when the place is free or holds a card the report does not
// list (CIC, TRI-EFJ, TRC-EFJ).
int BuildCardCageLines(const CQelMap& map, int cage, int slot, ReportLines& lines);
// The page header; returns its number of lines (4). The page number is
// counted by the caller but not shown.
int WriteCardCageHeader(int page, CReportFile& file);
// The pages of every cage and slot.
void WriteCardCagePages(const CQelMap& map, CReportFile& file);
