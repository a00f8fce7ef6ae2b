#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "model/cards/CTriRcvrData.h"

// Definition of a TRI (card type 3): three receivers, each a channel of its
// own, plus the card's logging output and redundancy. The line operations
// address the receivers: line 1, 2, 3 is receiver 1, 2, 3 and line 0
// receiver 1 (unless an operation says otherwise).
// Block (version 2): float logging level, WORD logging output, BYTE
// "Redundant TRI" flag, backup name (a version 1 block has none of these
// four), the three receiver blocks (no object records), then the CCardDef
// block.
class CTriInfo : public CCardDef {
    DECLARE_SERIAL_CLASS(CTriInfo)
public:
    static constexpr uint32_t kVersion = 2;
    static constexpr int kReceiverCount = 3;

    CTriInfo();

    void Serialize(CArchive& ar) override;
    std::unique_ptr<CCardDef> Clone() const override;
    CTriInfo& CopyFrom(const CTriInfo& source);
    // Level, output and the redundancy flag (not the backup name); then the
    // receivers' settings: all three for line 0, the receiver of the same
    // number for line 1 to 3, none for another line; then the base part.
    void CopySettingsFrom(const CCardDef* source, int line) override;

    // Receiver n (1 to 3), null for another n.
    CTriRcvrData* GetRcvrData(int n);
    const CTriRcvrData* GetRcvrData(int n) const;

    std::string GetLineName(int line, const CCardNameLookup* map = nullptr) const override;
    void SetLineName(const std::string& name, int line) override;
    std::string GetLineComment(int line) const override;
    // Line 0 or 1 sets the card's comment and receiver 1's; 2 or 3 that receiver's only.
    void SetLineComment(const std::string& comment, int line) override;
    // The receiver's time stamp; the current time for another line.
    CTime GetLineTime(int line) const override;
    // Line 0: all receivers; line 1: receiver 1 and the card's stamp; 2 or 3: that receiver.
    void SetLineTime(CTime time, int line) override;
    int ListLineNames(std::vector<std::string>& list) const override;
    int ListLineComments(std::vector<std::string>& list) const override;
    int ListLineTimes(std::vector<std::string>& list) const override;
    std::string GetBackupName() const override;
    // Stores the name; the "Redundant TRI" flag follows whether it is empty.
    void SetBackupName(const std::string& name) override;
    int HasBackup() const override;
    // The statistics group of receiver 1, 2 or 3 for section 0, 1 or 2; else 0.
    int32_t GetStatisticsGroup(int section) const override;

    float m_fLoggingLevel;
    int32_t m_nLoggingOutput;
    int32_t m_nRedundant;
    std::string m_strBackupName;
    std::array<CTriRcvrData, kReceiverCount> m_receivers;

private:
    // Receiver of a line: line 0 and 1 give receiver 1.
    const CTriRcvrData* LineReceiver(int line) const;
    CTriRcvrData* LineReceiver(int line);
};
