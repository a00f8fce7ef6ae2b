#pragma once

#include <filesystem>

#include "model/sysmap/CQelInfo.h"

class CQelMap;
class CReportFile;

// The end of the card cage assignment report: card counts and every system
// setting in readable form, with the operators (never their passwords) and
// the ALI text layout read from the groups folder.
void WriteSystemSummary(const CQelMap& map, const std::filesystem::path& groupsFolder, CReportFile& file);
// One ANI alias list as a table, in caller id order ignoring case.
void WriteAniList(CReportFile& file, const CQelInfo::AniList& list);
