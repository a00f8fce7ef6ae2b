#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/cards/CCardDef.h"
#include "platform/CArchive.h"

// The shape the QPL and QTI definitions share: a redundancy flag and backup
// name (configuration the editor shows; the backup name operations of the
// base and HasBackup stay as the base has them), then four embedded line
// records L, each with its own name, comment and time stamp.
// Block: DWORD version 1 (ignored on load), DWORD flag, backup name, the
// four line blocks in line order (no object records), then the CCardDef
// block. Lines are numbered 1 to 4; line 0 means line 1.
template <class D, class L>
class CFourLineCardDef : public CCardDef {
public:
    static constexpr int kLineCount = 4;

    explicit CFourLineCardDef(int32_t cardType) : CCardDef(cardType) {}

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << static_cast<uint32_t>(1) << m_nRedundant << m_strBackupName;
        } else {
            uint32_t version = 0;
            ar >> version >> m_nRedundant >> m_strBackupName;
        }
        for (auto& line : m_lines) {
            line.Serialize(ar);
        }
        CCardDef::Serialize(ar);
    }

    std::unique_ptr<CCardDef> Clone() const override { return CloneAs(static_cast<const D&>(*this)); }

    // Flag, backup name, the four lines, then the common part.
    D& CopyFrom(const D& source) {
        m_nRedundant = source.m_nRedundant;
        m_strBackupName = source.m_strBackupName;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            m_lines[i].CopyFrom(source.m_lines[i]);
        }
        CopyCommonFrom(source);
        return static_cast<D&>(*this);
    }

    // When the source has the line: line 0 copies all four lines' settings,
    // 1 to 4 that line's; in every case the base part follows. The
    // redundancy is not a setting.
    void CopySettingsFrom(const CCardDef* source, int line) override {
        const D* same = DynamicDowncast<D>(source);
        if (same == nullptr) {
            return;
        }
        if (line == 0) {
            for (size_t i = 0; i < m_lines.size(); ++i) {
                m_lines[i].CopySettingsFrom(&same->m_lines[i]);
            }
        } else if (L* own = GetLineInfo(line)) {
            own->CopySettingsFrom(same->GetLineInfo(line));
        }
        CCardDef::CopySettingsFrom(source, line);
    }

    // The record of line n (0 or 1 give line 1); null for another n.
    L* GetLineInfo(int n) { return const_cast<L*>(std::as_const(*this).GetLineInfo(n)); }
    const L* GetLineInfo(int n) const {
        if (n == 0) {
            n = 1;
        }
        return (n >= 1 && n <= kLineCount) ? &m_lines[static_cast<size_t>(n) - 1] : nullptr;
    }
    std::string GetNameOfLine(int n) const {
        const L* line = GetLineInfo(n);
        return line != nullptr ? line->m_strName : std::string();
    }

    std::string GetLineName(int line, const CCardNameLookup* = nullptr) const override {
        return GetNameOfLine(line);
    }
    void SetLineName(const std::string& name, int line) override {
        if (L* own = GetLineInfo(line)) {
            own->m_strName = name;
        }
    }
    std::string GetLineComment(int line) const override {
        const L* own = GetLineInfo(line);
        return own != nullptr ? own->m_strComment : std::string();
    }
    void SetLineComment(const std::string& comment, int line) override {
        if (L* own = GetLineInfo(line)) {
            own->m_strComment = comment;
        }
    }
    CTime GetLineTime(int line) const override {
        const L* own = GetLineInfo(line);
        return own != nullptr ? own->m_time : CTime::GetCurrentTime();
    }
    void SetLineTime(CTime time, int line) override {
        if (L* own = GetLineInfo(line)) {
            own->m_time = time;
        }
    }
    int ListLineNames(std::vector<std::string>& list) const override {
        for (const auto& line : m_lines) {
            list.push_back(line.m_strName);
        }
        return kLineCount;
    }
    int ListLineComments(std::vector<std::string>& list) const override {
        for (const auto& line : m_lines) {
            list.push_back(line.m_strComment);
        }
        return kLineCount;
    }
    int ListLineTimes(std::vector<std::string>& list) const override {
        for (const auto& line : m_lines) {
            list.push_back(line.m_time.Format(kLineTimeFormat));
        }
        return kLineCount;
    }

    int32_t m_nRedundant = 0;
    std::string m_strBackupName;
    std::array<L, kLineCount> m_lines;
};

// Copies the settings of one line of a four-line card into a line of
// another card of the same class: the source's line (0 and 1 mean line 1)
// into the destination's line. Nothing when either line does not exist;
// true when it copied.
template <class D>
bool CopyFourLineSettings(D& destination, const D& source, int sourceLine, int destinationLine) {
    auto* to = destination.GetLineInfo(destinationLine);
    const auto* from = source.GetLineInfo(sourceLine);
    if (to == nullptr || from == nullptr) {
        return false;
    }
    to->CopySettingsFrom(from);
    return true;
}
