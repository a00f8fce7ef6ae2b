// The network server link over any received datagram: each input is one
// datagram from the server's own address and port, handed to a link that
// is logged in (as after a login answer). What the link takes out of it
// must stay inside it: a server page's text is at most 260 bytes, a dropped
// call record is the whole datagram and nothing more.
#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QHostAddress>

#include "model/RuntimeServices.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

class CCheckingPoster : public CNotificationHost {
public:
    size_t inputSize = 0;
    void PostNotification(uint32_t /*id*/, intptr_t /*param*/) override {}
    void PostNotificationWithPayload(uint32_t /*id*/, intptr_t /*param*/, std::any payload) override {
        if (const auto* page = std::any_cast<SServerPage>(&payload)) {
            if (page->location.size() > CNetworkManagerDlg::kFolderMax) {
                std::abort();
            }
        } else if (const auto* dropped = std::any_cast<SAbandonedCallData>(&payload)) {
            if (dropped->datagram.size() != inputSize) {
                std::abort();
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch();
    CCheckingPoster poster;
    poster.inputSize = size;
    CNetworkManagerDlg::SSettings settings;
    settings.serverAddress = 0x7F000001;
    settings.mountRoot = FuzzScratch().Root();
    settings.computerName = "FUZZ";
    CNetworkManagerDlg link(&poster, settings);
    link.SetPositionInfo("POS1", 0x34, 1, 0);
    const QHostAddress server(QHostAddress::LocalHost);
    link.OnDatagram(FuzzInput(data, size), server, CNetworkManagerDlg::kDefaultPort, 1000);
    if (link.GetDownloadFolder().size() > CNetworkManagerDlg::kFolderMax ||
        link.GetRecordingFolder().size() > CNetworkManagerDlg::kFolderMax) {
        std::abort();
    }
    link.OnTimer(20000);
    return 0;
}
