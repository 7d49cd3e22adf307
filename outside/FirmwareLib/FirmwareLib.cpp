// The legacy service's firmware library: the compare and the update both firmware libraries run,
// over the legacy service base's port of the logical device (the service has released it for the
// time of the operation).
#include "outside/FirmwareLib/FirmwareLib.h"
#include "outside/FirmwareLib2/FirmwareOperations.h"

#include "outside/ServiceBaseL/include/SoPort.h"
#include "platform/opos/OposConstants.h"

#include <string>

using namespace plat::opos;

namespace {

constexpr LONG kClaimMs = 1000;
constexpr LONG kEnableAll = 31;
constexpr BYTE kInfoStart = '_', kHeaderStart = 0x37;

// The replies the operations read, out of the bytes the printer sends: an identification text or
// a header reply, each up to its NUL; a four-byte automatic status is passed over, any other byte
// dropped.
class ReplySplitter {
public:
    void add(BYTE b, firmwarelib::WaitingLink::Replies& replies)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (!m_current.empty()) {
            m_current.push_back(static_cast<char>(b));
            if (b == 0 || m_current.size() > kLongest) {
                if (b == 0)
                    replies.emplace_back(m_current[0] == static_cast<char>(kInfoStart)
                                             ? firmwarelib::PrinterLink::Reply::Info
                                             : firmwarelib::PrinterLink::Reply::Header,
                                         m_current);
                m_current.clear();
            }
            return;
        }
        if (b == kInfoStart || b == kHeaderStart)
            m_current.push_back(static_cast<char>(b));
        else if ((b & 0x93) == 0x10)
            m_skip = 3;
    }

private:
    static constexpr size_t kLongest = 256;
    std::string m_current;
    int m_skip = 0;
};

class PrinterLink final : public firmwarelib::WaitingLink, public servicebasel::CPortEvents {
public:
    ~PrinterLink() override
    {
        if (m_claimed) m_port.Release();
        m_port.ExitPort();
    }

    bool open(const std::u16string& device) override
    {
        LONG ext = 0;
        if (m_port.InitPort(device.c_str(), servicebasel::CSoPort::ModePrinter, static_cast<CPortEvents*>(this), &ext) !=
            OPOS_SUCCESS)
            return false;
        if (m_port.Claim(kClaimMs) != OPOS_SUCCESS) return false;
        m_claimed = true;
        return m_port.Enable(kEnableAll) == OPOS_SUCCESS;
    }

    void PowerEvent(LONG state) override { powerReport(state); }

    void SendEvent(LONG kind, LONG, LONG outputId, LONG) override { sendReport(kind, outputId); }

    void DataEvent(const BYTE* data, LONG length) override
    {
        received([&](Replies& replies) {
            for (LONG i = 0; i < length; ++i) m_splitter.add(data[i], replies);
        });
    }

private:
    bool output(const std::string& bytes, LONG id) override
    {
        return m_port.Output(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()), id,
                             servicebasel::CSoPort::OutReply) == OPOS_SUCCESS;
    }

    servicebasel::CSoPort m_port;
    bool m_claimed = false;
    ReplySplitter m_splitter;
};

using FirmwareObject = firmwarelib::FirmwareObjectOver<CFirmwareObject, CSetProgressBase, PrinterLink>;

}   // namespace

extern "C" __attribute__((visibility("default"))) LONG
InitFirmware(CSetProgressBase* progress, CFirmwareObject** object, const char16_t* deviceKey)
{
    return firmwarelib::initFirmwareObject<FirmwareObject>(progress, object, deviceKey);
}
