/*
 * Takes the position from its main window to working screens. StartUp opens the screen group,
 * loads the system map and the stores, opens the card device and starts the worker threads. In
 * demo mode it then calls OnScreensReady itself; otherwise it only resumes the start-up threads.
 * OnScreensReady does its one-time work on the first call and the common refresh on each call. The
 * steps share the position state: demo mode, chosen when the card device does not open, decides
 * which later steps run.
 */
#include "runtime/core/app/CPositionStartUp.h"

#include <utility>

#include "model/CSerMapStringToOb.h"
#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "model/macros/MacroFiles.h"
#include "model/screens/CGroupInfo.h"
#include "model/screens/GroupPaths.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "platform/CMessageBox.h"
#include "platform/CTime.h"
#include "platform/Cp1252Case.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CCam.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

namespace {

// The hidden Diagnostics button of dialog 138.
constexpr int kIdDiagnostics = 1002;
// Function types notified by the screens-ready handling.
constexpr int kTypePhoneCell = 103;
constexpr int kTypePosVolControl = 114;
constexpr int kTypePosAllMute = 116;

// The parts not built yet: every step through them does nothing.
CStartUpStores g_noStores;
CStartUpSerialPorts g_noSerialPorts;
CStartUpRecorder g_noRecorder;
CStartUpScreenSaver g_noScreenSaver;
CStartUpNetworkLink g_noNetworkLink;
CStartUpControlSocket g_noControlSocket;
CStartUpLogin g_noLogin;
CStartUpPhoneLines g_noPhoneLines;
CStartUpKeyRefresh g_noKeyRefresh;
CStartUpDiagnostics g_noDiagnostics;

template <class T>
T* OrNone(T* part, T& none) {
    return part != nullptr ? part : &none;
}

// Read anew on each call, because OpenCardDevice can switch to demo mode in the middle of StartUp.
bool IsDemoMode() {
    return ThePositionState().GetState() == PS_DEMO_MODE;
}

// One command packet of a single payload byte to a card.
void SendByte(const CCardDef& card, uint8_t opcode, uint8_t subtype, uint8_t value) {
    SendCardPacket(OwnCardPacket(CardDataAddress(card.m_card), opcode, subtype, {value}));
}

}  // namespace

CPositionStartUp::CPositionStartUp(CKelvoNTApp& app, CStartUpHost& host, CStartUpServices services)
    : m_app(app),
      m_host(host),
      m_services(services),
      m_setPriority(SetCallingThreadPriority),
      m_makeCam([] { return std::make_unique<CCam>(); }),
      m_ownPositionCard(OwnPositionCard) {
    // From here on no service pointer is null, so the steps below call through them without a
    // check. The objects filled in are file-level and are not owned by this class.
    m_services.stores = OrNone(m_services.stores, g_noStores);
    m_services.serialPorts = OrNone(m_services.serialPorts, g_noSerialPorts);
    m_services.recorder = OrNone(m_services.recorder, g_noRecorder);
    m_services.screenSaver = OrNone(m_services.screenSaver, g_noScreenSaver);
    m_services.networkLink = OrNone(m_services.networkLink, g_noNetworkLink);
    m_services.controlSocket = OrNone(m_services.controlSocket, g_noControlSocket);
    m_services.login = OrNone(m_services.login, g_noLogin);
    m_services.phoneLines = OrNone(m_services.phoneLines, g_noPhoneLines);
    m_services.keyRefresh = OrNone(m_services.keyRefresh, g_noKeyRefresh);
    m_services.diagnostics = OrNone(m_services.diagnostics, g_noDiagnostics);
}

CPositionStartUp::~CPositionStartUp() = default;

void CPositionStartUp::StartUp() {
    m_host.ShowCaptionBar();

    // Without a group nothing further is loaded and no worker thread starts; the posted command
    // leads to Program Mode instead.
    if (!m_app.OpenCurrentGroup()) {
        CMessageBox::Show("Cannot access Screen Group!\nGo to Program Mode.", "");
        m_host.PostCommand(NotifyId::ProgramMode, 0);
        return;
    }

    LoadSystemMap();
    m_services.stores->LoadErrorLog();
    m_services.stores->LoadEncoderHistory();

    CRtLocalCicInfo& localCic = ThePositionRuntime().LocalCicInfo();
    localCic.ResetStatus();
    localCic.SetCardType(kCardTypeCic);

    if (TheCardTable().m_qelInfo.m_nEfjEnabled == 1) {
        theEfjDatabase.Load();
    }

    // False only after Cancel in the dialog, when the exit command is already posted, so no thread
    // is started for a program about to close.
    if (!OpenCardDevice()) {
        return;
    }

    // Stays raised until EveryScreensReady sets normal priority again.
    m_setPriority(EThreadPriority::aboveNormal);
    if (!m_app.StartWorkerThreads()) {
        LogLine("Start-up: the worker threads could not be started");
    }
    // Tested only now, as the device dialog may just have set demo mode. The start-up threads are
    // not resumed in that case, so the screens-ready step is called directly.
    if (IsDemoMode()) {
        m_app.SuspendWorkerThreads();
        OnScreensReady();
    } else {
        m_app.ResumeStartUpThreads();
    }
}

// The card table is built from the loaded map before the busy lists, and neither is built when the
// load fails. A failure shows a message but does not stop the start-up.
void CPositionStartUp::LoadSystemMap() {
    CCardTable& table = TheCardTable();
    if (table.Load(CQelMap::SystemMapPath())) {
        table.BuildCardTable(&table);
        ThePositionState().BuildBusyLists();
    } else {
        CMessageBox::Show("Cannot read QEL information", "");
    }
}

// Tries the app's own device, then the USB audio module, and asks the operator only when both
// fail. True means that the start-up goes on, not that a device is open: demo mode also gives
// true.
bool CPositionStartUp::OpenCardDevice() {
    CCICard* device = m_app.GetCardDevice();
    // Both answers count: a nonzero Open with IsOpen still 0 is treated as a failure and leads to
    // the USB audio module.
    if (device != nullptr && device->Open() != 0 && device->IsOpen() != 0) {
        return true;
    }
    if (!m_app.ReplaceCardDevice(m_makeCam())) {
        LogLine("Start-up: the card device could not be replaced by the USB audio module");
    }
    // Fetched again, since the replacement changes which device the app holds.
    device = m_app.GetCardDevice();
    if (device != nullptr && device->Open() != 0 && device->IsOpen() != 0) {
        ThePositionRuntime().LocalCicInfo().SetCam(1);
        ThePositionState().SetLocalInterfaceIsCam(true);
        return true;
    }

    if (CErrorReportHost* log = TheErrorReportHost(); log != nullptr) {
        log->RaiseError(kErrCicDeviceDriver, 0, CRtLocalCicInfo::kLocation, CTime::GetCurrentTime());
    }
    ThePositionRuntime().LocalCicInfo().SetCardState(1);
    const int answer = CMessageBox::RunModal(kCicNotRespondingDialog, "", IDOK,
                                             [this] { return m_host.RunCicNotRespondingDialog(); });
    // Only Cancel ends the start-up. OK and Diagnostics both set demo mode, which StartUp reads
    // next to choose its path.
    switch (answer) {
        case IDOK:
            ThePositionState().SetState(PS_DEMO_MODE);
            m_host.UpdateBottomStatusBar();
            break;
        case IDCANCEL:
            m_host.PostCommand(NotifyId::ID_APP_EXIT, 0);
            return false;
        case kIdDiagnostics:
            m_host.PostCommand(NotifyId::IDC_ERROR_BUTTON, 0);
            ThePositionState().SetState(PS_DEMO_MODE);
            break;
        default:
            break;
    }
    return true;
}

uint32_t CPositionStartUp::OnScreensReady() {
    // Comes before the one-time work, which may set the screen saver up again.
    m_services.screenSaver->Stop();
    if (!m_bOnce) {
        FirstScreensReady();
    }
    EveryScreensReady();
    if (m_screensReadyHook) {
        m_screensReadyHook();
    }
    return GetTickCount32();
}

// Runs once, guarded by m_bOnce. The order matters: macros are read from the current group's
// folder, then the folder may change to the own screen group, and only then are the screens
// reloaded.
void CPositionStartUp::FirstScreensReady() {
    const bool demo = IsDemoMode();
    CCardTable& table = TheCardTable();
    if (demo) {
        table.SetDemoStandby();
    }

    // The macros come from the current group's folder, before an own
    // screen group takes its place.
    for (const CMacroFile& file : MacroFiles()) {
        file.map->RemoveAll();
        LoadMacroFile(file, m_app.GetGroupFolder());
    }
    m_services.stores->RecreatePositionVolumeStore();

    // May be null; the screen group, recorder and screen saver steps below each allow for that.
    const CPicInfo* own = m_ownPositionCard();
    // An empty group name keeps the current folder.
    if (own != nullptr && !own->m_podInfo.m_strScreenGroup.empty() &&
        !m_app.SetGroupFolder(own->m_podInfo.m_strScreenGroup)) {
        LogLine("Start-up: the own position's screen group is no folder name; the current group is shown");
    }
    if (m_app.ReloadScreens() != 0) {
        LogLine("Start-up: no screen of the group could be opened");
    }
    m_services.phoneLines->MarkLinesShownHere();

    if (!demo) {
        m_services.serialPorts->OpenConfigured();
    }
    CreateRecorder(own, demo);

    if (const CCardDef* adc = ThePositionState().GetAdcCard(); adc != nullptr) {
        SendByte(*adc, CardOp::AudioDistribution, CardSub::AudioDistribution::Stop, 1);
        SendByte(*adc, CardOp::AudioDistribution, CardSub::AudioDistribution::Stop, 0);
    }
    if (!demo) {
        // Without an own card the call still takes place, with false and three zeros.
        m_services.screenSaver->SetUp(own != nullptr,
                                      own != nullptr ? own->m_podInfo.m_nEnableScreenDimmer : 0,
                                      own != nullptr ? own->m_podInfo.m_nDimmerDelay : 0,
                                      own != nullptr ? own->m_podInfo.m_nDimmerLevel : 0);
    }
    // Set at the end, when the one-time work is done. The second flag sends the EveryScreensReady
    // call that follows into its first-refresh branch, which clears it.
    m_bOnce = true;
    m_bFirstRefresh = true;
}

// In demo mode or without an own card, all three arguments are true. Otherwise the card's settings
// decide: select 1 and telephone 0 give Create(true, false, false), and with both 0 no recorder is
// created. One that fails to be created from these settings is discarded.
void CPositionStartUp::CreateRecorder(const CPicInfo* own, bool demo) {
    CStartUpRecorder& recorder = *m_services.recorder;
    if (own == nullptr || demo) {
        recorder.Create(true, true, true);
        return;
    }
    const bool select = own->m_podInfo.m_nSelectRecorderEnabled != 0;
    const bool telephone = own->m_podInfo.m_nTelRecorderEnabled != 0;
    if ((select || telephone) && !recorder.Create(select, telephone, false)) {
        recorder.Discard();
    }
}

// Runs on each screens-ready call. Serial ports, volume saving and redrawing are switched off
// first and on again further down, so an early return added between would leave them off.
void CPositionStartUp::EveryScreensReady() {
    CPositionState& position = ThePositionState();
    const bool demo = IsDemoMode();

    m_services.serialPorts->PauseAll();
    // Kept at 0 until the stored volumes are loaded and applied to the handlers.
    position.m_nVolumeSavingEnabled = 0;
    position.LoadLocalVolumes(m_app.MakeGroupPath("VULOCAL.SET"));
    m_host.SetRedraw(false);
    // The first pass reads the channel status and initializes the phone line handler. Later passes
    // reinitialize that handler and give the loaded volumes to the key handlers, if a host is
    // installed.
    if (m_bFirstRefresh) {
        position.RefreshChannelStatus();
        m_bFirstRefresh = false;
        m_services.phoneLines->InitHandler();
    } else {
        m_services.phoneLines->ReinitHandler();
        if (CKeyHandlerHost* keys = ThePositionRuntime().Service<CKeyHandlerHost>().Installed();
            keys != nullptr) {
            keys->ApplyVolumes(ThePositionRuntime().LocalVolumeItem(), 0);
            keys->ApplyVolumeSelections(ThePositionRuntime().LocalVolumeItem());
        }
    }
    NotifyHandlers(kTypePosVolControl, 0, 0, nullptr);
    NotifyHandlers(kTypePosAllMute, 0, 0, nullptr);
    ThePositionRuntime().AssignmentMap().Rebuild();
    m_services.keyRefresh->RefreshAssignableChannels();
    position.m_nVolumeSavingEnabled = 1;

    UpdateCaption();
    m_host.SetRedraw(true);
    m_host.RedrawAll();
    m_services.serialPorts->ResumeAll();
    if (!demo) {
        m_services.diagnostics->ResumeSupervision();
    }
    m_host.PostCommand(NotifyId::RefreshPopUps, 0);
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        NotifyHandlers(kTypePhoneCell, 1, key, nullptr);
    }
    m_setPriority(EThreadPriority::normal);
    m_host.FocusActiveView();

    // A login is asked for only when no dialog is showing and no name is set, so reloading the
    // screens does not ask a logged-in operator again.
    if (!m_services.login->IsLoginDialogShowing() && m_services.login->LoginName().empty()) {
        m_host.PostCommand(NotifyId::Login, 0);
    }
    // Called on every pass, but an existing link is left alone; the control socket below is
    // guarded in the same way.
    StartNetworkLink();
    if (position.IsScpOrTemporaryScp()) {
        m_services.phoneLines->ResolveAliControllers();
        m_services.phoneLines->BroadcastAliControllers();
    }
    if (!m_services.controlSocket->Exists()) {
        m_services.controlSocket->CreateAndStart();
    }
    m_host.SetKeepAliveStamp(GetTickCount32());
}

void CPositionStartUp::UpdateCaption() {
    const CPicInfo* own = m_ownPositionCard();
    if (own == nullptr) {
        return;
    }
    if (!own->m_podInfo.m_strScreenGroup.empty()) {
        // The own screen group's title when the registry has it; else the
        // current group's title stays.
        const std::string name = ToUpperCp1252(own->m_podInfo.m_strScreenGroup);
        // The name is looked up in upper case, so a setting of "north" is searched as "NORTH".
        CGroupInfo registry;
        const auto path = GroupRegistryPath();
        if (path && registry.Load(*path)) {
            if (const CGroupData* entry = registry.FindGroup(name); entry != nullptr) {
                m_app.SetGroupTitle(entry->m_strUserName);
            }
        }
    }
    // Built after the title may have changed above, so it shows the new one: title "Main" and card
    // name "Pos 1" give "Main - Pos 1".
    const std::string caption =
        m_app.GetCurrentGroup().m_strUserName + " - " + TheCardTable().GetCardNameOf(*own);
    m_host.SetCaptionTitle(caption.substr(0, kCaptionTitleMax));
    m_host.SetClockMode(own->m_podInfo.m_nClockDisplay);
}

void CPositionStartUp::StartNetworkLink() {
    const CPositionState& position = ThePositionState();
    const CPodInfo* settings = position.GetOwnPicInfo();
    CStartUpNetworkLink& link = *m_services.networkLink;
    // Needs own settings with the network enabled and no link yet; otherwise nothing is created.
    if (settings == nullptr || settings->m_nEnableNetwork == 0 || link.Exists()) {
        return;
    }
    CStartUpNetworkLink::Settings linkSettings;
    linkSettings.serverAddress = TheCardTable().m_qelInfo.m_dwServerAddress;
    linkSettings.positionName = position.GetPositionName();
    linkSettings.ownAddress = position.GetOwnAddress();
    linkSettings.scp = position.IsScp();
    linkSettings.temporaryScp = position.IsTemporaryScp();
    // Passed as a pointer, which stays usable after ResetGlobals because the state is rebuilt in
    // place.
    linkSettings.positionState = &position;
    link.Create(linkSettings);
}

// The function must not be empty: it is called without a check, and an empty std::function throws
// std::bad_function_call.
void CPositionStartUp::SetPrioritySetter(std::function<void(EThreadPriority)> setter) {
    m_setPriority = std::move(setter);
}

// Must be set before StartUp to have an effect, and must not be empty. It is called only when the
// first device does not open, and the app is handed the result.
void CPositionStartUp::SetCamFactory(std::function<std::unique_ptr<CCICard>()> factory) {
    m_makeCam = std::move(factory);
}

// May be empty, as OnScreensReady checks it. It runs after the refresh on every call.
void CPositionStartUp::SetScreensReadyHook(std::function<void()> hook) {
    m_screensReadyHook = std::move(hook);
}

// The function may return null but must not itself be empty. It is asked again at each use, so the
// card it returns may change between calls.
void CPositionStartUp::SetOwnPositionCard(std::function<const CPicInfo*()> lookup) {
    m_ownPositionCard = std::move(lookup);
}
