#pragma once

#include <filesystem>

#include "editor/shell/reports/ReportText.h"

class CEncoderFormatBase;
class CEncoderSingleButton;
class CKelvoKey;
class CQelMap;
class CReportFile;

// The encoder single buttons of a screen group: one block per key, the
// call and its steering on the left, the paging format on the right.

// The blocks of one screen file; nothing when it cannot be read.
void WriteEncoderScreen(const CQelMap& map, CReportFile& file, const std::filesystem::path& screen);
// The two-column block of one button.
void WriteEncoderButton(const CQelMap& map, CReportFile& file, const CEncoderSingleButton& button);

// The right-column lines of each format.
void ListTalkDelayAndLevel(const CEncoderFormatBase& format, ReportLines& lines);
void ListFormat1Plus1(const CEncoderFormatBase& format, ReportLines& lines);
void ListFormat2Plus2(const CEncoderFormatBase& format, ReportLines& lines);
void ListFormat56(const CEncoderFormatBase& format, ReportLines& lines);
void ListFormatDtmfStore(const CEncoderFormatBase& format, ReportLines& lines);
void ListFormatRotary(const CEncoderFormatBase& format, ReportLines& lines);
void ListFormatCustom(const CEncoderFormatBase& format, ReportLines& lines);
