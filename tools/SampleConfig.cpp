#include "tools/SampleConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <span>
#include <system_error>

#include "model/FunctionFactory.h"
#include "model/FunctionTypes.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/screens/CGroupInfo.h"

namespace {

// Function type ids of the keys the sample uses.
enum : uint16_t {
    kAllMute = 2,
    kChangeScreen = 12,
    kChangeScreenPrevious = 13,
    kChannelCell = 14,
    kChannelMute = 17,
    kSelect = 47,
    kTransmit = 59,
    kWindowDone = 66,
    kPhoneCell = 103,
    kPhoneRelease = 104,
    kPhoneAnswer = 125,
};

constexpr std::string_view kTrcName = "FIRE DISPATCH";
constexpr std::array<std::string_view, CTriInfo::kReceiverCount> kTriReceivers = {"NORTH RX", "SOUTH RX",
                                                                                  "EAST RX"};
constexpr std::string_view kQplName = "PHONES QPL";
constexpr std::array<std::string_view, 4> kQplLines = {"LINE 1", "LINE 2", "LINE 3", "LINE 4"};

// The grid the keys sit in: wide and tall enough for the largest key used.
constexpr int kMargin = 10;
constexpr int kPitchX = 110;
constexpr int kPitchY = 100;
constexpr int kColumns = 9;

// A fixed time stamp, so that writing the sample twice gives the same bytes.
const CTime kStamp(2026, 1, 5, 8, 0, 0);

struct PlacedKey {
    uint16_t type;
    std::string_view target;
    std::string_view caption;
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

void FillScreen(CScreenFile& screen, const CQelMap& map, std::string_view name,
                std::span<const PlacedKey> keys) {
    screen.m_info.m_strName = std::string(name);
    for (size_t i = 0; i < keys.size(); ++i) {
        const int x = kMargin + static_cast<int>(i % kColumns) * kPitchX;
        const int y = kMargin + static_cast<int>(i / kColumns) * kPitchY;
        screen.AddKey(MakeKey(map, keys[i].type, keys[i].target, x, y, keys[i].caption));
    }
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

    auto trc = std::make_unique<CTrcInfo>(true);
    trc->m_strComment = "Fire dispatch channel";
    AddCard(info, kTrcName, std::move(trc), 3);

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
    if (!caption.empty()) {
        key->m_offLook.m_strText = std::string(caption);
        key->m_onLook.m_strText = std::string(caption);
    }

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
    if (!WriteMapAndRegistry(root, map, kSampleGroup, error)) {
        return false;
    }
    const auto folder = SampleGroupsFolder(root) / std::string(kSampleGroup);

    const std::array<PlacedKey, 13> dispatchKeys = {{
        {kChannelCell, kTrcName, {}},
        {kChannelCell, kTriReceivers[0], {}},
        {kChannelCell, kTriReceivers[1], {}},
        {kChannelCell, kTriReceivers[2], {}},
        {kTransmit, kTrcName, "FIRE TX"},
        {kSelect, kTrcName, "FIRE SEL"},
        {kChannelMute, kTrcName, "FIRE MUTE"},
        {kChannelMute, kTriReceivers[0], "NORTH MUTE"},
        {kSelect, kTriReceivers[1], "SOUTH SEL"},
        {kAllMute, {}, {}},
        {kPhoneCell, kQplLines[0], {}},
        {kChangeScreen, kSamplePhoneScreen, "PHONES"},
        {kChangeScreen, kSamplePopupScreen, "TOOLS"},
    }};
    const std::array<PlacedKey, 9> phoneKeys = {{
        {kPhoneCell, kQplLines[0], {}},
        {kPhoneCell, kQplLines[1], {}},
        {kPhoneCell, kQplLines[2], {}},
        {kPhoneCell, kQplLines[3], {}},
        {kPhoneAnswer, {}, {}},
        {kPhoneRelease, {}, {}},
        {kAllMute, {}, {}},
        {kChangeScreen, kSampleMainScreen, "DISPATCH"},
        {kChangeScreen, kSamplePopupScreen, "TOOLS"},
    }};
    const std::array<PlacedKey, 4> popupKeys = {{
        {kAllMute, {}, {}},
        {kChannelMute, kTriReceivers[2], "EAST MUTE"},
        {kChangeScreenPrevious, {}, "BACK"},
        {kWindowDone, {}, "CLOSE"},
    }};

    CScreenFile dispatch;
    FillScreen(dispatch, map, kSampleMainScreen, dispatchKeys);
    CScreenFile phones;
    FillScreen(phones, map, kSamplePhoneScreen, phoneKeys);
    CScreenFile popup;
    FillScreen(popup, map, kSamplePopupScreen, popupKeys);
    popup.m_info.m_bFullScreen = 0;
    popup.m_info.m_nX = 300;
    popup.m_info.m_nY = 200;
    popup.m_info.m_crBackground = 0x00C0C0C0;
    return SaveScreen(dispatch, folder, error) && SaveScreen(phones, folder, error) &&
           SaveScreen(popup, folder, error);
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
        {kChannelCell, kTrcName, {}},
        {kTransmit, kTrcName, {}},
        {kSelect, kTriReceivers[1], {}},
        {kChannelMute, kTriReceivers[2], {}},
        {kChannelCell, kTriReceivers[0], {}},
        {kPhoneCell, kQplLines[1], {}},
        {kPhoneAnswer, {}, {}},
        {kAllMute, {}, {}},
        {kChangeScreen, "S000", {}},
        {kWindowDone, {}, {}},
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
