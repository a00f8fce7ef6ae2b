#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>

// "Build Recorder File": a wait box shown while a recall recorder's block
// file is made at its full length (minutes of audio, taken on the disk at
// once, so a full disk shows now rather than in the middle of a call). It
// builds the file once it is on the screen and closes itself, built or not.
// Main thread only; modal.
class CBuildRecorderFileDlg : public QDialog {
public:
    static constexpr int IDD = 172;

    CBuildRecorderFileDlg(std::filesystem::path path, uint64_t length, QWidget* parent = nullptr);

    // True once the file was built.
    bool IsDone() const { return m_done; }

    // Builds the file behind the wait box; without windows (no screen, or a
    // test answering the modal dialogs) the file is built all the same.
    // True when it was built.
    static bool Build(const std::filesystem::path& path, uint64_t length, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildFile();

    std::filesystem::path m_path;
    uint64_t m_length;
    bool m_started = false;
    int m_waits = 0;
    bool m_done = false;
};
