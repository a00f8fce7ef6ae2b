#pragma once

// A service of the key runtime that the data model calls through an
// installed interface: every program that links the key runtime has it
// installed for as long as the library is loaded. Define one at namespace
// scope.
template <class Interface, class Service, Interface* (*Installed)(), void (*Install)(Interface*)>
class CLoadedService {
public:
    CLoadedService() { Install(&m_service); }
    ~CLoadedService() {
        if (Installed() == &m_service) {
            Install(nullptr);
        }
    }
    CLoadedService(const CLoadedService&) = delete;
    CLoadedService& operator=(const CLoadedService&) = delete;

private:
    Service m_service;
};
