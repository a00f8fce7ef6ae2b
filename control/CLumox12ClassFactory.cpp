/*
 * Makes the control and its property page for a host and keeps their entries in the control
 * registry. Each factory fills a CCreatedObject that owns the new window, and adds or removes the
 * entries under its own class id. The control's factory also ties a ProgID to its class and names
 * the page's class id in its entry, which links the two registrations.
 */
#include "control/CLumox12ClassFactory.h"

#include "control/CLumox12Ctrl.h"
#include "control/CLumox12PropPage.h"
#include "control/CModuleLock.h"
#include "control/Lumox12Ids.h"
#include "platform/CControlRegistry.h"

std::string CLumox12ClassFactory::TypeLibVersion() {
    return std::to_string(Lumox12Ids::kTypeLibMajor) + "." + std::to_string(Lumox12Ids::kTypeLibMinor);
}

// The lock belongs to the module and not to this factory, so both factories work on the same one
// and a host pairs each lock with an unlock.
HRESULT CLumox12ClassFactory::LockServer(bool lock) {
    if (lock) {
        CModuleLock::Lock();
    } else {
        CModuleLock::Unlock();
    }
    return S_OK;
}

HRESULT CLumox12CtrlFactory::CreateInstance(QWidget* parent, CCreatedObject& object) {
    auto control = std::make_unique<CLumox12Ctrl>(parent);
    // The pointer is taken before the move, which leaves `control` empty. It points into the
    // object that `window` owns and is valid only as long as that lives.
    object.dispatch = control.get();
    object.window = std::move(control);
    return S_OK;
}

const char* CLumox12CtrlFactory::ClassId() const {
    return Lumox12Ids::kControlClsid;
}

bool CLumox12CtrlFactory::Register(CControlRegistry& registry, const std::string& library) const {
    CRegisteredClass entry;
    entry.classId = Lumox12Ids::kControlClsid;
    entry.typeName = Lumox12Ids::kControlTypeName;
    entry.library = library;
    entry.control = true;
    entry.progId = Lumox12Ids::kControlProgId;
    entry.toolboxBitmap = Lumox12Ids::kToolboxBitmap;
    entry.miscStatus = Lumox12Ids::kMiscStatus;
    entry.typeLib = Lumox12Ids::kTypeLibId;
    entry.typeLibVersion = TypeLibVersion();
    entry.propertyPage = Lumox12Ids::kPageClsid;
    // The ProgID is written only once the class it names is in the registry.
    return registry.SetClass(entry) &&
           registry.SetProgId(Lumox12Ids::kControlProgId, Lumox12Ids::kControlClsid);
}

bool CLumox12CtrlFactory::Unregister(CControlRegistry& registry) const {
    // Looked up before the removal, as afterwards there would be nothing left to report.
    bool any = registry.FindClass(Lumox12Ids::kControlClsid) != nullptr;
    registry.RemoveClass(Lumox12Ids::kControlClsid);
    // The ProgID goes only while it still names this class.
    if (registry.FindClassIdByProgId(Lumox12Ids::kControlProgId) == Lumox12Ids::kControlClsid) {
        registry.RemoveProgId(Lumox12Ids::kControlProgId);
        any = true;
    }
    return any;
}

HRESULT CLumox12PropPageFactory::CreateInstance(QWidget* parent, CCreatedObject& object) {
    object.window = std::make_unique<CLumox12PropPage>(parent);
    // The page offers no dispatch interface; the null also clears a pointer left in a reused
    // `object`.
    object.dispatch = nullptr;
    return S_OK;
}

const char* CLumox12PropPageFactory::ClassId() const {
    return Lumox12Ids::kPageClsid;
}

bool CLumox12PropPageFactory::Register(CControlRegistry& registry, const std::string& library) const {
    CRegisteredClass entry;
    entry.classId = Lumox12Ids::kPageClsid;
    entry.typeName = Lumox12Ids::kPageTypeName;
    entry.library = library;
    return registry.SetClass(entry);
}

bool CLumox12PropPageFactory::Unregister(CControlRegistry& registry) const {
    const bool any = registry.FindClass(Lumox12Ids::kPageClsid) != nullptr;
    registry.RemoveClass(Lumox12Ids::kPageClsid);
    return any;
}
