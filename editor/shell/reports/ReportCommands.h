#pragma once

#include <cstdint>
#include <string>

class CEditorHost;

// The Report menu: each command writes its report into the groups folder
// and shows it in the text viewer named in kelvowin.ini ([Reports]
// Viewer=, "xdg-open" when none is named), or in a window of the editor's
// own when that viewer cannot be started or fails at once; "All of the
// above" writes them all and shows the joined file.
void RunReportCommand(CEditorHost& editor, uint32_t command);
// The viewer named in the editor's profile.
std::string ReportViewer();
// The status bar prompt of a report command; null for one without.
const char* ReportPrompt(uint32_t command);
