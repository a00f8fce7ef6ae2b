/*
 * Turns a class id or ProgID into a live control widget. Create wraps CreateControl, which runs a
 * fixed chain: registry entry, library, exported entry point, class factory, window. A step that
 * fails ends the chain with its own result code. Two caches shared by every creation keep this
 * cheap: the parsed registry, guarded by a file stamp, and the loaded libraries, kept by real path
 * and again by registered path.
 */
#include "control/host/CControlHost.h"

#include <sys/stat.h>

#include <QLibrary>
#include <QWidget>

#include "control/CClassFactory.h"
#include "control/Lumox12Exports.h"
#include "control/host/CHostedControl.h"
#include "platform/CControlRegistry.h"
#include "platform/Log.h"
#include "platform/ModulePath.h"

namespace fs = std::filesystem;

namespace {

// The canonical form of a path, empty when it cannot be resolved.
fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    return ec ? fs::path() : canonical;
}

}  // namespace

CControlHost::CControlHost() : CControlHost(CControlRegistry::DefaultPath(), DefaultLibraryFolder()) {}

// Nothing is read or checked here: the registry file and the folder are first looked at when a
// control is created, so either may appear later.
CControlHost::CControlHost(fs::path registryPath, fs::path libraryFolder)
    : m_registryPath(std::move(registryPath)), m_libraryFolder(std::move(libraryFolder)) {}

// Defined here because the header only forward-declares QLibrary, and destroying the map of owned
// libraries needs the full type. Destroying a QLibrary does not unload it, so the code of living
// controls stays mapped.
CControlHost::~CControlHost() = default;

fs::path CControlHost::DefaultLibraryFolder() {
    // The function's own address identifies the module this code is linked into, which may be a
    // shared library and not the executable.
    return ModulePathOf(reinterpret_cast<const void*>(&CControlHost::DefaultLibraryFolder)).parent_path();
}

std::unique_ptr<CHostedControl> CControlHost::Create(std::string_view classIdOrProgId, QWidget* parent,
                                                     const QRect& rect, int id, HRESULT* result) {
    std::unique_ptr<CHostedControl> control;
    const HRESULT hr = CreateControl(classIdOrProgId, parent, rect, id, control);
    if (result != nullptr) {
        *result = hr;
    }
    return control;
}

HRESULT CControlHost::CreateControl(std::string_view classIdOrProgId, QWidget* parent, const QRect& rect,
                                    int id, std::unique_ptr<CHostedControl>& control) {
    // Registry() is called once per creation, because a second call could reload the registry
    // while the entry is still in use.
    const CRegisteredClass* entry = Registry().FindControl(classIdOrProgId);
    if (entry == nullptr) {
        return REGDB_E_CLASSNOTREG;
    }
    HRESULT hr = S_OK;
    QLibrary* library = LoadLibrary(entry->library, hr);
    if (library == nullptr) {
        return hr;
    }
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(library->resolve("DllGetClassObject"));
    if (getClassObject == nullptr) {
        return CO_E_ERRORINDLL;
    }
    CClassFactory* factory = nullptr;
    hr = getClassObject(entry->classId.c_str(), &factory);
    if (Failed(hr) || factory == nullptr) {
        // A success code that comes with a null factory, or below with a null window, is turned
        // into E_FAIL, so that S_OK from here means a control was made.
        return Failed(hr) ? hr : E_FAIL;
    }
    CCreatedObject object;
    hr = factory->CreateInstance(parent, object);
    if (Failed(hr) || object.window == nullptr) {
        return Failed(hr) ? hr : E_FAIL;
    }
    // Name and geometry are set before show(), so the control does not first appear in the wrong
    // place. All window calls must come before the move below, which empties object.window.
    object.window->setObjectName(QString::number(id));
    object.window->setGeometry(rect);
    // A control shows inside its container; without one it stays hidden
    // rather than open a window of its own.
    if (parent != nullptr) {
        object.window->show();
    }
    control = std::make_unique<CHostedControl>(entry->classId, std::move(object.window), object.dispatch);
    return S_OK;
}

const CControlRegistry& CControlHost::Registry() {
    struct stat info {};
    std::optional<CFileStamp> stamp;
    // The stamp is taken before the file is read. If the file changes in between, the stored stamp
    // is the older one and the next call reads again; the other order could keep stale content.
    if (::stat(m_registryPath.c_str(), &info) == 0) {
        stamp = CFileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                           static_cast<int64_t>(info.st_size),
                           static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    // With no file there is no stamp, so Load runs on every call until stat succeeds.
    if (!stamp || stamp != m_registryStamp) {
        m_registry.Load(m_registryPath);
        m_registryStamp = stamp;
    }
    return m_registry;
}

QLibrary* CControlHost::LoadLibrary(const fs::path& path, HRESULT& result) {
    // Only successes are remembered here. A refused or failed path is checked again on the next
    // creation, so a library installed later is picked up.
    if (const auto checked = m_checked.find(path); checked != m_checked.end()) {
        return checked->second;
    }
    // Only a library file that really lies in the library folder is loaded,
    // whatever links or ".." the registered path holds.
    const fs::path library = Canonical(path);
    const fs::path folder = Canonical(m_libraryFolder);
    std::error_code ec;
    // The file must lie directly in the folder. With the folder /a/lib, the path
    // /a/lib/../lib/x.so resolves to /a/lib/x.so and passes, while /a/lib/sub/x.so is refused, as
    // is a link in the folder whose target lies elsewhere.
    if (library.empty() || folder.empty() || library.parent_path() != folder ||
        !fs::is_regular_file(library, ec)) {
        LogLine("Control host: the registered library " + path.string() + " is not in " +
                m_libraryFolder.string() + "; it is not loaded");
        result = CO_E_DLLNOTFOUND;
        return nullptr;
    }
    // Keyed by the resolved path, so two spellings of one file share a QLibrary. The lookup
    // inserts an empty slot, which the failure branch must erase.
    auto& loaded = m_libraries[library];
    if (loaded == nullptr) {
        auto candidate = std::make_unique<QLibrary>(QString::fromStdString(library.string()));
        if (!candidate->load()) {
            LogLine("Control host: " + candidate->errorString().toStdString());
            m_libraries.erase(library);
            result = CO_E_DLLNOTFOUND;
            return nullptr;
        }
        loaded = std::move(candidate);
    }
    m_checked[path] = loaded.get();
    return loaded.get();
}
