#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/reports/ReportText.h"

class CQelMap;

// The printed form of the card cage assignment on a character grid: every
// TRC, PIC, TRI and PIC-AD card by cage and slot with its names, last
// change, wrapped comments and redundant partner.

// One printed line: its row on the page (0 the first header line) and text.
struct CPrintRow {
    int row = 0;
    std::string text;
};
using CPrintPage = std::vector<CPrintRow>;

// The lines of the card at a place; -1 for a free place or a card the
// printed form leaves out (TR-TEL, QPL, QTI, CIC and the EFJ cards).
int BuildPrintLines(const CQelMap& map, int cage, int slot, ReportLines& lines);
// A comment in pieces of at most 51 characters, broken after the last blank
// where one lies inside the piece, each indented by 18 blanks.
void WrapComment(std::string_view comment, ReportLines& lines);
// The four header lines of a page `width` characters wide.
ReportLines PageHeaderLines(int page, int width);
// Every page of the printed form with `linesPerPage` rows a page and
// `width` characters a line.
std::vector<CPrintPage> BuildPrintPages(const CQelMap& map, int linesPerPage, int width);
