#pragma once

#include <memory>
#include <vector>

#include "editor/pages/advanced/CAdvancedSetupPage.h"

// The pages of the "Card Cage Advanced Setup" sheet in the order the sheet
// shows them: Diagnostics, Statistics, Miscellaneous, ANI Lists, Netclock,
// QEL CAD, Network, E911 ALI Settings, ALI Configuration, E911 ALI Text
// Message.
std::vector<std::unique_ptr<CAdvancedSetupPage>> MakeAdvancedSetupPages();

// "Diagnostics" (179): the diagnostics printers and the E911 call printing.
class CAdvancedDiagPage : public CAdvancedSetupPage {
public:
    CAdvancedDiagPage();

protected:
    void OnLoaded() override;
    void OnControlEvent(int id) override;

private:
    void EnableCallPrinting();
};

// "Statistics" (180): when and where the statistics print.
class CAdvancedStatsPage : public CAdvancedSetupPage {
public:
    CAdvancedStatsPage();
};

// "Miscellaneous" (181): the master setup position, side tone, busy/mute
// method and total assignments.
class CAdvancedMiscPage : public CAdvancedSetupPage {
public:
    CAdvancedMiscPage();

protected:
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
};

// "Netclock" (258): the Netclock's PIC, baud rate and format. Clearing
// "Enable Netclock" keeps the rest as it was.
class CNetclockPage : public CAdvancedSetupPage {
public:
    CNetclockPage();

protected:
    void OnControlsMade() override;
    bool SaveRow(const CPageRow& row) override;
};

// "QEL CAD" (291): the serial CAD interface's PIC and baud rate.
class CAdvancedQelCadPage : public CAdvancedSetupPage {
public:
    CAdvancedQelCadPage();

protected:
    void OnControlsMade() override;
    bool OnSaved() override;
};

// "E911 ALI Settings" (313): the ALI controllers (QTI cards), their serial
// port and the number plan digits.
class CAliSettingsPage : public CAdvancedSetupPage {
public:
    CAliSettingsPage();

protected:
    void OnControlsMade() override;
    int32_t* IntegerSetting(int id) override;
    std::string* TextSetting(int id) override;
};

// "ALI Configuration" (315): the ALI request mode and timing.
class CAliConfigPage : public CAdvancedSetupPage {
public:
    CAliConfigPage();

protected:
    int32_t* IntegerSetting(int id) override;
};
