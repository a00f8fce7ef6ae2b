#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include <QLibrary>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "control/CClassFactory.h"
#include "control/CDispatch.h"
#include "control/Lumox12Exports.h"
#include "control/host/CControlHost.h"
#include "control/host/CHostedControl.h"
#include "platform/CControlRegistry.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kControl = "{56073AC7-5F6C-11D1-A4A6-0020AF1CB148}";
constexpr const char* kPage = "{56073ACB-5F6C-11D1-A4A6-0020AF1CB148}";
constexpr const char* kTypeLib = "{56073ACA-5F6C-11D1-A4A6-0020AF1CB148}";

fs::path Library() {
    return fs::canonical(VEXL_LUMOX12_LIBRARY);
}

// Runs a tool to its end; its exit status and its lines.
std::pair<int, std::vector<std::string>> RunTool(const char* program,
                                                 const std::vector<std::string>& arguments) {
    CChildProcess child(program, arguments);
    const std::optional<int> status = child.WaitForExit(30s);
    return {status.value_or(-1), child.Lines()};
}

fs::path RegistryOf(const CTempDir& root) {
    CRootFolderGuard guard(root.Path());
    return CControlRegistry::DefaultPath();
}

// The control library's entry points, loaded as a host loads them.
struct CExports {
    CExports() : library(QString::fromStdString(Library().string())) {
        EXPECT_TRUE(library.load()) << library.errorString().toStdString();
        registerServer = reinterpret_cast<DllRegisterServerFn>(library.resolve("DllRegisterServer"));
        unregisterServer = reinterpret_cast<DllUnregisterServerFn>(library.resolve("DllUnregisterServer"));
        getClassObject = reinterpret_cast<DllGetClassObjectFn>(library.resolve("DllGetClassObject"));
        canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(library.resolve("DllCanUnloadNow"));
        EXPECT_TRUE(registerServer && unregisterServer && getClassObject && canUnloadNow);
    }
    QLibrary library;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

}  // namespace

// regctl registers the library under a root, a host then creates the
// control by its ProgID in either case and reads its defaults back by
// dispatch id; regctl -u removes every entry and creation fails.
TEST(ControlRegistrationTest, RegisterCreateAndUnregisterRoundTrip) {
    CTempDir root;
    const fs::path registryPath = RegistryOf(root);
    const std::string library = Library().string();

    const auto [status, lines] = RunTool(VEXL_REGCTL, {"--root", root.Path().string(), library});
    ASSERT_EQ(status, 0) << (lines.empty() ? "" : lines.front());

    CControlRegistry registry;
    ASSERT_EQ(registry.Load(registryPath), CControlRegistry::LoadResult::Loaded);
    const CRegisteredClass* control = registry.FindClass(kControl);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->control);
    EXPECT_EQ(control->progId, "LUMOX12.Lumox12Ctrl.1");
    EXPECT_EQ(control->typeName, "Lumox12 Control");
    EXPECT_EQ(control->library, library);
    EXPECT_EQ(control->toolboxBitmap, 1);
    EXPECT_EQ(control->miscStatus, 0x20191u);
    EXPECT_EQ(control->typeLib, kTypeLib);
    EXPECT_EQ(control->typeLibVersion, "1.0");
    EXPECT_EQ(control->propertyPage, kPage);
    EXPECT_EQ(registry.FindClassIdByProgId("LUMOX12.Lumox12Ctrl.1"), kControl);
    const CRegisteredClass* page = registry.FindClass(kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->control);
    EXPECT_EQ(page->typeName, "Lumox12 Property Page");
    const CRegisteredTypeLib* typeLib = registry.FindTypeLib(kTypeLib);
    ASSERT_NE(typeLib, nullptr);
    EXPECT_EQ(typeLib->version, "1.0");
    EXPECT_EQ(typeLib->helpText, "Lumox12 OLE Custom Control module");
    EXPECT_EQ(typeLib->library, library);

    // The defaults, read back by dispatch id from controls created by the
    // ProgID as stored and in lower case.
    struct Default {
        DISPID id;
        CDispValue value;
    };
    const Default defaults[] = {
        {16, int16_t{2}},        {17, int16_t{0}},        {18, int16_t{1}},          {22, std::string()},
        {23, int16_t{4}},        {24, int16_t{4}},        {25, int16_t{0}},          {27, int16_t{4}},
        {28, int16_t{4}},        {29, int16_t{0}},        {1, int32_t{0x808080}},    {4, int32_t{0x808080}},
        {5, int32_t{0x808080}},  {6, int32_t{0x808080}},  {10, int32_t{0}},          {11, int32_t{0xFFFFFF}},
        {12, int32_t{0x808080}}, {13, int32_t{0x808080}}, {-501, int32_t{0x808080}}, {-514, true},
    };
    CControlHost host(registryPath, Library().parent_path());
    QWidget parent;
    for (const char* name : {"LUMOX12.Lumox12Ctrl.1", "lumox12.lumox12ctrl.1"}) {
        HRESULT result = E_FAIL;
        const auto hosted = host.Create(name, &parent, QRect(10, 20, 80, 40), 7, &result);
        ASSERT_NE(hosted, nullptr) << name << " " << std::hex << result;
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(hosted->ClassId(), kControl);
        EXPECT_EQ(hosted->Window()->geometry(), QRect(10, 20, 80, 40));
        EXPECT_EQ(hosted->Window()->objectName(), "7");
        EXPECT_EQ(hosted->Window()->parentWidget(), &parent);
        for (const auto& [id, expected] : defaults) {
            CDispValue value;
            EXPECT_EQ(hosted->Get(id, value), S_OK) << name << " member " << id;
            EXPECT_EQ(value, expected) << name << " member " << id;
        }
    }

    // The test host does the same from its command line.
    const auto [hostStatus, hostLines] =
        RunTool(VEXL_LUMOXHOST, {"--root", root.Path().string(), "--exit", "--get", "16", "--get", "11",
                                 "lumox12.lumox12ctrl.1", "17=1"});
    EXPECT_EQ(hostStatus, 0);
    EXPECT_NE(std::find(hostLines.begin(), hostLines.end(), "16=2"), hostLines.end());
    EXPECT_NE(std::find(hostLines.begin(), hostLines.end(), "11=16777215"), hostLines.end());

    const auto [undoStatus, undoLines] =
        RunTool(VEXL_REGCTL, {"--root", root.Path().string(), "-u", library});
    ASSERT_EQ(undoStatus, 0) << (undoLines.empty() ? "" : undoLines.front());
    ASSERT_EQ(registry.Load(registryPath), CControlRegistry::LoadResult::Loaded);
    EXPECT_TRUE(registry.IsEmpty()) << registry.ToText();
    HRESULT result = S_OK;
    EXPECT_EQ(host.Create("LUMOX12.Lumox12Ctrl.1", &parent, QRect(0, 0, 80, 40), 1, &result), nullptr);
    EXPECT_EQ(result, CControlHost::REGDB_E_CLASSNOTREG);
    // Unregistering again changes nothing and succeeds.
    EXPECT_EQ(RunTool(VEXL_REGCTL, {"--root", root.Path().string(), "-u", library}).first, 0);
}

// Registering and unregistering each write the registry once: one
// replacement of the file holds every entry of the library, or none.
TEST(ControlRegistrationTest, OneRegistrationWritesTheRegistryOnce) {
    CExports exports;
    CTempDir root;
    CRootFolderGuard guard(root.Path());
    const fs::path registryPath = CControlRegistry::DefaultPath();
    fs::create_directories(registryPath.parent_path());
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The close after each rename keeps two renames from merging into one
    // event.
    ASSERT_GE(inotify_add_watch(watch, registryPath.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    // The times the registry file was put in place since the last call.
    auto writes = [&] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n = 0; (n = read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
                    registryPath.filename() == event->name) {
                    ++count;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    };

    ASSERT_EQ(exports.registerServer(), S_OK);
    EXPECT_EQ(writes(), 1);
    CControlRegistry registry;
    ASSERT_EQ(registry.Load(registryPath), CControlRegistry::LoadResult::Loaded);
    EXPECT_NE(registry.FindClass(kControl), nullptr);
    EXPECT_NE(registry.FindClass(kPage), nullptr);
    EXPECT_NE(registry.FindTypeLib(kTypeLib), nullptr);

    ASSERT_EQ(exports.unregisterServer(), S_OK);
    EXPECT_EQ(writes(), 1);
    ASSERT_EQ(registry.Load(registryPath), CControlRegistry::LoadResult::Loaded);
    EXPECT_TRUE(registry.IsEmpty());
    close(watch);
}

TEST(ControlRegistrationTest, EntryPointResults) {
    CExports exports;
    CTempDir root;
    CRootFolderGuard guard(root.Path());
    CLogCapture log;

    // A file where the registry's folder should be: nothing can be written.
    std::ofstream(root / "PROGRAM") << "not a folder";
    EXPECT_EQ(exports.registerServer(), SELFREG_E_TYPELIB);
    EXPECT_EQ(RunTool(VEXL_REGCTL, {"--root", root.Path().string(), Library().string()}).first, 1);

    // A registry that is there but damaged is neither read nor overwritten.
    fs::remove(root / "PROGRAM");
    fs::create_directories(root / "PROGRAM");
    std::ofstream(root / "PROGRAM" / "Controls.reg") << "[Class x]\n";
    EXPECT_EQ(exports.registerServer(), SELFREG_E_TYPELIB);
    EXPECT_EQ(exports.unregisterServer(), SELFREG_E_TYPELIB);
    std::ifstream in(root / "PROGRAM" / "Controls.reg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Class x]\n");

    CClassFactory* factory = reinterpret_cast<CClassFactory*>(&exports);
    EXPECT_EQ(exports.getClassObject("{56073AC8-5F6C-11D1-A4A6-0020AF1CB148}", &factory),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(exports.getClassObject("LUMOX12.Lumox12Ctrl.1", &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(exports.getClassObject(nullptr, &factory), E_INVALIDARG);
    EXPECT_EQ(exports.getClassObject(kControl, nullptr), E_INVALIDARG);

    // The library may be unloaded only while no control lives and no
    // factory is locked.
    ASSERT_EQ(exports.canUnloadNow(), S_OK);
    ASSERT_EQ(exports.getClassObject("{56073ac7-5f6c-11d1-a4a6-0020af1cb148}", &factory), S_OK);
    ASSERT_NE(factory, nullptr);
    {
        CCreatedObject control;
        ASSERT_EQ(factory->CreateInstance(nullptr, control), S_OK);
        ASSERT_NE(control.window, nullptr);
        ASSERT_NE(control.dispatch, nullptr);
        EXPECT_EQ(exports.canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(exports.canUnloadNow(), S_OK);
    factory->LockServer(true);
    EXPECT_EQ(exports.canUnloadNow(), S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(exports.canUnloadNow(), S_OK);

    ASSERT_EQ(exports.getClassObject(kPage, &factory), S_OK);
    CCreatedObject page;
    ASSERT_EQ(factory->CreateInstance(nullptr, page), S_OK);
    EXPECT_NE(page.window, nullptr);
    EXPECT_EQ(page.dispatch, nullptr);
    EXPECT_EQ(exports.canUnloadNow(), S_FALSE);
}

// A registry is outside input: a damaged one means nothing is registered, a
// ProgID is never taken for a path, and a library registered outside the
// control library folder is never loaded.
TEST(ControlRegistrationTest, HostLoadsOnlyRegisteredLibrariesFromItsFolder) {
    CTempDir root;
    CLogCapture log;
    const fs::path registryPath = root / "Controls.reg";
    QWidget parent;
    CControlHost host(registryPath, Library().parent_path());
    auto create = [&](std::string_view name) {
        HRESULT result = S_OK;
        const bool made = host.Create(name, &parent, QRect(0, 0, 80, 40), 1, &result) != nullptr;
        EXPECT_FALSE(made) << name;
        return result;
    };

    std::ofstream(registryPath) << "; VEXL control registry 1\n[Class " << kControl << "]\nControl=2\n";
    EXPECT_EQ(create("LUMOX12.Lumox12Ctrl.1"), CControlHost::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(create(Library().string()), CControlHost::REGDB_E_CLASSNOTREG);
    // The damaged file is read, and refused with a line in the log, once.
    EXPECT_EQ(log.Take().size(), 1u);

    // A copy of the library elsewhere, registered in due form.
    const fs::path copy = root / "liblumox12.so";
    fs::copy_file(Library(), copy);
    CControlRegistry registry;
    CRegisteredClass entry;
    entry.classId = kControl;
    entry.typeName = "Lumox12 Control";
    entry.library = copy.string();
    entry.control = true;
    ASSERT_TRUE(registry.SetClass(entry));
    ASSERT_TRUE(registry.SetProgId("LUMOX12.Lumox12Ctrl.1", kControl));
    ASSERT_TRUE(registry.Save(registryPath));
    EXPECT_EQ(create("LUMOX12.Lumox12Ctrl.1"), CControlHost::CO_E_DLLNOTFOUND);
    EXPECT_FALSE(QLibrary(QString::fromStdString(copy.string())).isLoaded());

    // A class id the library does not serve, registered as a control.
    entry.classId = "{56073AC8-5F6C-11D1-A4A6-0020AF1CB148}";
    entry.library = Library().string();
    ASSERT_TRUE(registry.SetClass(entry));
    ASSERT_TRUE(registry.Save(registryPath));
    EXPECT_EQ(create(entry.classId), CLASS_E_CLASSNOTAVAILABLE);
}

TEST(ControlRegistrationTest, HostedControlForwardsClickAndOwnsItsWindow) {
    CTempDir root;
    CExports exports;
    {
        CRootFolderGuard guard(root.Path());
        ASSERT_EQ(exports.registerServer(), S_OK);
    }
    CControlHost host(RegistryOf(root), Library().parent_path());
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    auto hosted = host.Create(kControl, &parent, QRect(10, 10, 80, 40), 3);
    ASSERT_NE(hosted, nullptr);
    QSignalSpy clicks(hosted.get(), &CHostedControl::Click);
    QTest::mouseClick(hosted->Window(), Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(clicks.count(), 1);

    EXPECT_EQ(exports.canUnloadNow(), S_FALSE);
    QPointer<QWidget> window = hosted->Window();
    hosted.reset();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(exports.canUnloadNow(), S_OK);

    // A window its parent destroyed first leaves a host object that fails
    // cleanly.
    {
        QWidget other;
        hosted = host.Create(kControl, &other, QRect(0, 0, 80, 40), 4);
        ASSERT_NE(hosted, nullptr);
    }
    EXPECT_EQ(hosted->Window(), nullptr);
    CDispValue value;
    EXPECT_EQ(hosted->Get(16, value), E_FAIL);
    EXPECT_EQ(hosted->Put(16, int16_t{3}), E_FAIL);

    // Without a parent the control is made but not shown as a window of its
    // own: it waits for the container that takes it.
    hosted = host.Create(kControl, nullptr, QRect(0, 0, 80, 40), 5);
    ASSERT_NE(hosted, nullptr);
    EXPECT_FALSE(hosted->Window()->isVisible());
    EXPECT_EQ(hosted->Window()->geometry(), QRect(0, 0, 80, 40));
    hosted.reset();
}
