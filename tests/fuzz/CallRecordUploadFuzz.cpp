// The upload of a stored call record over any ".clg" file: each input is
// the one record file of the recordings folder, with its recording beside
// it, uploaded to a logged-in server with a logging disk whose folder lies
// on its share. A record that is sent is never longer than its file says
// and holds; one that is not whole is set aside as ".bad".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/recorder/CFileCopyProcessHndlr.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/server/CallDatagrams.h"
#include "runtime/keys/server/RecordingUploadPaths.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/CRecordingNetworkManager.h"

namespace fs = std::filesystem;

namespace {

class CLastPost : public CNotificationHost {
public:
    uint32_t last = 0;
    void PostNotification(uint32_t id, intptr_t /*param*/) override { last = id; }
};

class CUploadHost : public CServerLinkHost {
public:
    explicit CUploadHost(CNotificationHost& posts) : copier(nullptr, &posts) {}
    CFileCopyProcessHndlr* StartFileCopier() override { return &copier; }
    CFileCopyProcessHndlr* FileCopier() override { return &copier; }
    CFileCopyProcessHndlr copier;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = FuzzScratch().Root();
    const fs::path local = RecordingUploadPaths::LocalFolder();
    const fs::path share = root / "share" / "recordings";
    std::error_code ec;
    fs::remove_all(local, ec);
    fs::remove_all(share, ec);
    fs::create_directories(share, ec);
    FuzzScratch().Write(fs::relative(local / "call.clg", root), FuzzInput(data, size));
    const uint8_t wav[] = {'R', 'I', 'F', 'F'};
    FuzzScratch().Write(fs::relative(local / "call.wav", root), wav);

    CLastPost posts;
    CUploadHost host(posts);
    CServerLinkHandlers::SFiles files;
    files.callInfo = root / "PROGRAM" / "CallInfo.dat";
    files.abandonedCallInfo = root / "PROGRAM" / "AbandonedCallInfo.dat";
    files.mountRoot = root / "share";
    CServerLinkHandlers handlers(host, &posts, files);
    auto link = std::make_unique<CRecordingNetworkManager>();
    CRecordingNetworkManager& recorded = *link;
    recorded.loggingDisk = true;
    recorded.recordingFolder = share.string();
    handlers.SetLink(std::move(link));

    handlers.StartRecordingUpload();
    for (int step = 0; step < 16 && host.copier.IsBusy(); ++step) {
        host.copier.CopyStep();
    }
    if (posts.last == NotifyId::FileCopyComplete) {
        handlers.OnFileCopyComplete();
    }
    for (const auto& record : recorded.callRecordings) {
        if (record.size() > CServerLinkHandlers::kClgReadMax ||
            CallDatagrams::CallRecordLength(record) > size) {
            std::abort();
        }
    }
    return 0;
}
