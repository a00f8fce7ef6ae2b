// Writes the seed corpus of every fuzz target with the project's own save
// functions: FuzzSeedMaker <corpus folder>. Run once; the seeds are kept in
// corpus/<target>/. The seeds are small: a few records of each kind, enough
// to show the fuzzer every class and field of the format.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cicdev/DeviceIoProtocol.h"
#include "model/FunctionFactory.h"
#include "model/FunctionTypes.h"
#include "model/MacroMaps.h"
#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/CPhoneBook.h"
#include "model/macros/CEncoderProgramItem.h"
#include "model/macros/CMacroRunModeItem.h"
#include "model/macros/CSelObArray.h"
#include "model/macros/CSelectGroupInfo.h"
#include "model/macros/CVolumeMacroItem.h"
#include "model/macros/MacroFiles.h"
#include "model/screens/CGroupData.h"
#include "model/screens/CGroupInfo.h"
#include "model/screens/CScreenFile.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "model/sidefiles/COpPasswordList.h"
#include "model/sidefiles/OwnedMapArchive.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CArchive.h"
#include "platform/CControlRegistry.h"
#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/recorder/CRecorderFileInfo.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "runtime/core/recorder/CWaveFileWriter.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/CErrorRecord.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/keys/paging/CEncoderHistory.h"
#include "runtime/keys/server/ServerDatagram.h"
#include "tests/support/CDatagramBuilder.h"

namespace fs = std::filesystem;

namespace {

// Counts the failed steps of the whole run. A failure does not stop the run, so the other seeds
// are still written, and main turns a count above zero into exit code 1.
int g_failures = 0;

// The save has already run when this is called, as it is evaluated as the first argument. The path
// serves the message only and is not looked at.
void Check(bool saved, const fs::path& path) {
    if (!saved) {
        std::fprintf(stderr, "not written: %s\n", path.c_str());
        ++g_failures;
    }
}

// A seed of a target whose first input byte picks what the rest is: the
// byte, then the saved file.
void Prefix(const fs::path& saved, uint8_t selector, const fs::path& seed) {
    std::vector<uint8_t> bytes;
    Check(ReadWholeFile(saved, bytes), saved);
    // The selector goes in front and moves the saved bytes up by one, so a target must drop the
    // first byte before it hands the rest to a loader.
    bytes.insert(bytes.begin(), selector);
    Check(SaveFileAtomically(seed, bytes), seed);
    fs::remove(saved);
}

// A run of packets for the packet targets: each packet after its length byte.
void Packets(const fs::path& seed, uint8_t first, const std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> bytes;
    if (first != 0xFF) {
        bytes.push_back(first);
    }
    for (const auto& packet : packets) {
        // One byte holds the length, so a packet may have at most 255 bytes; a longer one would be
        // written whole behind a truncated length, and a reader would lose its place. The longest
        // one built here has 7 header and 247 payload bytes, 254 in all.
        bytes.push_back(static_cast<uint8_t>(packet.size()));
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    }
    Check(SaveFileAtomically(seed, bytes), seed);
}

// A card packet: the header (destination, source, opcode, sub-type, length)
// and the payload.
std::vector<uint8_t> Packet(uint8_t opcode, uint8_t subtype, std::vector<uint8_t> payload) {
    std::vector<uint8_t> packet = {0x00,
                                   0x12,
                                   0x00,
                                   0x23,
                                   opcode,
                                   static_cast<uint8_t>(subtype << 3),
                                   static_cast<uint8_t>(payload.size())};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

// Works for a card class that has a default constructor and an m_card with cage and slot. The map
// takes ownership under the given name, and that name is what LookupCard() and the links between
// cards use later.
template <class D>
void AddCard(CQelMap& map, const std::string& name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<D>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    map.m_qelInfo.SetCard(name, std::move(card));
}

// Writes four maps that build on each other: an empty one, one with six cards left at their
// defaults apart from their place, and two copies of that one with more set. CopyFrom() is called
// before the changes, so the plain map can serve as the start of both copies.
void SystemMaps(const fs::path& out) {
    CQelMap empty;
    Check(empty.Save(out / "empty"), out / "empty");
    CQelMap map;
    AddCard<CTrcInfo>(map, "Fire Dispatch", 1, 1);
    AddCard<CTriInfo>(map, "Police Rx", 1, 2);
    AddCard<CPicInfo>(map, "Console 1", 1, 3);
    AddCard<CAdcInfo>(map, "Audio 1", 1, 4);
    AddCard<CQplInfo>(map, "Phones", 2, 1);
    AddCard<CQtiInfo>(map, "Intercom", 2, 2);
    Check(map.Save(out / "cards"), out / "cards");

    // Every list and setting of the system map away from its default.
    CQelMap full;
    full.CopyFrom(map);
    CQelInfo& info = full.m_qelInfo;
    info.m_wCageCount = 16;
    info.m_strScpPosition = "Console 1";
    info.m_fSideToneLevel = -35.0F;
    info.m_nEfjEnabled = 1;
    info.m_strServerName = "server";
    info.m_dwServerAddress = 0x0A010203;
    info.m_strNpd = {"1", "2", "3", "4"};
    info.m_aniMdc1200["1001"] = std::make_unique<CAniListEntry>("Engine 1", "Fire");
    info.m_aniGeStar["2002"] = std::make_unique<CAniListEntry>("Medic 2", "EMS");
    info.m_aniTranscrypt["3003"] = std::make_unique<CAniListEntry>("Unit 3", "Police");
    // The number is given twice, as the key in the map and inside the object, and the two must
    // agree.
    full.SetKeyDefault(14, std::make_unique<CKeyDefault>(14, nullptr));
    // The result is used without a test, which relies on AddCard<CTriInfo> having stored a card of
    // this class under exactly this name. Renaming the card above means renaming it here too.
    auto* tri = DynamicDowncast<CTriInfo>(info.LookupCard("Police Rx"));
    tri->SetLineName("Police Rx B", 2);
    tri->SetLineName("Police Rx C", 3);
    // The backup is a link by name, and "Fire Dispatch" is a card of the same map.
    tri->SetBackupName("Fire Dispatch");
    Check(full.Save(out / "full"), out / "full");

    // The cards as the TRI-EFJ, TRC-EFJ, QPL and QTI setup sheets leave
    // them: a TRI-EFJ with its position and patch cards (" None" stored as
    // shown), a redundant QPL pair with set lines, a QTI line on its own NPDs.
    CQelMap sheets;
    sheets.CopyFrom(map);
    CQelInfo& edited = sheets.m_qelInfo;
    // The new cards go into cage 3, because the copied map already fills slots in cages 1 and 2.
    AddCard<CTriEfjInfo>(sheets, "EFJ RX", 3, 1);
    AddCard<CTrcEfjInfo>(sheets, "EFJ TX", 3, 2);
    AddCard<CQplInfo>(sheets, "Phones B", 3, 3);
    auto* efjRx = DynamicDowncast<CTriEfjInfo>(edited.LookupCard("EFJ RX"));
    // These links are names of other cards in this map: "Console 1" was copied from the first map
    // and "EFJ TX" was added just above.
    efjRx->m_strOperatorPosition = "Console 1";
    efjRx->m_strPatchCard1 = "EFJ TX";
    efjRx->m_strPatchCard2 = " None";
    efjRx->m_fSelectReceiveLevel = -35.0F;
    DynamicDowncast<CTrcEfjInfo>(edited.LookupCard("EFJ TX"))->m_fTxAudioLevel = 10.0F;
    for (const auto& [own, other] : {std::pair{"Phones", "Phones B"}, std::pair{"Phones B", "Phones"}}) {
        auto* qpl = DynamicDowncast<CQplInfo>(edited.LookupCard(own));
        qpl->m_nRedundant = 1;
        qpl->m_strBackupName = other;
        qpl->GetLineInfo(1)->m_strDialingPrefix = "9";
        qpl->GetLineInfo(1)->m_nDigitDuration = 100;
        qpl->GetLineInfo(1)->m_nStartMethod = 1;
    }
    auto* qti = DynamicDowncast<CQtiInfo>(edited.LookupCard("Intercom"));
    qti->GetLineInfo(2)->m_nUseSystemNpd = 0;
    qti->GetLineInfo(2)->m_strNpd1 = "612";
    qti->GetLineInfo(2)->m_strAliTrunkId = "07";
    Check(sheets.Save(out / "card-sheets"), out / "card-sheets");
}

void ScreenFiles(const fs::path& out) {
    // Every function type once, spread over a few screens.
    constexpr int kPerScreen = 40;
    // Steps through the type ids in blocks of 40, one screen and one file for each block. The
    // inner loop also stops at the last id, so the final screen may be shorter: 100 types would
    // give screens of 40, 40 and 20 keys. Types added at the end of the range are picked up
    // without a change here.
    for (int first = kFirstFunctionTypeId; first <= kLastFunctionTypeId; first += kPerScreen) {
        CScreenFile screen;
        screen.m_info.m_strName = "Screen " + std::to_string(first);
        for (int id = first; id < first + kPerScreen && id <= kLastFunctionTypeId; ++id) {
            auto key = std::make_unique<CKelvoKey>();
            // The key is given its function before AddKey() takes the key over; after the move the
            // local pointer is empty.
            key->SetFunction(CreateFunctionObject(static_cast<uint16_t>(id)));
            screen.AddKey(std::move(key));
        }
        const fs::path path = out / ("types-" + std::to_string(first));
        Check(screen.SaveFile(path), path);
    }
    CScreenFile empty;
    Check(empty.SaveFile(out / "empty"), out / "empty");
}

void Groups(const fs::path& out) {
    CGroupInfo groups;
    // The current group is stored as a name, and it matches one of the two records added below.
    groups.m_strCurrentGroup = "DAY";
    for (const char* name : {"DAY", "NIGHT"}) {
        auto record = std::make_unique<CGroupData>();
        record->m_strUserName = "supervisor";
        groups.SetGroup(name, std::move(record));
    }
    Check(groups.Save(out / "two"), out / "two");
}

void ControlRegistries(const fs::path& out) {
    // The three class ids tie the entries together: the control names its property page and its
    // type library by id. The page is registered as a class of its own under the same id, and the
    // library through SetTypeLib(), so a changed id must change in both places.
    const char* control = "{56073AC7-5F6C-11D1-A4A6-0020AF1CB148}";
    const char* page = "{56073ACB-5F6C-11D1-A4A6-0020AF1CB148}";
    const char* typeLib = "{56073ACA-5F6C-11D1-A4A6-0020AF1CB148}";
    const std::string library = "/opt/vexl/lib/liblumox12.so";
    CControlRegistry registry;
    CRegisteredClass entry;
    entry.classId = control;
    entry.typeName = "Lumox12 Control";
    entry.library = library;
    entry.control = true;
    entry.progId = "LUMOX12.Lumox12Ctrl.1";
    entry.toolboxBitmap = 1;
    entry.miscStatus = 0x20191;
    entry.typeLib = typeLib;
    entry.typeLibVersion = "1.0";
    entry.propertyPage = page;
    CRegisteredClass pageEntry;
    pageEntry.classId = page;
    pageEntry.typeName = "Lumox12 Property Page";
    pageEntry.library = library;
    // The calls run from left to right and stop at the first failure, so the file is written only
    // when both classes, the program id and the type library were accepted. A refusal is counted
    // as one failure, whichever call it came from.
    Check(registry.SetClass(entry) && registry.SetClass(pageEntry) &&
              registry.SetProgId("LUMOX12.Lumox12Ctrl.1", control) &&
              registry.SetTypeLib({typeLib, "1.0", "Lumox12 OLE Custom Control module", library}) &&
              registry.Save(out / "registered"),
          out / "registered");
    Check(CControlRegistry().Save(out / "empty"), out / "empty");
}

void MacroFileSeeds(const fs::path& out) {
    // The saved files and the finished seeds have the same names, so the saves go to a folder of
    // their own. It is removed at the end, since anything left in it would lie inside the corpus.
    const fs::path folder = out / "tmp";
    fs::create_directories(folder);
    // SaveMacroFile() is given a file entry and a folder but no map, so the content is put into
    // the global maps before the loop. Each of the four maps gets one entry, which makes its file
    // show at least one record.
    theEncoderProgramMap.SetAt("Page North", std::make_unique<CEncoderProgramItem>("123"));
    auto groups = std::make_unique<CSelObArray>();
    auto entry = std::make_unique<CSelectGroupInfo>();
    entry->m_strBurstToneName = "Alert";
    groups->m_entries.push_back(std::move(entry));
    theSelectGroupMap.SetAt("Group A", std::move(groups));
    auto run = std::make_unique<CMacroRunModeItem>();
    auto step = std::make_unique<COpfnMacro>();
    step->m_strFunctionName = "All Mute";
    // The step carries a real function object and not just a name, so the seed holds an object
    // nested in the macro. The first type id is used because it is sure to be in the range that
    // ScreenFiles() walks through.
    step->m_pFunction = CreateFunctionObject(kFirstFunctionTypeId);
    run->Add(std::move(step));
    theRunMacroMap.SetAt("Run 1", std::move(run));
    auto volumes = std::make_unique<CVolumeMacroItem>();
    volumes->m_entries = {0x01020304, 0x05060708};
    theVolumeMacroMap.SetAt("Night", std::move(volumes));
    const auto files = MacroFiles();
    // The index in MacroFiles() becomes the selector byte: the first file gets 0, the second 1. A
    // changed order of that list changes the meaning of seeds already written, so they must then
    // be made again.
    for (size_t i = 0; i < files.size(); ++i) {
        Check(SaveMacroFile(files[i], folder) == 1, folder / files[i].fileName);
        Prefix(folder / files[i].fileName, static_cast<uint8_t>(i), out / files[i].fileName);
    }
    fs::remove_all(folder);
}

void Passwords(const fs::path& out) {
    // The two entries are keyed by a short operator id and hold a name and a password text.
    // SaveFile() reports success as 1, which is compared to get the bool that Check() takes.
    COpPasswordList list;
    list.SetAt("op1", std::make_unique<COpPasswordEntry>("Operator One", "secret"));
    list.SetAt("op2", std::make_unique<COpPasswordEntry>("Operator Two", "other"));
    Check(list.SaveFile(out / "two") == 1, out / "two");
}

void RecorderIndexes(const fs::path& out) {
    // The counters at the head must fit the two recordings: keys 1 and 2 take blocks 0 and 1, so
    // the write position is 2 and the next key is 3. Adding a recording here means raising both.
    CRecorderFileInfo index;
    index.m_nWritePosition = 2;
    index.m_nNextKey = 3;
    for (int16_t key : {1, 2}) {
        auto recording = std::make_unique<CRecordingInfo>();
        recording->m_nKey = key;
        recording->m_nSequence = key;
        // Key 1 starts at 1700000060 and key 2 at 1700000120, one minute apart. 110250 samples
        // over 10 seconds are 11025 samples a second, so length and duration agree.
        recording->m_tStart = 1700000000 + key * 60;
        recording->m_nSamples = 110250;
        recording->m_nSeconds = 10;
        recording->m_nFirstBlock = key - 1;
        recording->m_nLastBlock = key - 1;
        // Keys count from 1 and blocks from 0, so key 2 owns entry 1. This entry and the block
        // numbers in the recording say the same thing twice and must be kept equal.
        index.m_owners[static_cast<size_t>(key - 1)] = key;
        index.Add(std::move(recording));
    }
    Check(index.Save(out / "two"), out / "two");
    CRecorderFileInfo empty;
    Check(empty.Save(out / "empty"), out / "empty");
}

void AlertSounds(const fs::path& out) {
    CWaveFileWriter writer(CreateWaveFileSink(out / "short"));
    // Six bytes, which read as little-endian 16-bit samples are 1, -1 and 2. The count is even, so
    // no sample is cut in half.
    const std::vector<uint8_t> samples{1, 0, 0xFF, 0xFF, 2, 0};
    // Header, samples and finish have to come in this order. A failed step skips the ones after
    // it, and the whole file is counted as one failure.
    Check(writer.WriteHeader() == CWaveFileWriter::EHeaderResult::ok && writer.Append(samples) &&
              writer.Finish() == CWaveFileWriter::EFinishResult::ok,
          out / "short");
}

void AliDefs(const fs::path& out) {
    CE911AliTextDefs defs;
    auto field = std::make_unique<CE911AliField>();
    field->m_strFieldName = "Telephone Number";
    // The field covers 12 characters from position 2, thus positions 2 to 13. It is filled in
    // completely before SetField() takes it over.
    field->m_nStart = 2;
    field->m_nLength = 12;
    field->m_nFieldNumber = 0;
    defs.SetField(std::move(field));
    Check(defs.SaveFile(out / "one") == 1, out / "one");
}

void Efj(const fs::path& out) {
    CEFJDatabase db;
    // One record in each of the four maps, each under a different id: unit 7, group 3, site 1 and
    // status 2. The status is left as constructed, so its stored form shows the defaults.
    db.m_units[7] = std::make_unique<CEFJ_UIDEntry>();
    db.m_units[7]->m_strName = "Engine 7";
    db.m_groups[3] = std::make_unique<CEFJ_GIDEntry>();
    db.m_groups[3]->m_strName = "Fire Ops";
    db.m_sites[1] = std::make_unique<CEFJ_SiteEntry>();
    db.m_sites[1]->m_strName = "North";
    db.m_statuses[2] = std::make_unique<CEFJ_StatusEntry>();
    Check(db.SaveFile(out / "one-each") == 1, out / "one-each");
}

void PhoneBooks(const fs::path& out, const fs::path& root) {
    // The phone book saves to a path of its own choosing below the root folder, so the root and
    // its "groups" folder must be there first. The file is then found through the same name
    // mapping and copied into the corpus; the original goes away when main removes the root.
    CRootFolder::Set(root);
    fs::create_directories(root / "groups");
    CPhoneBook book(1);
    book.AddEntry("Water Dept", "555-0100", "555-0101", "after hours");
    book.AddEntry("Gas", "555-0200", "", "");
    Check(book.Save(), root / "groups");
    const auto saved = CRootFolder::Map(CPhoneBook::FileNameFor(1));
    std::vector<uint8_t> bytes;
    // The mapped path is tested before it is dereferenced, and the copy is made only if the read
    // worked.
    Check(saved && ReadWholeFile(*saved, bytes) && SaveFileAtomically(out / "two", bytes), out / "two");
}

void ErrorLogs(const fs::path& out) {
    CErrorLog log;
    // Two errors are raised 100 seconds apart and the first is cleared again with the same three
    // values, so the log holds both a cleared and a standing error.
    log.RaiseError(101, 1, 0x12, CTime(1700000000));
    log.RaiseError(205, 0, 0x21, CTime(1700000100));
    log.ClearError(101, 1, 0x12);
    Check(log.SaveTo(out / "two"), out / "two");
    // A log cut short after a few records, as a save killed midway leaves it.
    std::vector<uint8_t> bytes;
    Check(ReadWholeFile(out / "two", bytes), out / "two");
    // Keeps the first 4 bytes and the length of four records after them. The cut must stay below
    // the length of the saved log, because resize would fill a shorter one up with zeros instead
    // of cutting it.
    bytes.resize(4 + 4 * CErrorRecord::kSize);
    Check(SaveFileAtomically(out / "short", bytes), out / "short");
}

// Makes four seeds for one target, told apart by the selectors 0 to 3. Each is first saved under a
// short name that Prefix() removes, so just the four finished files stay in the folder.
void Settings(const fs::path& out) {
    auto pic = std::make_unique<CPicInfo>();
    pic->m_card.m_wCage = 1;
    pic->m_card.m_wSlot = 2;
    TheCardTable().m_qelInfo.SetCard("Console", std::move(pic));
    // The lookup by address below works on the built table, so the card has to be in the map
    // before this call. Cage 1 and slot 2 give the address 0x12, one hex digit each.
    TheCardTable().BuildCardTable(&TheCardTable());
    CPositionState state;
    state.SetOwnAddress(0x12);
    // The cast gives null both when there is no card at the address and when the card there is of
    // another class. Without this card there is nothing to assign lines to, so the function counts
    // a failure and stops.
    auto* own = dynamic_cast<CRtPicInfo*>(TheCardTable().GetCard(0x12));
    if (own == nullptr) {
        std::fprintf(stderr, "no own PIC\n");
        ++g_failures;
        return;
    }
    own->SetAssignment(1, 0, 5, 6);
    own->SetAssignment(1, 63, 7, 8);

    Check(state.SaveDiagSettings((out / "diag").string()) == 1, out / "diag");
    Prefix(out / "diag", 0, out / "diagset.set");
    CVolumeMacroItem volumes;
    volumes.m_entries = {0x11223344};
    Check(StoreArchiveFile(out / "vu", [&volumes](CArchive& ar) { volumes.Serialize(ar); }), out / "vu");
    Prefix(out / "vu", 1, out / "VULOCAL.SET");
    Check(state.SaveLineAssignments(out / "la") == 1, out / "la");
    Prefix(out / "la", 2, out / "lassign.set");
    const std::string revisions = "PIC 1.2\nTRC 2.0\nTRI 1.1\nCIC 3.0\nADC 1.0\nQPL 1.0\nQTI 1.0\nCAM 1.5\n";
    // The text is copied by its length, so the file ends with the last line break and has no zero
    // behind it.
    Check(SaveFileAtomically(out / "rev", std::vector<uint8_t>(revisions.begin(), revisions.end())),
          out / "rev");
    Prefix(out / "rev", 3, out / "qelsoft.rev");
    // The card table is global, and PositionVolumes() fills it again later. It also adds a card
    // named "Console", at another place, so this one is taken out first.
    TheCardTable().Clear();
}

void Routing(const fs::path& out) {
    // The two packets with an empty payload consist of the header alone: their length byte in the
    // file is 7 and their own length field is 0.
    Packets(out / "startup-status-diag", 0xFF,
            {Packet(0x80, 0, {1, 2, 3}), Packet(0x94, 3, {0}), Packet(0x21, 0, {0, 1, 2, 3}),
             Packet(0xE1, 0, {}), Packet(0xE1, 1, {9}), Packet(0x32, 5, {0, 0, 1, 2, 3})});
}

// The background diagnostics' packets, from the TRC at 0x23 and from the
// position whose PIC is 0x12: poll replies, the arbitration, the bus test,
// the loop tests, printer answers, and a whole file transfer with its
// expansion and a restart request.
void BackgroundDiagnostics(const fs::path& out) {
    // Builds the usual packet and then overwrites its addresses: destination 0x0015 and source
    // 0x0012. Byte 2, the high half of the source, is 0 already and is left alone. The payload
    // length is not affected.
    const auto fromPosition = [](uint8_t opcode, uint8_t subtype, std::vector<uint8_t> payload) {
        std::vector<uint8_t> packet = Packet(opcode, subtype, std::move(payload));
        packet[0] = 0x00;
        packet[1] = 0x15;
        packet[3] = 0x12;
        return packet;
    };
    Packets(out / "card-replies", 0xFF,
            {Packet(0x91, 1, {0x00, 0x80}), Packet(0x91, 1, {0x80, 0x03}), Packet(0x91, 1, {0x00, 0x00}),
             Packet(0x90, 2, {1, 0x20}), Packet(0x90, 3, {0, 0x20}), Packet(0x96, 1, {0x0F}),
             Packet(0x96, 1, {0x0D}), Packet(0x9B, 1, {}), Packet(0x9F, 0, {0, 0, 1}),
             Packet(0xA2, 0, {1, 2, 3, 4, 5}), Packet(0xE2, 0, {})});
    // The sub-type 1 packet of opcode 0x94 carries the text "100" with its closing zero after
    // three leading bytes, 7 payload bytes in all, while sub-type 2 carries the same leading bytes
    // without a text.
    Packets(out / "positions", 0xFF,
            {fromPosition(0x88, 0, {0, 0, 0, 0, 0, 0, 0, 0}), fromPosition(0x88, 3, {}),
             fromPosition(0x88, 4, {}), fromPosition(0x88, 1, {}), fromPosition(0x92, 0, {}),
             fromPosition(0x92, 1, {}), fromPosition(0x92, 2, {}),
             fromPosition(0x94, 1, {0, 0x23, 0x10, '1', '0', '0', 0}), fromPosition(0x94, 2, {0, 0x23, 0x10}),
             fromPosition(0x86, 0, {0x24, 0x00}), fromPosition(0xE0, 2, {}), fromPosition(0xE0, 3, {})});
    // 132 bytes are 4 leading bytes and 128 for the file name. The array end includes the closing
    // zero, so the name takes 21 bytes, from offset 4 to 24, and the zeros behind it fill the
    // rest.
    std::vector<uint8_t> offer(132, 0);
    offer[0] = 3;
    const char name[] = "c:\\vexl\\PgmFiles.zip";
    std::copy(std::begin(name), std::end(name), offer.begin() + 4);
    // The block starts with the same 3 as the offer, followed by the first three bytes of a ZIP
    // local file header. With 247 bytes it comes close to the most that a packet can carry here:
    // 248 and the 7-byte header make 255.
    std::vector<uint8_t> block(247, 0);
    block[0] = 3;
    block[1] = 'P';
    block[2] = 'K';
    block[3] = 3;
    // Unlike the offer, this payload is the name alone, with its closing zero and without leading
    // bytes.
    std::vector<uint8_t> expand(std::begin(name), std::end(name));
    // The packets are read in the order given, so the offer stands before the block, and the
    // expansion follows the end of the transfer. Moved around, they would no longer show a
    // transfer that runs through.
    Packets(out / "file-exchange", 0xFF,
            {fromPosition(0xC2, 0, offer), fromPosition(0xC2, 2, block), fromPosition(0xC2, 4, {}),
             fromPosition(0xC3, 0, expand), fromPosition(0xC4, 0, {}), fromPosition(0xC4, 1, {})});
}

void CardStatus(const fs::path& out) {
    const std::vector<uint8_t> status = {'1', '2', '3', 0x05, 0xFF, 0xFF, 0, 0};
    // The same three packets are written for each card, and only the first byte of the file
    // differs. The numbers 0 to 4 stay clear of 0xFF, which would leave that byte out.
    for (uint8_t card = 0; card < 5; ++card) {
        Packets(
            out / ("card-" + std::to_string(card)), card,
            {Packet(0x20, 0, status), Packet(0x21, 0, {1, 0x12, 0x00, 2, 0}), Packet(0x22, 1, {3, 0x12, 0})});
    }
}

// One seed of every command type with a channel name and room for the
// longest command's fields, then commands whose values all lie in range.
void UdpCommands(const fs::path& out) {
    const auto save = [&out](const std::string& name, const std::vector<uint8_t>& bytes) {
        Check(SaveFileAtomically(out / name, bytes), out / name);
    };
    // The type is the loop value and the fields are the same for each, so a further command type
    // needs only a higher upper bound.
    for (int32_t type = 1; type <= 32; ++type) {
        CDatagramBuilder command(type);
        command.Text("TAC1", 24).Int(1).Int(0).Int(1).Text("", 28);
        save("type-" + std::to_string(type), command.Done());
    }
    // The calls append the fields in the order they are made, and the second value of Text() is
    // the width of its field. Order and widths thus are the layout of the command, so swapping two
    // calls or changing a width moves all fields after it.
    save("transmit", CDatagramBuilder(6).Text("TAC1", 14).Int(2).Int(1).Real(1000.0).Text("12#", 7).Done());
    save("alert", CDatagramBuilder(9)
                      .Text("TAC1", 14)
                      .Real(1000.0)
                      .Int(2)
                      .Real(800.0)
                      .Int(2)
                      .Int(3)
                      .Real(-10.0)
                      .Int(0)
                      .Done());
    save("all-mute", CDatagramBuilder(10).Real(-20.0).Int(30).Int(1).Done());
    save("output", CDatagramBuilder(12).Text("", 14).Int(14).Int(0).Int(1).Done());
    save("speed-dial", CDatagramBuilder(23).Text("5551234", 32).Int(1).Text("Lines", 24).Int(0).Done());
    save("select-receiver", CDatagramBuilder(2).Text("RX2", 14).Done());
    save("screen", CDatagramBuilder(28).Text("Main", 24).Done());
}

// The position volume files of three positions, one muted store with
// levels and speakers set: "PosVol.set" after selector 0, the macro map
// alone after selector 1.
void PositionVolumes(const fs::path& out) {
    // The three positions share cage 3 and get the addresses 0x32, 0x35 and 0x34. The slots are
    // plain ints in the pairs, hence the cast below.
    for (const auto& [name, slot] : {std::pair{"North", 2}, std::pair{"South", 5}, std::pair{"Console", 4}}) {
        auto pic = std::make_unique<CPicInfo>();
        pic->m_card.m_wCage = 3;
        pic->m_card.m_wSlot = static_cast<uint16_t>(slot);
        TheCardTable().m_qelInfo.SetCard(name, std::move(pic));
    }
    // The table is built once all three cards are in. The own address 0x34 then points to
    // "Console", and both are set up before the store loads.
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x34);
    CPosVolStore store;
    store.Load();
    store.SetPositionSpeaker("North", 3);
    store.SetPositionVolume("North", 9, 1);
    store.SetPositionVolume("South", 15, 1);
    // Both seeds come from the same store: first all of it through Serialize(), then its positions
    // alone. The levels must be set before either save to show up in both.
    Check(StoreArchiveFile(out / "pv", [&store](CArchive& ar) { store.Serialize(ar); }), out / "pv");
    Prefix(out / "pv", 0, out / "PosVol.set");
    Check(StoreArchiveFile(out / "pm", [&store](CArchive& ar) { StoreOwnedMap(ar, store.Positions()); }),
          out / "pm");
    Prefix(out / "pm", 1, out / "PosVMac.set");
    TheCardTable().Clear();
}

// The server's dropped-call records of group 1: as the server sends them
// (4016 bytes, three entries), a count that lies, a number that fills its
// field, and a clear command from another position.
void DroppedCalls(const fs::path& out) {
    const auto save = [&out](const std::string& name, const std::vector<uint8_t>& bytes) {
        Check(SaveFileAtomically(out / name, bytes), out / name);
    };
    // The count is what the header claims and the entries are what is written; they are separate
    // so that they can disagree. Entries past the end of the number list get an empty number but
    // still have times.
    const auto record = [](int32_t count, const std::vector<std::string>& numbers, size_t entries) {
        CDatagramBuilder datagram(15);
        datagram.Int(count).Int(1);
        for (size_t i = 0; i < entries; ++i) {
            // Entry i begins 60 seconds after the one before, and its second time is 30 seconds
            // later: entry 2 gets 1700000120 and 1700000150.
            const auto time = static_cast<int32_t>(1700000000 + 60 * i);
            datagram.Text(i < numbers.size() ? numbers[i] : "", 32).Int(time).Int(time + 30);
        }
        return datagram.Done();
    };
    // An entry takes 32 + 4 + 4 = 40 bytes, so 100 entries with 8 bytes of datagram header, the
    // count and the group make 8 + 8 + 4000 = 4016. Three of the entries have a number.
    save("server", record(3, {"4065551212", "4065559876", "2125550000"}, 100));
    // Claims 1000 entries in a datagram of 96 bytes that holds two.
    save("count-lies", record(1000, {"4065551212"}, 2));
    // All 32 bytes of the field are digits, so no closing zero fits and a reader has to stop at
    // the field width.
    save("full-number", record(1, {std::string(32, '5')}, 1));
    // A card packet written out by hand, since Packet() would set other addresses: destination
    // 0x8000 and source 0x0035. The 17 payload bytes are the group 1 and a 16-byte field, in which
    // the number takes 13 characters and zeros the last three.
    save("clear", {0x80, 0x00, 0x00, 0x35, 94,  14 << 3, 17,  1,   '(', '4', '0', '6',
                   ')',  '5',  '5',  '5',  '-', '1',     '2', '1', '2', 0,   0,   0});
}

void ServerDatagrams(const fs::path& out) {
    const auto save = [&out](const std::string& name, const std::vector<uint8_t>& bytes) {
        Check(SaveFileAtomically(out / name, bytes), out / name);
    };
    // The sizes follow from the fields behind the 8-byte header: 8 + 4 + 255 = 267 here, and 8 +
    // 260 = 268 for the download answer. A wider text needs a larger size, or it would run past
    // the end of the buffer.
    std::vector<uint8_t> login = ServerDatagram::Make(1, 267);
    ServerDatagram::PutInt32(login, 8, 1);
    ServerDatagram::PutText(login, 12, 255, "/mnt/server/recordings");
    save("login-answer", login);
    save("keep-alive", ServerDatagram::Make(2, 8));
    std::vector<uint8_t> disk = ServerDatagram::Make(5, 12);
    ServerDatagram::PutInt32(disk, 8, 1);
    save("logging-disk", disk);
    // Has the size of the "server" seed of DroppedCalls(), but none of its fields are set here.
    save("dropped-calls", ServerDatagram::Make(15, 4016));
    std::vector<uint8_t> download = ServerDatagram::Make(22, 268);
    ServerDatagram::PutText(download, 8, 260, "/mnt/server/PgmFiles.zip");
    save("download-complete", download);
    save("restart", ServerDatagram::Make(24, 8));
    // The number and the text end at 12 + 260 = 272, so the last 28 bytes stay as Make() leaves
    // them.
    std::vector<uint8_t> site = ServerDatagram::Make(29, 300);
    ServerDatagram::PutInt32(site, 8, 7);
    ServerDatagram::PutText(site, 12, 260, "site7.htm");
    save("site-information", site);
    std::vector<uint8_t> notes = ServerDatagram::Make(32, 272);
    // Fills all 260 bytes from offset 12 to the end, so a reader that looks for a closing zero
    // finds none within the datagram.
    std::fill(notes.begin() + 12, notes.end(), static_cast<uint8_t>('n'));
    save("call-notes-unterminated", notes);
}

void CallRecords(const fs::path& out) {
    const auto save = [&out](const std::string& name, const std::vector<uint8_t>& bytes) {
        Check(SaveFileAtomically(out / name, bytes), out / name);
    };
    // 488 fixed bytes and 12 bytes of text behind them. The three 32-bit values at 476, 480 and
    // 484 close the fixed part, and the first two hold the lengths of the texts.
    std::vector<uint8_t> record = ServerDatagram::Make(8, 488 + 12);
    ServerDatagram::PutText(record, 8, 24, "911 LINE 1");
    ServerDatagram::PutText(record, 348, 128, "c:\\vexl\\program\\recordings\\call.wav");
    ServerDatagram::PutInt32(record, 476, 6);
    ServerDatagram::PutInt32(record, 480, 6);
    // The literal holds "ALI 1" and "TDD 1", each with its zero: 6 + 6 = 12 bytes, matching the
    // two lengths of 6 set above. The count is given because a copy that stops at a zero would
    // lose the second text. A text that began with an octal digit after the \0 would become part
    // of that escape.
    std::copy_n("ALI 1\0TDD 1", 12, record.begin() + 488);
    save("record", record);
    std::vector<uint8_t> lying = record;
    // The largest positive 32-bit value: a reader that adds it to the other lengths in 32 bits
    // would overflow, and no such amount of data follows.
    ServerDatagram::PutInt32(lying, 484, 0x7FFFFFFF);
    save("lengths-lie", lying);
    // The cut at 300 lies before the path at offset 348, so neither the path nor the lengths are
    // there.
    save("header-only", std::vector<uint8_t>(record.begin(), record.begin() + 300));
    // A call without a recording whose file runs on past the longest record.
    std::vector<uint8_t> unrecorded = record;
    ServerDatagram::PutText(unrecorded, 348, 128, "");
    // Grows the record from 500 to 3000 bytes with zeros, while the two text lengths still say 6
    // each.
    unrecorded.resize(3000);
    save("unrecorded-long", unrecorded);
}

void DeviceRequests(const fs::path& out) {
    // All requests have the sequence number 1; they differ in code, input and the output length
    // asked for. The input is moved into the request, so it is passed by value.
    auto request = [&](const std::string& name, uint32_t code, std::vector<uint8_t> input, uint32_t output) {
        CDeviceRequest r;
        r.m_nSequence = 1;
        r.m_nControlCode = code;
        r.m_nOutputLength = output;
        r.m_input = std::move(input);
        Check(SaveFileAtomically(out / name, EncodeDeviceRequest(r)), out / name);
    };
    request("send", IOCTL_CICDEV_SEND_PACKET, Packet(0x21, 0, {1, 2, 3}), 0);
    request("read", IOCTL_CICDEV_READ_PACKET, {}, 255);
    // Uses the same control code as the plain read. What sets it apart is the one input byte and
    // the larger output length, so a reader has to look at the input as well as at the code.
    request("read-batch", IOCTL_CICDEV_READ_PACKET, {4}, 1024);
    request("control", IOCTL_CICDEV_WRITE_CONTROL, {0x01}, 0);
    CDeviceReply reply;
    reply.m_nSequence = 2;
    // The output is a card packet of 8 bytes, the header and one payload byte.
    reply.m_output = Packet(0x80, 0, {1});
    Check(SaveFileAtomically(out / "reply", EncodeDeviceReply(reply)), out / "reply");
}

// Encoder histories saved by the history itself, and damaged copies.
void EncoderHistories(const fs::path& out) {
    const CTime sent(2024, 3, 5, 9, 30, 0);
    // Each text is written with the size of its own field, so snprintf cuts what is too long and
    // still puts a zero at the end. The damaged copies below are the ones that break this.
    const auto page = [](const char* name, const char* group) {
        CEncoderHistory::Entry entry;
        std::snprintf(entry.pageName.data(), entry.pageName.size(), "%s", name);
        std::snprintf(entry.format.data(), entry.format.size(), "%s", "2+2");
        std::snprintf(entry.callNumber.data(), entry.callNumber.size(), "%s", "123456");
        std::snprintf(entry.group.data(), entry.group.size(), "%s", group);
        std::snprintf(entry.channel.data(), entry.channel.size(), "%s", "Fire Disp");
        std::snprintf(entry.frequency.data(), entry.frequency.size(), "%s", "F1");
        return entry;
    };
    // The clock is a function that returns the fixed time, captured by value, so the seeds do not
    // depend on when the program runs.
    auto one = std::make_unique<CEncoderHistory>(out / "one-page", [sent] { return sent; });
    one->Append(page("Engine 7", "Fire"));
    one->SetFilter(false, "Fire", false);
    Check(one->Save(), out / "one-page");
    auto ring = std::make_unique<CEncoderHistory>(out / "full-ring", [sent] { return sent; });
    // 1005 pages are more than the ring can hold, as 1001 is already used below as a count out of
    // range. The two remainders give all four pairs of page name and group in turn: page 0 is
    // "Tone A" with "Fire", page 1 "Medic 12" without a group, page 3 "Tone A" without one.
    for (int i = 0; i < 1005; ++i) {
        ring->Append(page(i % 3 == 0 ? "Tone A" : "Medic 12", i % 2 == 0 ? "Fire" : ""));
    }
    ring->SetFilter(true, {}, true);
    Check(ring->Save(), out / "full-ring");

    // The damaged copies start from the bytes of the one-page history, whose small size makes the
    // offsets below easy to place.
    std::vector<uint8_t> bytes = one->Serialize();
    const auto save = [&out](const std::string& name, const std::vector<uint8_t>& seed) {
        Check(SaveFileAtomically(out / name, seed), out / name);
    };
    std::vector<uint8_t> unended = bytes;
    // Overwrites bytes 16 to 107 of the first page, 92 in all, so no text in it keeps its zero.
    // The four bytes before them stay. The second fill does the same to 16 bytes near the end and
    // leaves the last four.
    std::fill(unended.begin() + 16, unended.begin() + 12 + 96, static_cast<uint8_t>('A'));
    std::fill(unended.end() - 20, unended.end() - 4, static_cast<uint8_t>('G'));
    save("texts-without-end", unended);
    std::vector<uint8_t> count = bytes;
    // The count is stored with its low byte first: 0xE9 and 0x03 make 0x03E9. The bytes above
    // these two are already zero, since the true count is 1.
    count[4] = 0xE9;  // 1001 pages
    count[5] = 0x03;
    save("count-out-of-range", count);
    // The first page runs to byte 107, so a cut at 100 ends inside it.
    save("short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
}

// Step lists for the statistics store: the settings bytes, then steps of an
// operation byte, a card byte and the operation's own bytes.
void StatisticsSteps(const fs::path& out) {
    const auto save = [&out](const std::string& name, const std::vector<uint8_t>& seed) {
        Check(SaveFileAtomically(out / name, seed), out / name);
    };
    // "Each Day", positions and groups, 8-hour shifts from 6, TRC in group 1.
    const std::vector<uint8_t> settings = {0x0B, 6, 1};
    // The settings take the first three bytes, and the steps are appended behind them.
    std::vector<uint8_t> day = settings;
    // Values of several bytes have their low byte first: 0x8D, 0x0E is 0x0E8D = 3725, and 0x00,
    // 0x60, 0x54, 0x00 is 0x00546000 = 5529600, which is 64 days of 86400 seconds.
    const std::vector<std::vector<uint8_t>> steps = {
        {0, 0, 1, 0},                    // Fire Disp receives
        {5, 0, 40, 0},                   // 40 s later
        {0, 0, 0, 0},                    // and stops
        {1, 0, 1, 1, 1},                 // POS1 transmits on it
        {5, 0, 0x8D, 0x0E},              // 3725 s later
        {1, 0, 1, 0, 1},                 // and stops
        {2, 3, 1, 0, 1},                 // a call on Admin 1 at POS2
        {5, 0, 60, 0},                   // a minute later
        {2, 3, 1, 0, 2},                 // it ends
        {6, 0, 0x00, 0x60, 0x54, 0x00},  // to midnight of the 5th of March
        {8, 0, 1},                       // the controlling position's poll prints
        {11, 0},                         // the screen view
        {12, 0, 2, 1},                   // a record out and in, a cancel
    };
    // The steps are joined without lengths or separators. A reader knows where a step ends only
    // from its operation, so a step with one byte too many or too few would shift all that follow.
    for (const auto& step : steps) {
        day.insert(day.end(), step.begin(), step.end());
    }
    // A record from another position for Fire Disp: 90 bytes, then "under
    // a key the store holds" with channel 0.
    std::vector<uint8_t> record(90, 0);
    record[0] = 0x01;
    record[6] = 3;
    // This step is operation 4 and card 0, then the 90 record bytes and two more, 94 bytes in all.
    // The view step after it makes the store work with the record just taken in.
    day.push_back(4);
    day.push_back(0);
    day.insert(day.end(), record.begin(), record.end());
    day.push_back(1);
    day.push_back(0);
    day.insert(day.end(), {11, 0});
    save("each-day", day);
    // The steps stay the same and only the first settings byte changes, so both seeds run through
    // the same operations under different settings.
    std::vector<uint8_t> disabled = day;
    disabled[0] = 0x10;  // "Disabled", every channel, no positions
    save("disabled-all-channels", disabled);
    std::vector<uint8_t> garbage = {0x1F, 29, 0x80, 3, 2, 23};
    // Follows the 23 that ends the list above with as many bytes. They run 0xA5, 0xA4, 0xA7 and so
    // on up to 0xB3, so they look irregular but are the same in each run.
    for (int i = 0; i < 23; ++i) {
        garbage.push_back(static_cast<uint8_t>(0xA5 ^ i));
    }
    garbage.insert(garbage.end(), {7, 0, 0x7F, 0x80, 0xFF, 10, 0, 0xFC, 9, 8, 0, 0});
    save("garbage", garbage);
}

}  // namespace

// Returns 0 when all seeds were written, 1 when at least one save failed, and 2 for a wrong call.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: FuzzSeedMaker <corpus folder>\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    // The root folder for code that finds its files through CRootFolder. It lies inside the corpus
    // folder but is no target's folder, and it must be set before the first maker runs.
    const fs::path root = corpus / ".root";
    fs::create_directories(root);
    CRootFolder::Set(root);
    // Makes the folder and returns its path. As it is called in the argument, the folder exists
    // before the maker starts, so the makers do not create their own. The name given is the folder
    // that the target's seeds are kept in.
    const auto folder = [&corpus](const char* target) {
        fs::create_directories(corpus / target);
        return corpus / target;
    };
    SystemMaps(folder("SystemMapFuzz"));
    ScreenFiles(folder("ScreenFileFuzz"));
    Groups(folder("GroupInfoFuzz"));
    ControlRegistries(folder("ControlRegistryFuzz"));
    MacroFileSeeds(folder("MacroFileFuzz"));
    Passwords(folder("PasswordFileFuzz"));
    AliDefs(folder("AliDefsFuzz"));
    Efj(folder("EfjFileFuzz"));
    PhoneBooks(folder("PhoneBookFuzz"), root);
    ErrorLogs(folder("ErrorLogFuzz"));
    Settings(folder("PositionSettingsFuzz"));
    Routing(folder("RxRoutingFuzz"));
    BackgroundDiagnostics(folder("BkGndDispatchFuzz"));
    CardStatus(folder("CardStatusFuzz"));
    DeviceRequests(folder("DeviceRequestFuzz"));
    UdpCommands(folder("UdpCommandFuzz"));
    PositionVolumes(folder("PosVolFuzz"));
    DroppedCalls(folder("DroppedCallRecordFuzz"));
    ServerDatagrams(folder("ServerDatagramFuzz"));
    CallRecords(folder("CallRecordUploadFuzz"));
    RecorderIndexes(folder("RecorderIndexFuzz"));
    AlertSounds(folder("AlertSoundFuzz"));
    EncoderHistories(folder("EncoderHistoryFuzz"));
    StatisticsSteps(folder("StatisticsStoreFuzz"));
    // Comes after the last maker, since the root is in use until then. Without it the phone book's
    // original would stay in the corpus folder.
    fs::remove_all(root);
    return g_failures == 0 ? 0 : 1;
}
