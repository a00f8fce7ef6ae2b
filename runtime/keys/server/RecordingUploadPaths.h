#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class CTime;

// Where a call record waits for the server, and where its recording goes.
namespace RecordingUploadPaths {

// The local "recordings" folder of the program folder.
std::filesystem::path LocalFolder();

// The local record file of a recording: the recording's file name (after
// its last '\' or '/'), its extension (from the last dot) replaced by
// "clg", in the local recordings folder: "c:\x\call7.wav" gives
// "<recordings>/call7.clg"; a name without a dot gets ".clg" added. Empty
// when the name has no file part or is not a plain name ("..").
std::filesystem::path MakeClgPath(std::string_view recordingName);

// The local record file of a call without a recording, named after `now`:
// "<recordings>/norecording_YYYYMMDD_hhmmss_N.clg", N the first number from
// 1 that no file in the folder has yet.
std::filesystem::path MakeUnrecordedClgPath(const CTime& now);

// Whether a recording name is a file of the local recordings folder (the
// recording was made here and the server does not have it).
bool IsInLocalFolder(std::string_view recordingName);

// Whether a folder is an existing folder inside the mount root (links
// followed, no ".." on the way) or the mount root itself; a relative folder
// or an empty mount root is never taken.
bool IsInsideMountRoot(const std::filesystem::path& folder, const std::filesystem::path& mountRoot);

struct SWavPaths {
    std::filesystem::path local;  // the recording in the local folder
    std::string server;           // the same name in the server's folder
};
// The recording that belongs to a record file: its file name with ".clg"
// replaced by ".wav", in the local folder and in the server's recordings
// folder. An empty server path when the server named no folder.
SWavPaths MakeWavPaths(const std::filesystem::path& clgPath, std::string_view serverFolder);

}  // namespace RecordingUploadPaths
