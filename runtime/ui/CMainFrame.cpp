#include "runtime/ui/CMainFrame.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/TickCount.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/CPositionState.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CMainStatusBar.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"

namespace {

constexpr int kStateRunning = 10;
constexpr uint16_t kCardIndexMask = 0x0FFF;

// A notification posted to the frame from any thread.
class CCommandEvent final : public QEvent {
public:
    static Type Id() {
        static const auto type = static_cast<Type>(registerEventType());
        return type;
    }
    CCommandEvent(uint32_t id, intptr_t param) : QEvent(Id()), m_id(id), m_param(param) {}
    uint32_t m_id;
    intptr_t m_param;
};

}  // namespace

class CMainFrame::CPoster final : public CNotificationSink {
public:
    explicit CPoster(CMainFrame& frame) : m_frame(&frame) {}
    void PostNotification(uint32_t id, intptr_t param) override {
        QCoreApplication::postEvent(m_frame, new CCommandEvent(id, param));
    }

private:
    CMainFrame* m_frame;
};

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint),
      m_poster(std::make_unique<CPoster>(*this)),
      m_ticker(*this, GetTickCount32()) {
    setObjectName(QLatin1String(kObjectName));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("59648.client"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The caption bar stays hidden until the start-up shows it.
    m_captionBar = new CMainStatusBar(*this, *m_poster, &CTime::GetCurrentTime, central);
    m_captionBar->hide();
    layout->addWidget(m_captionBar);
    m_childArea = new CChildFrameArea(central);
    layout->addWidget(m_childArea, 1);
    setCentralWidget(central);
    CreateBottomBar();

    // The accelerators of the frame's menu: Alt+X exit, Alt+P program mode.
    struct SAccelerator {
        uint32_t id;
        QKeySequence keys;
    };
    for (const SAccelerator& accelerator :
         {SAccelerator{NotifyId::Exit, QKeySequence(Qt::ALT | Qt::Key_X)},
          SAccelerator{NotifyId::ProgramMode, QKeySequence(Qt::ALT | Qt::Key_P)}}) {
        auto* action = new QAction(this);
        action->setObjectName(QString::number(accelerator.id));
        action->setShortcut(accelerator.keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        const uint32_t id = accelerator.id;
        connect(action, &QAction::triggered, this, [this, id] { m_poster->PostNotification(id, 0); });
        addAction(action);
    }

    m_picMessage = new CPositionNotRespondingDlg(*m_poster, this);

    m_uiTimer.setTimerType(Qt::PreciseTimer);
    m_uiTimer.setInterval(kUiTimerMs);
    connect(&m_uiTimer, &QTimer::timeout, this, &CMainFrame::OnUiTimer);
    m_uiTimer.start();
    m_inputAlarmTimer.setInterval(kInputAlarmMs);
    connect(&m_inputAlarmTimer, &QTimer::timeout, this, &CMainFrame::OnInputAlarmTimer);
}

CMainFrame::~CMainFrame() {
    m_uiTimer.stop();
    m_inputAlarmTimer.stop();
}

CNotificationSink& CMainFrame::Commands() {
    return *m_poster;
}

void CMainFrame::CreateBottomBar() {
    m_bottomBar = new QStatusBar(this);
    m_bottomBar->setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    m_bottomBar->setSizeGripEnabled(false);
    auto makePane = [this](int id) {
        auto* pane = new QLabel(QStringLiteral(" "), m_bottomBar);
        pane->setObjectName(QString::number(id));
        pane->setFixedWidth(kBottomPaneWidth);
        m_bottomBar->addPermanentWidget(pane);
        return pane;
    };
    m_scpPane = makePane(ID_INDICATOR_SCP);
    m_demoPane = makePane(ID_INDICATOR_DEMO);
    setStatusBar(m_bottomBar);
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == CCommandEvent::Id()) {
        const auto* command = static_cast<CCommandEvent*>(event);
        OnCommand(command->m_id, command->m_param);
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::OnCommand(uint32_t id, intptr_t param) {
    static_cast<void>(param);
    switch (id) {
        case NotifyId::ID_DISPLAY_PIC_MESAGE:
            ShowPicMessage();
            return true;
        case NotifyId::ID_DESTROY_PIC_MESSAGE:
            DestroyPicMessage();
            return true;
        default:
            return false;
    }
}

void CMainFrame::UpdateStatusBar(uint32_t paneId, int count, intptr_t value) {
    if (m_captionBar != nullptr) {
        m_captionBar->UpdatePane(paneId, count, value);
    }
}

void CMainFrame::SetMessageText(const std::string& text) {
    m_bottomBar->showMessage(QString::fromStdString(text));
}

std::string CMainFrame::GetMessageText() const {
    return m_bottomBar->currentMessage().toStdString();
}

QString CMainFrame::GetPaneText(int paneId) const {
    if (paneId == ID_INDICATOR_SCP) {
        return m_scpPane->text();
    }
    if (paneId == ID_INDICATOR_DEMO) {
        return m_demoPane->text();
    }
    return {};
}

void CMainFrame::OnUiTimer() {
    m_ticker.OnTimer(GetTickCount32());
}

void CMainFrame::TickCaptionBar() {
    if (m_captionBar != nullptr) {
        m_captionBar->Tick();
    }
}

void CMainFrame::StartInputAlarmTimer() {
    if (!m_inputAlarmTimer.isActive()) {
        m_inputAlarmTimer.start();
    }
}

void CMainFrame::StopInputAlarmTimer() {
    m_inputAlarmTimer.stop();
}

void CMainFrame::OnInputAlarmTimer() {
    constexpr int kInputAlarmSound = 3;
    PlayAlertSound(kInputAlarmSound);
}

void CMainFrame::ShowPicMessage() {
    StopScreenSaver();
    m_picMessage->ShowNotice();
}

void CMainFrame::DestroyPicMessage() {
    m_picMessage->hide();
}

std::string CMainFrame::FormatCaptionStatus(const std::string& text) {
    static_cast<void>(text);
    return {};
}

void CMainFrame::RestartIdleCountdown() {
    ResetScreenSaver();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RecalcScreenArea();
}

void CMainFrame::RecalcScreenArea() {
    QRect area = rect();
    if (m_captionBar != nullptr) {
        area.setTop(area.top() + m_captionBar->height());
    }
    area.setBottom(area.bottom() - m_bottomBar->height());
    m_screenArea = area;
}

void CMainFrame::BeginPopupDrag(QWidget* popupFrame, QPoint pressPoint) {
    if (m_dragging || popupFrame == nullptr) {
        return;
    }
    m_dragging = true;
    m_dragFrame = popupFrame;
    m_dragRect = QRect(popupFrame->mapTo(this, QPoint(0, 0)), popupFrame->size());
    m_lastDragPoint = pressPoint;
    grabMouse();
}

void CMainFrame::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        OnDragMove(event->position().toPoint());
        return;
    }
    QMainWindow::mouseMoveEvent(event);
}

void CMainFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        OnDragEnd(event->position().toPoint());
        return;
    }
    QMainWindow::mouseReleaseEvent(event);
}

void CMainFrame::OnDragMove(QPoint point) {
    ResetScreenSaver();
    m_dragRect.translate(point - m_lastDragPoint);
    m_lastDragPoint = point;
}

void CMainFrame::OnDragEnd(QPoint point) {
    static_cast<void>(point);
    ResetScreenSaver();
    releaseMouse();
    m_dragging = false;
}

void CMainFrame::ShowCaptionBar() {
    // The frame has no menu to take off: its two accelerators are actions of
    // the window itself.
    if (!m_captionBar->IsCreated()) {
        m_captionBar->Setup();
    }
    m_captionBar->show();
    RecalcScreenArea();
}

void CMainFrame::SetCaptionTitle(const std::string& title) {
    m_captionBar->SetTitle(title);
}

void CMainFrame::SetClockMode(int clockDisplay) {
    m_captionBar->SetClockMode(clockDisplay);
}

void CMainFrame::SetRedraw(bool on) {
    setUpdatesEnabled(on);
}

void CMainFrame::RedrawAll() {
    update();
    const QList<QWidget*> frames = m_childArea->Frames();
    if (!frames.isEmpty()) {
        frames.back()->update();
    }
}

void CMainFrame::FocusActiveView() {
    const QList<QWidget*> frames = m_childArea->Frames();
    if (!frames.isEmpty()) {
        frames.back()->setFocus(Qt::OtherFocusReason);
    }
}

void CMainFrame::UpdateBottomStatusBar() {}

int CMainFrame::RunCicNotRespondingDialog() {
    CCicNotRespondingDlg dialog(this);
    return dialog.exec();
}

void CMainFrame::PostCommand(uint32_t id, intptr_t param) {
    m_poster->PostNotification(id, param);
}

void CMainFrame::SetKeepAliveStamp(uint32_t tick) {
    m_ticker.ResetKeepAlive(tick);
}

bool CMainFrame::IsScpOrTemporaryScp() const {
    const CPositionState& state = ThePositionState();
    return state.IsScp() != 0 || state.IsTemporaryScp() != 0;
}

bool CMainFrame::IsControllingPosition() const {
    return ::IsControllingPosition();
}

bool CMainFrame::IsRunning() const {
    return ThePositionState().GetState() == kStateRunning;
}

bool CMainFrame::IsAlarmToneOn() const {
    return ThePositionState().IsAlarmToneEnabled() != 0;
}

uint16_t CMainFrame::OwnCardIndex() const {
    return ThePositionState().GetOwnAddress() & kCardIndexMask;
}

bool CMainFrame::IsCamDevice() const {
    return false;
}

std::optional<CErrorLogHost::CardInfo> CMainFrame::FindCard(uint16_t cardIndex) const {
    const CCardDef* card = TheCardTable().GetCard(cardIndex);
    if (card == nullptr) {
        return std::nullopt;
    }
    return CardInfo{card->GetCardType(), TheCardTable().GetCardNameOf(*card)};
}

bool CMainFrame::IsPicReady(uint16_t cardIndex) const {
    const auto* pic = dynamic_cast<const CRtPicInfo*>(TheCardTable().GetCard(cardIndex));
    return pic != nullptr && pic->IsReady() != 0 && pic->GetCardState() == 0;
}

void CMainFrame::ClearStatusBarAlarms() {
    auto clear = [this] {
        m_captionBar->ClearErrorAlarms();
        m_captionBar->ClearCautionAlarms();
    };
    if (QThread::currentThread() == thread()) {
        clear();
    } else {
        QMetaObject::invokeMethod(this, clear, Qt::QueuedConnection);
    }
}
