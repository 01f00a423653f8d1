#pragma once
// ServiceSlot: one replaceable service of the program (the message service, the login prompt,
// the list chooser, the main-window host, the report engine). The program uses the desktop
// implementation until another is installed; tests install scripted ones.
//
//   // header: the accessor and the installer of the service
//   MessageService& Messages();
//   MessageService* SetMessageService(MessageService* service);
//   // source:
//   namespace { ServiceSlot<MessageService, DesktopMessages> g_messages; }
//   MessageService& Messages() { return g_messages.Get(); }
//   MessageService* SetMessageService(MessageService* s) { return g_messages.Install(s); }
//
// A scripted service installs itself for its lifetime with ScopedService.
#include <utility>

namespace tallora {

template <class Service, class Desktop = void> class ServiceSlot {
public:
    // The installed service, else the desktop one (made on first use).
    Service& Get()
    {
        if (m_installed)
            return *m_installed;
        if constexpr (std::is_void_v<Desktop>) {
            return *m_installed;   // no desktop implementation: callers check Installed() first
        } else {
            static Desktop desktop;
            return desktop;
        }
    }
    Service* Installed() const { return m_installed; }
    // Installs `service` (nullptr goes back to the desktop one); returns the one installed before
    // (nullptr when that was the desktop one).
    Service* Install(Service* service) { return std::exchange(m_installed, service); }

private:
    Service* m_installed = nullptr;
};

// Installs a service through its installer for the lifetime of this object, then puts the
// previous one back.
template <class Service> class ScopedService {
public:
    using Installer = Service* (*)(Service*);
    ScopedService(Installer install, Service* service) : m_install(install), m_previous(install(service)) {}
    ~ScopedService() { m_install(m_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Installer m_install;
    Service* m_previous;
};

} // namespace tallora
