#pragma once

#include <memory>

#include "control/DispatchTypes.h"

class CDispatch;
class QWidget;

// What a class factory makes: the object's window, owned by the caller
// from now on, and, for a control, its dispatch interface (the same object;
// valid while the window lives). A property page has no dispatch interface.
struct CCreatedObject {
    std::unique_ptr<QWidget> window;
    CDispatch* dispatch = nullptr;
};

// The factory of one class of a control library, as DllGetClassObject hands
// it out. Factories live as long as the library; a host never deletes one.
class CClassFactory {
public:
    // Makes a new object of the factory's class as a child of `parent`.
    virtual HRESULT CreateInstance(QWidget* parent, CCreatedObject& object) = 0;
    // Keeps the library in use while locked (DllCanUnloadNow answers 1).
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    virtual ~CClassFactory() = default;
};
