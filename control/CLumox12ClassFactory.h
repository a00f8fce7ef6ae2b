#pragma once

#include <string>

#include "control/CClassFactory.h"

class CControlRegistry;

// The factories of the library's two classes, the control and its property
// page: each makes its objects and writes and removes its own entries in
// the control registry.
class CLumox12ClassFactory : public CClassFactory {
public:
    HRESULT LockServer(bool lock) override;

    // The type library's version as the registry holds it ("1.0").
    static std::string TypeLibVersion();

    virtual const char* ClassId() const = 0;
    // Adds the class's entries for the library at `library`; false when the
    // registry cannot hold them.
    virtual bool Register(CControlRegistry& registry, const std::string& library) const = 0;
    // Removes the class's entries; true when any was there.
    virtual bool Unregister(CControlRegistry& registry) const = 0;

protected:
    ~CLumox12ClassFactory() override = default;
};

// The control "LUMOX12.Lumox12Ctrl.1".
class CLumox12CtrlFactory final : public CLumox12ClassFactory {
public:
    HRESULT CreateInstance(QWidget* parent, CCreatedObject& object) override;
    const char* ClassId() const override;
    bool Register(CControlRegistry& registry, const std::string& library) const override;
    bool Unregister(CControlRegistry& registry) const override;
};

// The property page "LUMOX12.Lumox12PropPage.1".
class CLumox12PropPageFactory final : public CLumox12ClassFactory {
public:
    HRESULT CreateInstance(QWidget* parent, CCreatedObject& object) override;
    const char* ClassId() const override;
    bool Register(CControlRegistry& registry, const std::string& library) const override;
    bool Unregister(CControlRegistry& registry) const override;
};
