#pragma once

#include "editor/shell/reports/ReportText.h"

class CQelMap;
class CTriRcvrData;

// The card builders of the operator position, transmit receive and
// tri-receive reports. Each looks up the card at a place: 0 when the place
// is free, else 1, with lines added only for a card of its own type.
int BuildPicLines(const CQelMap& map, int cage, int slot, ReportLines& lines);
int BuildTrcLines(const CQelMap& map, int cage, int slot, ReportLines& lines);
int BuildTriLines(const CQelMap& map, int cage, int slot, ReportLines& lines);
// The lines of one receiver section of a TRI card.
void BuildTriReceiverLines(const CTriRcvrData& receiver, ReportLines& lines);
