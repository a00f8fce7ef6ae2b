#include "tools/SampleConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include "model/FunctionFactory.h"
#include "model/FunctionTypeIds.h"
#include "model/FunctionTypes.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CChannelCell.h"
#include "model/functions/CEncoderClear.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderPad.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CEncoderStack.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialCADMacro.h"
#include "model/functions/CSerialOutput.h"
#include "model/functions/EncoderFormats.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/hints/CHintInfo.h"
#include "model/keys/KeyTypeTable.h"
#include "model/screens/CGroupInfo.h"
#include "platform/CProfile.h"
#include "platform/FileSystem.h"

namespace {

namespace Type = FunctionTypeId;

constexpr std::string_view kTrcName = "FIRE";
constexpr std::array<std::string_view, 2> kOtherTrcs = {"POLICE", "EMS"};
constexpr std::array<std::string_view, CTriInfo::kReceiverCount> kTriReceivers = {"NORTH RX", "SOUTH RX",
                                                                                  "EAST RX"};
constexpr std::string_view kQplName = "PHONES QPL";
constexpr std::array<std::string_view, 4> kQplLines = {"LINE 1", "LINE 2", "LINE 3", "LINE 4"};
constexpr std::string_view kQtiName = "E911 QTI";
// The E911 trunks are named by two characters, as the ALI records for a
// trunk name it; their keys say what they are.
constexpr std::array<std::string_view, 4> kQtiLines = {"E1", "E2", "E3", "E4"};
constexpr std::array<std::string_view, 4> kQtiCaptions = {"911 LINE 1", "911 LINE 2", "911 LINE 3",
                                                          "911 LINE 4"};

// The generated groups' grid: wide and tall enough for the largest key used.
constexpr int kMargin = 10;
constexpr int kPitchX = 110;
constexpr int kPitchY = 100;

// The sample's keys: a channel or phone cell is 120 by 100, so that its name
// takes two lines and each status line one at the key font; every other
// button is 120 by 60, room for two caption lines. Columns and rows are 130
// and 70 pixels apart, and the screens fit a 1024 by 768 display.
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 100;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 60;
constexpr int kColumn = 130;
constexpr int kRow = 70;
// The column of the screen-change keys at the right of every full screen.
constexpr int kNavigationX = kMargin + 6 * kColumn + 20;
// The E911 screen's site information page, right of the screen keys.
constexpr int kSiteInfoX = kNavigationX + kColumn + 10;
constexpr int kSiteInfoWidth = 320;
constexpr int kSiteInfoHeight = 420;
// The paging screen's pad: keys 60 by 50, 70 pixels apart, below the entry
// line; the stack list fills the room at its right.
constexpr int kPadKey = 60;
constexpr int kPadPitch = 70;
constexpr int kPadTop = kMargin + kCellHeight + 80;
constexpr int kStackX = kMargin + 3 * kPadPitch + 20;
constexpr std::array<std::string_view, 10> kPadCaptions = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr uint16_t kPadEnter = 16;
constexpr uint16_t kClearEntryLine = 1;
constexpr uint16_t kClearStack = 2;
// Channel cells show the name over two bands, then the state and activity.
constexpr uint16_t kCellTwoLineName = 1;

// A fixed time stamp, so that writing the sample twice gives the same bytes.
const CTime kStamp(2026, 1, 5, 8, 0, 0);

// The TOOLS pop-up's serial keys at 9600 baud, 8 bits, no parity, one stop
// bit: on COM1 a CAD system's four-character strings show a screen ("1234"
// the E911 screen, "5678" DISPATCH); SERIAL OUT writes a line on COM2 (a
// COM port serves one kind of key).
constexpr uint16_t kSerialCom1 = 0;
constexpr uint16_t kSerialCom2 = 1;
constexpr uint16_t kSerialBaud9600 = 3;
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kCadStrings = {
    {{"1234", kSampleE911Screen}, {"5678", kSampleMainScreen}}};
constexpr std::string_view kSerialOutputText = "POS 1 READY{13}{10}";
// The site information page of the scenario's E911 caller.
constexpr std::string_view kSitePageText =
    "<!DOCTYPE html>\n"
    "<html><head><meta charset=\"utf-8\"><title>Site 100 MAIN ST</title>\n"
    "<style>body{font-family:sans-serif;margin:8px}h1{font-size:16px;margin:0 0 6px}"
    "dt{font-weight:bold}dd{margin:0 0 6px}</style></head>\n"
    "<body><h1>HELENA DINER, 100 MAIN ST</h1><dl>\n"
    "<dt>Access</dt><dd>Kitchen door at the rear, from the alley off 1st Ave.</dd>\n"
    "<dt>Hazards</dt><dd>Gas range; shut-off valve left of the kitchen door.</dd>\n"
    "<dt>Key holder</dt><dd>Manager, (406)555-0142.</dd>\n"
    "</dl></body></html>\n";

// The software files of the cards, in the program folder as the software
// download looks for them: every card type's main file (a TRC's, TRI's,
// QPL's or QTI's of the second hardware revision too) and the banked
// cards' CPLD/DSP files. Each is an Intel HEX image of 16-byte data records
// from its base address, as the cards' boot loaders take them.
struct SampleSoftware {
    std::string_view file;
    uint16_t base;
};
constexpr std::array<SampleSoftware, 13> kSampleSoftware = {{
    {"cic.hex", 0x0200},
    {"pic.hex", 0x0400},
    {"trc.hex", 0x0100},
    {"trc2.hex", 0x0100},
    {"trc2cpld.hex", 0x2000},
    {"tri.hex", 0x0100},
    {"tri2.hex", 0x0100},
    {"tri2cpld.hex", 0x2000},
    {"tel.hex", 0x0100},
    {"qpl.hex", 0x0100},
    {"qplcpld.hex", 0x2000},
    {"qti.hex", 0x0100},
    {"qticpld.hex", 0x2000},
}};
constexpr int kSoftwareRecords = 8;
constexpr size_t kHexRecordBytes = 16;

struct PlacedKey {
    uint16_t type;
    std::string_view target;
    std::string_view caption;
    int x = 0;
    int y = 0;
    int width = 0;  // 0: the type's own size
    int height = 0;
    // The encoder keys' settings: a pad key's digit or a clear key's clear
    // type, and a single-button key's call number.
    uint16_t value = 0;
    std::string_view code = {};
};

void AddCard(CQelInfo& info, std::string_view name, std::unique_ptr<CCardDef> card, uint16_t slot) {
    card->m_card.m_wCage = 0;
    card->m_card.m_wSlot = slot;
    card->m_time = kStamp;
    const auto code = static_cast<size_t>(card->GetCardType());
    if (code < info.m_wCardCount.size()) {
        ++info.m_wCardCount[code];
    }
    info.SetCard(name, std::move(card));
}

// A TRC whose one frequency carries the channel's name, which its channel
// cells show.
void AddTrc(CQelInfo& info, std::string_view name, uint16_t slot) {
    auto trc = std::make_unique<CTrcInfo>(true);
    trc->m_freqList.front()->m_strName = std::string(name);
    trc->m_strComment = std::string(name) + " dispatch channel";
    AddCard(info, name, std::move(trc), slot);
}

bool Fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return !ec || Fail(error, "cannot create " + folder.string() + ": " + ec.message());
}

std::filesystem::path ScreenPath(const std::filesystem::path& groupFolder, std::string_view screen) {
    return groupFolder / (std::string(screen) + ".SCN");
}

// Every key carries the text of its screen ("<GROUP> - <screen>") and the
// ProgID of the key button control that shows it in the editor, as the
// editor writes them.
bool SaveScreen(CScreenFile& screen, const std::filesystem::path& groupFolder, std::string& error) {
    std::string name = screen.m_info.m_strName;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (auto& key : screen.Keys()) {
        key->m_strKeyLabel = groupFolder.filename().string() + " - " + name;
        key->m_strKeyTextE = kKeyButtonProgId;
    }
    const auto path = ScreenPath(groupFolder, screen.m_info.m_strName);
    return screen.SaveFile(path) || Fail(error, "cannot write " + path.string());
}

// The sample's paging format: two-tone "1+1" calls at -10 dBm.
std::unique_ptr<CEncoderFormatBase> SamplePagingFormat() {
    auto format = std::make_unique<CEncoderFormat1Plus1>();
    format->m_fLevel = -10.0F;
    return format;
}

// Gives an encoder key the settings its place asks for: the format, the
// pad's digit, the clear type, a single button's call (sent at once, on
// the TRC the key is bound to) and the stack's columns and time-out.
void SetUpEncoderFunction(CData& function, const PlacedKey& placed) {
    if (auto* format = DynamicDowncast<CEncoderFormat>(&function)) {
        format->m_pFormat = SamplePagingFormat();
    } else if (auto* pad = DynamicDowncast<CEncoderPad>(&function)) {
        pad->m_wDigit = placed.value;
    } else if (auto* clear = DynamicDowncast<CEncoderClear>(&function)) {
        clear->m_wClearType = placed.value;
    } else if (auto* single = DynamicDowncast<CEncoderSingleButton>(&function)) {
        single->m_pFormat = SamplePagingFormat();
        single->m_strCallNumber = std::string(placed.code);
        single->m_bAutoSend = 1;
        single->m_wSteeringTypes = CEncoderSingleButton::STEER_TRC;
    } else if (auto* stack = DynamicDowncast<CEncoderStack>(&function)) {
        stack->m_bDisplayCapCode = 1;
        stack->m_wTimeout = 60;
    }
}

// The TOOLS pop-up's serial keys' settings.
void SetUpSerialFunction(CData& function) {
    if (auto* cad = DynamicDowncast<CSerialCADInterface>(&function)) {
        cad->m_wComPort = kSerialCom1;
        cad->m_wBaudRate = kSerialBaud9600;
        cad->m_wStringLength = 4;
        cad->m_wTimeout = 2;
        for (const auto& [received, screen] : kCadStrings) {
            auto change = std::make_unique<CChangeScreen>();
            change->m_strScreenName = std::string(screen);
            auto entry = std::make_unique<CSerialCADMacro>();
            entry->m_strReceived = std::string(received);
            entry->m_pFunction = std::move(change);
            cad->m_translations.push_back(std::move(entry));
        }
    } else if (auto* output = DynamicDowncast<CSerialOutput>(&function)) {
        output->m_wComPort = kSerialCom2;
        output->m_wBaudRate = kSerialBaud9600;
        output->m_strOutput = std::string(kSerialOutputText);
    }
}

void FillScreen(CScreenFile& screen, const CQelMap& map, std::string_view name,
                std::span<const PlacedKey> keys) {
    screen.m_info.m_strName = std::string(name);
    for (const PlacedKey& placed : keys) {
        auto key = MakeKey(map, placed.type, placed.target, placed.x, placed.y, placed.caption);
        if (placed.width > 0) {
            key->m_nWidth = placed.width;
            key->m_nHeight = placed.height;
        }
        if (auto* cell = DynamicDowncast<CChannelCell>(key->GetFunction())) {
            cell->m_wDisplayFormat = kCellTwoLineName;
        }
        if (CData* function = key->GetFunction()) {
            SetUpEncoderFunction(*function, placed);
            SetUpSerialFunction(*function);
        }
        screen.AddKey(std::move(key));
    }
}

// The screen-change keys of a full screen, down its right-hand column: one to
// each other full screen, then the pop-up.
std::vector<PlacedKey> NavigationKeys(std::string_view self) {
    std::vector<PlacedKey> keys;
    int y = kMargin;
    for (std::string_view screen : {kSampleMainScreen, kSamplePhoneScreen, kSampleE911Screen,
                                    kSamplePagingScreen, kSamplePopupScreen}) {
        if (screen != self) {
            keys.push_back(
                {Type::ChangeScreen, screen, screen, kNavigationX, y, kButtonWidth, kButtonHeight});
            y += kRow;
        }
    }
    return keys;
}

// The position program's profile: the position fills the display (not the
// upper half) and stays an ordinary window.
bool WriteProgramProfile(const std::filesystem::path& root, std::string& error) {
    const auto windows = root / "WINDOWS";
    if (!MakeFolder(windows, error)) {
        return false;
    }
    const CProfile profile(windows / "kelvont.ini");
    return (profile.WriteInt("zqtrun", "halfscreen", 0) && profile.WriteInt("screen", "alwaysontop", 0)) ||
           Fail(error, "cannot write " + profile.Path().string());
}

// The page folder ("c:\vexl\pages" under the root) with a site information
// page of the sample's E911 caller, for the site information key.
bool WriteSamplePages(const std::filesystem::path& root, std::string& error) {
    const auto pages = root / "pages";
    if (!MakeFolder(pages, error)) {
        return false;
    }
    const std::string_view page = kSitePageText;
    const auto path = pages / std::string(kSampleSitePage);
    return SaveFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size())) ||
           Fail(error, "cannot write " + path.string());
}

// Writes the system map and the registry (the group current) under a root.
bool WriteMapAndRegistry(const std::filesystem::path& root, CQelMap& map, std::string_view group,
                         std::string& error) {
    const auto groups = SampleGroupsFolder(root);
    if (!MakeFolder(groups / std::string(group), error)) {
        return false;
    }
    const auto mapPath = groups / "QELMAP.DAT";
    if (!map.Save(mapPath)) {
        return Fail(error, "cannot write " + mapPath.string());
    }
    CGroupInfo registry;
    const auto registryPath = groups / "GROUPS.DAT";
    if (!registry.MakeGroupCurrent(registryPath, group, "Sample Dispatch")) {
        return Fail(error, "cannot write " + registryPath.string());
    }
    return true;
}

// The help texts of the sample: one for a few function sheets, one for the
// key's sheet and for each card sheet of the sample's cards.
bool WriteSampleHints(const std::filesystem::path& root, std::string& error) {
    const auto program = root / "PROGRAM";
    if (!MakeFolder(program, error)) {
        return false;
    }
    const auto add = [](CHintInfo& hints, uint16_t number, std::unique_ptr<CHintData> hint,
                        const char* text) {
        hint->m_strText = text;
        hints.m_hints[number] = std::move(hint);
    };
    CHintInfo functions;
    add(functions, Type::Transmit, std::make_unique<COpfnHintData>(),
        "Keys the channel's transmitter while held.");
    add(functions, Type::Select, std::make_unique<COpfnHintData>(), "Selects the channel for the handset.");
    add(functions, Type::ChannelMute, std::make_unique<COpfnHintData>(),
        "Mutes the channel's receive audio.");
    CHintInfo setup;
    add(setup, 1, std::make_unique<CPrgmHintData>(),
        "Choose the key's function, its ON and OFF texts and colours.\r\nThe sample shows the key as it will "
        "look.");
    add(setup, 4, std::make_unique<CPrgmHintData>(), "Settings of a transmit receive card.");
    add(setup, 5, std::make_unique<CPrgmHintData>(), "Settings of a tri receive card.");
    add(setup, 7, std::make_unique<CPrgmHintData>(), "Settings of an operator position.");
    if (!SaveHints(functions, program / "OPFN00.DAT") || !SaveHints(setup, program / "OPFN01.DAT")) {
        return Fail(error, "cannot write the hint files in " + program.string());
    }
    return true;
}

// One Intel HEX line: count, address, type, data and the checksum that
// makes the record's bytes sum to 0.
std::string IntelHexLine(uint16_t address, uint8_t type, std::span<const uint8_t> data) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    std::string line = ":";
    std::array<char, 3> pair{};
    for (const uint8_t byte : bytes) {
        sum = static_cast<uint8_t>(sum + byte);
        std::snprintf(pair.data(), pair.size(), "%02X", byte);
        line += pair.data();
    }
    std::snprintf(pair.data(), pair.size(), "%02X", static_cast<uint8_t>(-sum));
    return line + pair.data() + "\r\n";
}

// Each file's image: its own name, then a count, over its records.
bool WriteSampleSoftware(const std::filesystem::path& root, std::string& error) {
    const auto program = root / "PROGRAM";
    if (!MakeFolder(program, error)) {
        return false;
    }
    for (const SampleSoftware& software : kSampleSoftware) {
        std::string text;
        std::vector<uint8_t> image(kSoftwareRecords * kHexRecordBytes);
        for (size_t i = 0; i < image.size(); ++i) {
            image[i] =
                i < software.file.size() ? static_cast<uint8_t>(software.file[i]) : static_cast<uint8_t>(i);
        }
        for (int record = 0; record < kSoftwareRecords; ++record) {
            const size_t offset = static_cast<size_t>(record) * kHexRecordBytes;
            text += IntelHexLine(static_cast<uint16_t>(software.base + offset), 0,
                                 std::span(image).subspan(offset, kHexRecordBytes));
        }
        text += IntelHexLine(0, 1, {});
        const auto path = program / std::string(software.file);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            return Fail(error, "cannot write " + path.string());
        }
    }
    return true;
}

}  // namespace

std::filesystem::path SampleGroupsFolder(const std::filesystem::path& root) {
    return root / "GROUPS";
}

void AddSampleCards(CQelInfo& info, std::string_view screenGroup) {
    for (uint16_t position = 1; position <= 2; ++position) {
        auto pic = std::make_unique<CPicInfo>();
        pic->m_podInfo.m_strScreenGroup = std::string(screenGroup);
        pic->m_podInfo.m_nPositionPriority = position;
        pic->m_strComment = "Dispatch position " + std::to_string(position);
        AddCard(info, "POS " + std::to_string(position), std::move(pic), position);
    }

    // Every card sits in the first cage; position 1 is the master setup position.
    info.m_wCageCount = 1;
    info.m_strScpPosition = "POS 1";

    AddTrc(info, kTrcName, 3);

    auto tri = std::make_unique<CTriInfo>();
    for (int receiver = 1; receiver <= CTriInfo::kReceiverCount; ++receiver) {
        tri->SetLineName(std::string(kTriReceivers[receiver - 1]), receiver);
        tri->SetLineComment("Receiver " + std::to_string(receiver), receiver);
    }
    tri->SetLineTime(kStamp, 0);
    AddCard(info, kTriReceivers[0], std::move(tri), 4);

    auto qpl = std::make_unique<CQplInfo>();
    for (int line = 1; line <= CQplInfo::kLineCount; ++line) {
        qpl->SetLineName(std::string(kQplLines[line - 1]), line);
        qpl->SetLineTime(kStamp, line);
    }
    qpl->m_strComment = "Phone lines";
    AddCard(info, kQplName, std::move(qpl), 5);

    AddTrc(info, kOtherTrcs[0], 6);
    AddTrc(info, kOtherTrcs[1], 7);

    auto qti = std::make_unique<CQtiInfo>();
    for (int line = 1; line <= CQtiInfo::kLineCount; ++line) {
        qti->SetLineName(std::string(kQtiLines[line - 1]), line);
        qti->SetLineTime(kStamp, line);
    }
    qti->m_strComment = "E911 trunks";
    AddCard(info, kQtiName, std::move(qti), 8);
}

std::unique_ptr<CKelvoKey> MakeKey(const CQelMap& map, uint16_t functionTypeId, std::string_view target,
                                   int x, int y, std::string_view caption) {
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = functionTypeId;
    key->ApplyFactoryLook();
    key->m_nX = x;
    key->m_nY = y;
    key->m_strFunctionName = std::string(target);
    key->m_strKeyLabel = target.empty() ? std::string(FunctionDisplayName(functionTypeId))
                                        : std::string(target) + " - " + FunctionDisplayName(functionTypeId);
    const KeyTypeRow& row = GetKeyTypeDefaults(functionTypeId);
    key->m_offLook.m_strText = caption.empty() ? std::string(row.off.text) : std::string(caption);
    key->m_onLook.m_strText = caption.empty() ? std::string(row.on.text) : std::string(caption);

    auto function = CreateFunctionObject(functionTypeId);
    int match = 0;
    if (const CCardDef* card = map.FindCard(target, &match)) {
        uint16_t kind = CData::BindingKindForCardType(card->GetCardType());
        // A function offered for single TRI receivers binds to one of them.
        if (kind == BIND_TRI && (function->m_wBindingMask & BIND_TRI) == 0) {
            kind = BIND_TRI_RECEIVERS;
        }
        if ((function->m_wBindingMask & kind) != 0) {
            function->m_wBindingKind = kind;
            function->m_card.CopyFrom(card->m_card);
            function->m_wSubIndex = static_cast<uint16_t>(match);
        }
    }
    if (auto* change = DynamicDowncast<CChangeScreen>(function.get())) {
        change->m_strScreenName = std::string(target);
    } else if (auto* phone = DynamicDowncast<CPhoneCell>(function.get())) {
        phone->m_strLineName = std::string(target);
    }
    key->SetFunction(std::move(function));
    key->ApplyTypeDefaults();
    return key;
}

bool WriteSampleRoot(const std::filesystem::path& root, std::string& error) {
    CQelMap map;
    AddSampleCards(map.m_qelInfo);
    // Each position has its internal recorder (select and telephone), so
    // recall recordings and an outside logging recorder's playback work.
    for (const auto& [name, card] : map.m_qelInfo.Cards()) {
        if (auto* pic = dynamic_cast<CPicInfo*>(card.get())) {
            pic->m_podInfo.m_nSelectRecorderEnabled = 1;
            pic->m_podInfo.m_nTelRecorderEnabled = 1;
        }
    }
    if (!WriteMapAndRegistry(root, map, kSampleGroup, error)) {
        return false;
    }
    const auto folder = SampleGroupsFolder(root) / std::string(kSampleGroup);

    // DISPATCH: a column per radio channel (its cell, select, then transmit
    // and mute), all mute, and two phone lines with answer and release.
    std::vector<PlacedKey> dispatchKeys;
    struct Channel {
        std::string_view target;
        std::string_view select;
        std::string_view transmit;
        std::string_view mute;
    };
    const std::array<Channel, 6> channels = {{
        {kTrcName, "FIRE SELECT", "FIRE TRANSMIT", "FIRE MUTE"},
        {kOtherTrcs[0], "POLICE SELECT", "POLICE TRANSMIT", "POLICE MUTE"},
        {kOtherTrcs[1], "EMS SELECT", "EMS TRANSMIT", "EMS MUTE"},
        {kTriReceivers[0], "NORTH SELECT", {}, "NORTH MUTE"},
        {kTriReceivers[1], "SOUTH SELECT", {}, "SOUTH MUTE"},
        {kTriReceivers[2], "EAST SELECT", {}, "EAST MUTE"},
    }};
    for (size_t i = 0; i < channels.size(); ++i) {
        const Channel& c = channels[i];
        const int x = kMargin + static_cast<int>(i) * kColumn;
        int y = kMargin;
        dispatchKeys.push_back({Type::ChannelCell, c.target, c.target, x, y, kCellWidth, kCellHeight});
        y += kCellHeight + kMargin;
        dispatchKeys.push_back({Type::Select, c.target, c.select, x, y, kButtonWidth, kButtonHeight});
        y += kRow;
        if (!c.transmit.empty()) {
            dispatchKeys.push_back({Type::Transmit, c.target, c.transmit, x, y, kButtonWidth, kButtonHeight});
            y += kRow;
        }
        dispatchKeys.push_back({Type::ChannelMute, c.target, c.mute, x, y, kButtonWidth, kButtonHeight});
    }
    const int phoneRow = kMargin + kCellHeight + kMargin + 3 * kRow + 20;
    dispatchKeys.push_back(
        {Type::PhoneCell, kQplLines[0], kQplLines[0], kMargin, phoneRow, kCellWidth, kCellHeight});
    dispatchKeys.push_back(
        {Type::PhoneCell, kQplLines[1], kQplLines[1], kMargin + kColumn, phoneRow, kCellWidth, kCellHeight});
    dispatchKeys.push_back({Type::PhoneCell, kQtiLines[0], kQtiCaptions[0], kMargin + 2 * kColumn, phoneRow,
                            kCellWidth, kCellHeight});
    dispatchKeys.push_back(
        {Type::PhoneAnswer, {}, "ANSWER", kMargin + 3 * kColumn, phoneRow, kButtonWidth, kButtonHeight});
    dispatchKeys.push_back(
        {Type::PhoneRelease, {}, "RELEASE", kMargin + 4 * kColumn, phoneRow, kButtonWidth, kButtonHeight});
    // The E911 calls waiting, below the lines.
    dispatchKeys.push_back({Type::E911CallQueueDisplay,
                            {},
                            "CALL QUEUE",
                            kMargin,
                            phoneRow + kCellHeight + kMargin + 10,
                            5 * kColumn - kMargin,
                            150});
    std::vector<PlacedKey> dispatchSide = NavigationKeys(kSampleMainScreen);
    dispatchSide.push_back(
        {Type::AllMute, {}, "ALL MUTE", kNavigationX, kMargin + 4 * kRow, kButtonWidth, kButtonHeight});
    dispatchKeys.insert(dispatchKeys.end(), dispatchSide.begin(), dispatchSide.end());

    // PHONES: the four lines, answer and release.
    std::vector<PlacedKey> phoneKeys;
    for (size_t i = 0; i < kQplLines.size(); ++i) {
        phoneKeys.push_back({Type::PhoneCell, kQplLines[i], kQplLines[i],
                             kMargin + static_cast<int>(i) * kColumn, kMargin, kCellWidth, kCellHeight});
    }
    const int phoneButtons = kMargin + kCellHeight + kMargin;
    phoneKeys.push_back(
        {Type::PhoneAnswer, {}, "ANSWER", kMargin, phoneButtons, kButtonWidth, kButtonHeight});
    phoneKeys.push_back(
        {Type::PhoneRelease, {}, "RELEASE", kMargin + kColumn, phoneButtons, kButtonWidth, kButtonHeight});
    phoneKeys.push_back(
        {Type::AllMute, {}, "ALL MUTE", kMargin + 2 * kColumn, phoneButtons, kButtonWidth, kButtonHeight});
    const std::vector<PlacedKey> phoneSide = NavigationKeys(kSamplePhoneScreen);
    phoneKeys.insert(phoneKeys.end(), phoneSide.begin(), phoneSide.end());

    // E911: two trunks, the calling number (ANI), the ringing calls and the
    // caller's location record (ALI) of E911 group 1.
    const int e911Width = 2 * kColumn + 400;
    // The ALI display writes 32 characters across its face, each twice as
    // high as wide: 520 wide gives 16 by 32 pixels, and 400 high holds the
    // twelve lines of a whole record (the number, time and date, then the
    // fixed-width fields down to the police, fire and ambulance services).
    const int aliWidth = 520;
    const int aliHeight = 400;
    std::vector<PlacedKey> e911Keys = {
        {Type::PhoneCell, kQtiLines[0], kQtiCaptions[0], kMargin, kMargin, kCellWidth, kCellHeight},
        {Type::PhoneCell, kQtiLines[1], kQtiCaptions[1], kMargin + kColumn, kMargin, kCellWidth, kCellHeight},
        {Type::E911AniDisplay, {}, "ANI", kMargin + 2 * kColumn, kMargin, 400, 40},
        {Type::E911CallQueueAnswer,
         {},
         "ANSWER CALL",
         kMargin + 2 * kColumn,
         kMargin + 50,
         kButtonWidth,
         kButtonHeight},
        {Type::PhoneRelease, {}, "RELEASE", kMargin + 3 * kColumn, kMargin + 50, kButtonWidth, kButtonHeight},
        {Type::E911CallQueueDisplay,
         {},
         "CALL QUEUE",
         kMargin,
         kMargin + kCellHeight + kMargin,
         e911Width,
         180},
        {Type::E911AliDisplay, {}, "ALI", kMargin, kMargin + kCellHeight + 200, aliWidth, aliHeight},
        // Right of the screen keys: the site information page of E911
        // group 1, which shows the pages of the page folder the network
        // server names.
        {Type::E911SiteInfo, {}, "SITE INFO", kSiteInfoX, kMargin, kSiteInfoWidth, kSiteInfoHeight},
    };
    const std::vector<PlacedKey> e911Side = NavigationKeys(kSampleE911Screen);
    e911Keys.insert(e911Keys.end(), e911Side.begin(), e911Side.end());

    // PAGING: the encoder keys that page units on FIRE. The channel's cell
    // and select key sit beside the format key, so the typed pages go out
    // on the selected FIRE; ENGINE 1 and ENGINE 2 page their units on FIRE
    // at once. Under them the entry line, the pad and the stacked pages.
    std::vector<PlacedKey> pagingKeys = {
        {Type::ChannelCell, kTrcName, kTrcName, kMargin, kMargin, kCellWidth, kCellHeight},
        {Type::Select, kTrcName, "FIRE SELECT", kMargin + kColumn, kMargin, kButtonWidth, kButtonHeight},
        {Type::EncoderFormat, {}, "FIRE TONES", kMargin + 2 * kColumn, kMargin, kButtonWidth, kButtonHeight},
        {Type::EncoderSingleButton, kTrcName, "ENGINE 1", kMargin + 3 * kColumn, kMargin, kButtonWidth,
         kButtonHeight, 0, "012"},
        {Type::EncoderSingleButton, kTrcName, "ENGINE 2", kMargin + 4 * kColumn, kMargin, kButtonWidth,
         kButtonHeight, 0, "013"},
        {Type::EncoderSend, {}, "SEND", kMargin + kColumn, kMargin + kRow, kButtonWidth, kButtonHeight},
        {Type::EncoderClear,
         {},
         "CLEAR",
         kMargin + 2 * kColumn,
         kMargin + kRow,
         kButtonWidth,
         kButtonHeight,
         kClearEntryLine},
        {Type::EncoderClear,
         {},
         "CLEAR STACK",
         kMargin + 3 * kColumn,
         kMargin + kRow,
         kButtonWidth,
         kButtonHeight,
         kClearStack},
        {Type::EncoderEntryDisplay, {}, "PAGE ENTRY", kMargin, kPadTop - 40, 3 * kColumn - kMargin, 30},
        {Type::EncoderStack,
         {},
         "PAGE STACK",
         kStackX,
         kPadTop,
         6 * kColumn - kStackX,
         4 * kPadPitch - kMargin},
    };
    // The pad: 1 to 9 in three rows, then 0 and Enter.
    for (uint16_t digit = 1; digit <= 9; ++digit) {
        const int column = (digit - 1) % 3;
        const int row = (digit - 1) / 3;
        pagingKeys.push_back({Type::EncoderPad,
                              {},
                              kPadCaptions[digit],
                              kMargin + column * kPadPitch,
                              kPadTop + row * kPadPitch,
                              kPadKey,
                              kPadKey - kMargin,
                              digit});
    }
    pagingKeys.push_back({Type::EncoderPad,
                          {},
                          kPadCaptions[0],
                          kMargin,
                          kPadTop + 3 * kPadPitch,
                          kPadKey,
                          kPadKey - kMargin,
                          0});
    pagingKeys.push_back({Type::EncoderPad,
                          {},
                          "ENTER",
                          kMargin + kPadPitch,
                          kPadTop + 3 * kPadPitch,
                          kPadPitch + kPadKey,
                          kPadKey - kMargin,
                          kPadEnter});
    const std::vector<PlacedKey> pagingSide = NavigationKeys(kSamplePagingScreen);
    pagingKeys.insert(pagingKeys.end(), pagingSide.begin(), pagingSide.end());

    // TOOLS: a pop-up of two rows, the serial keys at the right.
    const std::array<PlacedKey, 6> popupKeys = {{
        {Type::AllMute, {}, "ALL MUTE", kMargin, kMargin, kButtonWidth, kButtonHeight},
        {Type::ChannelMute, kTriReceivers[2], "EAST MUTE", kMargin + kColumn, kMargin, kButtonWidth,
         kButtonHeight},
        {Type::ChangeScreenPrevious, {}, "BACK", kMargin, kMargin + kRow, kButtonWidth, kButtonHeight},
        {Type::WindowDone, {}, "CLOSE", kMargin + kColumn, kMargin + kRow, kButtonWidth, kButtonHeight},
        {Type::SerialCADInterface,
         {},
         "CAD COM1",
         kMargin + 2 * kColumn,
         kMargin,
         kButtonWidth,
         kButtonHeight},
        {Type::SerialOutput,
         {},
         "SERIAL OUT",
         kMargin + 2 * kColumn,
         kMargin + kRow,
         kButtonWidth,
         kButtonHeight},
    }};

    CScreenFile dispatch;
    FillScreen(dispatch, map, kSampleMainScreen, dispatchKeys);
    CScreenFile phones;
    FillScreen(phones, map, kSamplePhoneScreen, phoneKeys);
    CScreenFile e911;
    FillScreen(e911, map, kSampleE911Screen, e911Keys);
    CScreenFile paging;
    FillScreen(paging, map, kSamplePagingScreen, pagingKeys);
    CScreenFile popup;
    FillScreen(popup, map, kSamplePopupScreen, popupKeys);
    popup.m_info.m_bFullScreen = 0;
    popup.m_info.m_nX = 300;
    popup.m_info.m_nY = 200;
    popup.m_info.m_crBackground = 0x00C0C0C0;
    return SaveScreen(dispatch, folder, error) && SaveScreen(phones, folder, error) &&
           SaveScreen(e911, folder, error) && SaveScreen(paging, folder, error) &&
           SaveScreen(popup, folder, error) && WriteSampleHints(root, error) &&
           WriteProgramProfile(root, error) && WriteSampleSoftware(root, error) &&
           WriteSamplePages(root, error);
}

bool TurnSampleCallRecordingOn(const std::filesystem::path& root, int serverPort, int localPort,
                               std::string& error) {
    const auto mapPath = SampleGroupsFolder(root) / "QELMAP.DAT";
    CQelMap map;
    if (!map.Load(mapPath)) {
        return Fail(error, "cannot read " + mapPath.string());
    }
    map.m_qelInfo.m_dwServerAddress = 0x7F000001;
    for (const auto& [name, card] : map.m_qelInfo.Cards()) {
        if (auto* pic = dynamic_cast<CPicInfo*>(card.get())) {
            pic->m_podInfo.m_nSelectRecorderEnabled = 1;
            pic->m_podInfo.m_nTelRecorderEnabled = 1;
            pic->m_podInfo.m_nAdminLineLogging = 1;
            pic->m_podInfo.m_nEnableNetwork = 1;
        } else if (auto* qpl = dynamic_cast<CQplInfo*>(card.get())) {
            for (int line = 1; line <= CQplInfo::kLineCount; ++line) {
                qpl->GetLineInfo(line)->m_nEnableRecording = 1;
            }
        }
    }
    if (!map.Save(mapPath)) {
        return Fail(error, "cannot write " + mapPath.string());
    }
    const CProfile profile(root / "WINDOWS" / "kelvont.ini");
    return (profile.WriteInt("intrecorder", "recorderminutes", 10) &&
            profile.WriteInt("network", "serverport", serverPort) &&
            profile.WriteInt("network", "localport", localPort)) ||
           Fail(error, "cannot write " + profile.Path().string());
}

bool WriteGeneratedRoot(const std::filesystem::path& root, std::string_view group, int screens,
                        int keysPerScreen, std::string& error) {
    CQelMap map;
    AddSampleCards(map.m_qelInfo, group);
    if (!WriteMapAndRegistry(root, map, group, error)) {
        return false;
    }
    const auto folder = SampleGroupsFolder(root) / std::string(group);
    // The mix cycles through channel, transmit, select, mute, phone and
    // screen keys, so every screen holds each kind several times.
    const std::array<PlacedKey, 10> mix = {{
        {Type::ChannelCell, kTrcName, {}},
        {Type::Transmit, kTrcName, {}},
        {Type::Select, kTriReceivers[1], {}},
        {Type::ChannelMute, kTriReceivers[2], {}},
        {Type::ChannelCell, kTriReceivers[0], {}},
        {Type::PhoneCell, kQplLines[1], {}},
        {Type::PhoneAnswer, {}, {}},
        {Type::AllMute, {}, {}},
        {Type::ChangeScreen, "S000", {}},
        {Type::WindowDone, {}, {}},
    }};
    for (int s = 0; s < screens; ++s) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "S%03d", s);
        CScreenFile screen;
        screen.m_info.m_strName = name.data();
        for (int k = 0; k < keysPerScreen; ++k) {
            const PlacedKey& placed = mix[static_cast<size_t>(k + s) % mix.size()];
            const int x = kMargin + (k % 10) * kPitchX;
            const int y = kMargin + (k / 10) * kPitchY;
            screen.AddKey(MakeKey(map, placed.type, placed.target, x, y, placed.caption));
        }
        if (!SaveScreen(screen, folder, error)) {
            return false;
        }
    }
    return true;
}
