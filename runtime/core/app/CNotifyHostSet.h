#pragma once

#include <tuple>
#include <type_traits>

// The handler interfaces a notification dispatcher calls outside the main
// frame, one slot each: the handlers registered for an interface, or while
// none are, a do-nothing instance of the interface itself (every operation
// of such an interface does nothing by default). Not thread-safe: whoever
// uses the set keeps it on one thread.
template <class... Hosts>
class CNotifyHostSet {
public:
    // The handlers outlive their registration or are unregistered first.
    // A later registration replaces an earlier one.
    template <class Host>
    void Register(std::type_identity_t<Host>* handlers) {
        std::get<Host*>(m_registered) = handlers;
    }
    // Only the registered handlers are taken off: handlers that went after
    // others replaced them leave the others in place.
    template <class Host>
    void Unregister(const std::type_identity_t<Host>* handlers) {
        if (std::get<Host*>(m_registered) == handlers) {
            std::get<Host*>(m_registered) = nullptr;
        }
    }
    template <class Host>
    Host& Get() {
        Host* registered = std::get<Host*>(m_registered);
        return registered != nullptr ? *registered : std::get<Host>(m_none);
    }

private:
    std::tuple<Hosts*...> m_registered{};
    std::tuple<Hosts...> m_none;
};
