#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A file-save chooser: where it starts, the name it offers, the default
// extension and the filter ("Report Files (*.txt) | *.txt"). The read-only
// box is never shown; choosing an existing file asks before overwriting it.
struct CFileSaveRequest {
    std::filesystem::path folder;
    std::string fileName;
    std::string defaultExtension;
    std::string filter;
};

// What asks the operator where to save a file: a file dialog in the
// program, a script in tests, nothing (cancel) until one is installed.
class CFileSaveHost {
public:
    virtual ~CFileSaveHost() = default;
    // The chosen file; none when the operator cancels.
    virtual std::optional<std::filesystem::path> AskSaveFile(const CFileSaveRequest& request) = 0;
};

// Beside the message boxes: where code asks for a file to save to, so the
// same code runs with windows and in tests that give the name. Main thread.
class CFileSaveChooser {
public:
    static std::optional<std::filesystem::path> Ask(const CFileSaveRequest& request);
    // Installs a host for the process and returns the one it replaces; null
    // puts back the one that always cancels.
    static std::shared_ptr<CFileSaveHost> Install(std::shared_ptr<CFileSaveHost> host);

    // Installs a host for its own lifetime, then puts back the previous one.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<CFileSaveHost> host) : m_previous(Install(std::move(host))) {}
        ~Scope() { Install(m_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<CFileSaveHost> m_previous;
    };
};

// Answers from a queue of files set beforehand and remembers every request;
// a request with the queue empty goes to `unscripted` (a test fails it) and
// is cancelled.
class CScriptedFileSaveHost final : public CFileSaveHost {
public:
    explicit CScriptedFileSaveHost(std::function<void(const CFileSaveRequest&)> unscripted = {})
        : m_unscripted(std::move(unscripted)) {}
    std::optional<std::filesystem::path> AskSaveFile(const CFileSaveRequest& request) override;
    void SetNextFile(std::filesystem::path path);
    std::vector<CFileSaveRequest> Asked() const;
    size_t PendingFiles() const;

private:
    std::function<void(const CFileSaveRequest&)> m_unscripted;
    mutable std::mutex m_lock;
    std::deque<std::filesystem::path> m_files;
    std::vector<CFileSaveRequest> m_asked;
};
