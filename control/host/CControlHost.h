#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QRect>

#include "control/DispatchTypes.h"
#include "platform/CControlRegistry.h"

class CHostedControl;
class QLibrary;
class QWidget;

// Creates controls the way a control container does, without the system's
// object services: the class id or ProgID is looked up in the control
// registry, the registered library is loaded and its DllGetClassObject
// gives the factory that makes the control.
//
// The registry is outside input. A ProgID only selects among the
// registered controls, and a library is loaded only from the control
// library folder (by default the folder the host's own library was loaded
// from, where the control library lies beside it, built or installed; or
// the one it was given): a registered library anywhere else is refused,
// never loaded. Loaded libraries stay loaded for the life of the process,
// as the controls they made may.
class CControlHost {
public:
    // A class that is not registered, or whose registration is refused.
    static constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
    // The registered library cannot be loaded or lies outside the library folder.
    static constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8);
    // The library lacks DllGetClassObject.
    static constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);

    // The registry under the root and the folder the control library is
    // installed in.
    CControlHost();
    CControlHost(std::filesystem::path registryPath, std::filesystem::path libraryFolder);
    ~CControlHost();
    CControlHost(const CControlHost&) = delete;
    CControlHost& operator=(const CControlHost&) = delete;

    // The folder of the host's own library.
    static std::filesystem::path DefaultLibraryFolder();

    // Creates the control that a class id or ProgID names, as a visible
    // child of `parent` with the rectangle's position and size and the
    // control id as its object name; without a parent (null) it is made
    // hidden, for the container that takes it to show. Null on any failure, with the
    // reason in `result` when given.
    std::unique_ptr<CHostedControl> Create(std::string_view classIdOrProgId, QWidget* parent,
                                           const QRect& rect, int id, HRESULT* result = nullptr);

private:
    HRESULT CreateControl(std::string_view classIdOrProgId, QWidget* parent, const QRect& rect, int id,
                          std::unique_ptr<CHostedControl>& control);
    QLibrary* LoadLibrary(const std::filesystem::path& path, HRESULT& result);
    // The registry as the file now holds it, read again only when the file
    // was replaced or changed since the last read (a screen creates many
    // controls at once).
    const CControlRegistry& Registry();

    // Identifies one version of the registry file.
    struct CFileStamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modified = 0;
        bool operator==(const CFileStamp&) const = default;
    };

    std::filesystem::path m_registryPath;
    std::filesystem::path m_libraryFolder;
    CControlRegistry m_registry;
    std::optional<CFileStamp> m_registryStamp;
    std::map<std::filesystem::path, std::unique_ptr<QLibrary>> m_libraries;
    // The loaded library of each registered path already checked: a screen
    // makes many controls of one library, and the check resolves every
    // component of both paths.
    std::map<std::filesystem::path, QLibrary*> m_checked;
};
