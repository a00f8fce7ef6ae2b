#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One card of a rack's system map: its name, card type code, cage and slot.
struct RackCardSpec {
    std::string name;
    int type = 0;
    int cage = 0;
    int slot = 0;
};

// Writes a configuration root whose system map holds exactly these cards
// (in cage 0 unless told), naming `scp` (a PIC's name, or none) the system
// controlling position. An audio distribution card distributes the first
// two channel cards (TRC or TRI) of the list. False, with the reason, when
// a file cannot be written.
bool WriteRackRoot(const std::filesystem::path& root, const std::vector<RackCardSpec>& cards,
                   const std::string& scp, std::string& error);

// The diagnostic settings of the root's "diagset.set" that the positions
// start with (no password): whether cards are polled, the TRC audio tests,
// the digital audio bus test, the GSC bus test, the alarm tone and the
// periodic redundant card switching are on.
struct RackDiagSettings {
    bool cardPolling = false;
    bool trcAudioTest = false;
    bool busTest = false;
    bool gscBusTest = false;
    bool alarmTone = false;
    bool periodicSwitching = false;
};
bool WriteRackDiagSettings(const std::filesystem::path& root, const RackDiagSettings& settings);

// Makes two TRCs (or two TRIs) of the root's system map redundant
// partners, each naming the other. False, with the reason, when the map
// cannot be read or written or lacks a card.
bool PairRackCards(const std::filesystem::path& root, const std::string& first, const std::string& second,
                   std::string& error);

// Hangs the diagnostics printer and the statistics printer on these PICs of
// the root's system map (by name; empty: no printer). False, with the
// reason, when the map cannot be read or written.
bool SetRackPrinters(const std::filesystem::path& root, const std::string& diagnosticsPic,
                     const std::string& statisticsPic, std::string& error);

// Gives the TRC `card` of the root's system map an inter-page delay of `ms`
// milliseconds (the pause a channel needs between two pages). False, with
// the reason, when the map cannot be read or written or holds no such TRC.
bool SetRackInterPageDelay(const std::filesystem::path& root, const std::string& card, int ms,
                           std::string& error);

// Writes a position's line assignments file ("lassign.set": 64 records of
// 12 bytes, low byte first) in which the first `assigned` records are in use.
bool WriteLineAssignments(const std::filesystem::path& file, int assigned);

// Names line `line` (1 to 4) of the card `card` in the root's system map.
// False, with the reason, when the map cannot be read or written or holds
// no such card.
bool NameRackLine(const std::filesystem::path& root, const std::string& card, int line,
                  const std::string& name, std::string& error);
