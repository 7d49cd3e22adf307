// The simulated printer in this process. One printer per model lives as long as the library, so
// that its state and a restart in progress outlast closing and opening the port.
#include "outside/PortCommLib/SimTransport.h"

#include "outside/devsim/Printer.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"

#include <atomic>
#include <map>
#include <mutex>

namespace portcomm {

namespace {

// The lock is held from the look-up through the creation, so two ports opened at once on one model
// share one printer. A model that cannot be created is not stored, and the next open tries again.
std::shared_ptr<devsim::Printer> simPrinter(const std::string& model)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<devsim::Printer>> printers;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = printers.find(model);
    if (it != printers.end()) return it->second;
    devsim::Options options;
    options.modelsFolder = simModelsFolder();
    std::shared_ptr<devsim::Printer> p(devsim::Printer::create(model, options).release());
    if (p) printers[model] = p;
    return p;
}

class SimTransport final : public Transport {
public:
    explicit SimTransport(std::string model)
        : m_model(std::move(model)), m_wake(plat::makeEvent(plat::ManualReset::No, plat::InitiallySet::No))
    {}
    // The listener holds the address of m_gone, so it has to be removed before the members go.
    ~SimTransport() override { SimTransport::close(); }

    DWORD open() override
    {
        // Opening again drops the earlier listener first, so one transport has at most one.
        close();
        m_printer = simPrinter(m_model);
        if (!m_printer) return QVC_ERR_OPEN_FAILED;
        // A restarting printer refuses the connection, as a real one does.
        if (!m_printer->present()) {
            m_printer.reset();
            return QVC_ERR_OPEN_FAILED;
        }
        // Cleared before the listener is added; clearing it afterwards could wipe out a WentAway
        // that had just come in.
        m_gone = false;
        HANDLE wake = m_wake.get();
        std::atomic<bool>* gone = &m_gone;
        // Runs on whichever thread moved the printer: only flags and an event, no locks.
        m_listener = m_printer->addListener([wake, gone](devsim::Signal s) {
            if (s == devsim::Signal::WentAway) {
                // The flag is set before the event, so a reader woken by it finds m_gone true.
                gone->store(true);
                SetEvent(wake);
            }
        });
        return QVC_SUCCESS;
    }

    void close() override
    {
        // m_printer doubles as the mark of an open port, which makes a second close() do nothing.
        if (!m_printer) return;
        m_printer->removeListener(m_listener);
        m_printer.reset();
    }

    DWORD write(const std::uint8_t* data, size_t n, size_t* done, std::uint64_t) override
    {
        *done = 0;
        // m_gone stays set after the printer is back, so a lost connection stays lost until open()
        // is called again.
        if (!m_printer || m_gone || !m_printer->present()) return QVC_ERR_DISCONNECTED;
        // The printer is handed the whole block in one call, so the deadline plays no part and
        // QVC_ERR_RETRY does not occur here.
        m_printer->receive(data, n);
        *done = n;
        return QVC_SUCCESS;
    }

    DWORD read(std::uint8_t* buf, size_t max, size_t* got, std::uint64_t deadlineMs) override
    {
        *got = 0;
        for (;;) {
            // Waiting bytes are asked for before the clock is looked at, so a read whose deadline
            // has already passed still gets what is there. After a wake-up by dataEvent() the loop
            // comes back here and fetches the bytes.
            if (!m_printer || m_gone) return QVC_ERR_DISCONNECTED;
            *got = m_printer->transmit(buf, max, 0);
            if (*got) return QVC_SUCCESS;
            std::uint64_t now = plat::clock().nowMs();
            if (now >= deadlineMs) return QVC_ERR_TIMEOUT;
            HANDLE handles[2] = {m_printer->dataEvent(), m_wake.get()};
            // The cap keeps a far deadline from being cut off by the cast or from becoming
            // INFINITE (0xFFFFFFFF).
            DWORD r = WaitForMultipleObjects(
                2, handles, FALSE, static_cast<DWORD>(std::min<std::uint64_t>(deadlineMs - now, 0x7FFFFFFF)));
            // Both interrupt() and the listener set this event, and m_gone tells them apart: if it
            // is set, the loop goes round once more and returns QVC_ERR_DISCONNECTED.
            if (r == WAIT_OBJECT_0 + 1 && !m_gone) return QVC_ERR_TIMEOUT;   // interrupt()
            if (r == WAIT_TIMEOUT || r == WAIT_FAILED) return QVC_ERR_TIMEOUT;
        }
    }

    void interrupt() override { SetEvent(m_wake.get()); }
    void purge() override
    {
        if (m_printer) m_printer->purge();
    }
    // The model's list; a model that is reached by Bluetooth also says so.
    std::optional<std::vector<std::string>> knownCapabilities() const override
    {
        // The list is there while the port is open; otherwise the caller gets nullopt, as from a
        // way that does not know.
        if (!m_printer) return std::nullopt;
        const devsim::Model& model = m_printer->model();
        std::vector<std::string> caps = model.capabilities;
        if (model.interfaceKind == "BT") caps.push_back("bluetooth");
        return caps;
    }

private:
    std::string m_model;
    plat::UniqueHandle m_wake;
    std::shared_ptr<devsim::Printer> m_printer;
    std::atomic<bool> m_gone{false};
    int m_listener = 0;
};

}   // namespace

std::string simModelsFolder()
{
    // Its address lies inside this module, which is how moduleFolder() can find the folder of the
    // library and not that of the program.
    static const char anchor = 0;
    return plat::joinPath(plat::moduleFolder(&anchor), "devsim-models");
}

std::unique_ptr<Transport> makeSimTransport(const Target& target)
{
    return std::make_unique<SimTransport>(target.model);
}

void installSimTransport() { setSimTransportMaker(makeSimTransport); }

}   // namespace portcomm
