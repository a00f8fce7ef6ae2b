#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/shell/reports/CReportWriter.h"
#include "model/cards/CCardDef.h"
#include "model/keys/CKelvoKey.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"

// A groups folder with a small card cage map, user JOHN and group DAY, the
// clock at 03/14/2001 09:05:07, messages answered by script and programs
// recorded instead of started.
class ReportFixture : public ::testing::Test {
protected:
    ReportFixture();

    // Adds a card of a class at a place (counted from 0) under a name.
    template <class Card>
    Card& AddCard(const std::string& name, int type, int cage, int slot) {
        auto card = std::make_unique<Card>();
        card->m_card = CCardData(type, static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
        card->SetCardType(type);
        Card& ref = *card;
        map.m_qelInfo.SetCard(name, std::move(card));
        return ref;
    }
    // Writes a screen file of the keys into the group folder.
    void SaveScreen(const std::string& file, std::vector<std::unique_ptr<CKelvoKey>> keys);
    CReportWriter Writer(const std::string& workGroup = "DAY", const std::string& runGroup = "");
    // A written report's bytes; empty when the file is missing.
    std::string Read(std::string_view file) const;
    // The report text with LF line ends after its title block of 7 lines
    // (the block is checked on its own).
    std::string Body(std::string_view file) const;

    CTempDir temp;
    std::filesystem::path groups;
    CQelMap map;
    std::shared_ptr<CScriptedMessageBoxHost> host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope scope{host};
    CClockGuard clock;
    CRecordingProcessLauncher launcher;
};

// A text padded with blanks to a width (never cut).
std::string Pad(const std::string& text, size_t width);
// The lines of a text, without their CR LF or LF ends.
std::vector<std::string> Lines(const std::string& text);
bool HasLine(const std::string& text, const std::string& line);
