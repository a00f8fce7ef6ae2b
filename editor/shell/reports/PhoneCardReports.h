#pragma once

class CQelMap;
class CQplInfo;
class CQtiInfo;
class CReportFile;
class CTrcTelInfo;

// The settings blocks of the telephone cards: one TR-TEL line per card, the
// four lines of a QPL or QTI side by side. Texts longer than a column push
// the following columns on; nothing is cut.
void WriteTrTelCard(const CTrcTelInfo& card, CReportFile& file);
void WriteQplCard(const CQplInfo& card, CReportFile& file);
void WriteQtiCard(const CQtiInfo& card, CReportFile& file);
// Every card of the type (8, 9 or 10), cage by cage and slot by slot, each
// under its name and place.
void WritePhoneCards(const CQelMap& map, int cardType, CReportFile& file);
