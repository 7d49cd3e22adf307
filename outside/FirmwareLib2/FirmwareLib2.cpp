// The firmware library: compares a firmware file with the printer's firmware and loads it,
// talking to the printer through the device core's port of the logical device (the service has
// released it for the time of the operation).
#include "outside/FirmwareLib2/FirmwareLib2.h"
#include "outside/FirmwareLib2/FirmwareOperations.h"

#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "platform/opos/OposConstants.h"

#include <string>
#include <vector>

using namespace plat::opos;

namespace {

constexpr LONG kClaimMs = 1000;
constexpr BYTE kInfoReply = 4, kHeaderReply = 6;   // the core's reply kinds '_' and '7'

// The logical device's port for one operation: opened, claimed and enabled, released at the end.
class PrinterLink final : public firmwarelib::WaitingLink, public CPortEvents {
public:
    ~PrinterLink() override
    {
        if (m_claimed) m_port.Release();
        m_port.ExitPort();
    }

    bool open(const std::u16string& device) override
    {
        LONG ext = 0;
        if (m_port.InitPort(device.c_str(), 1, this, &ext) != OPOS_SUCCESS) return false;
        if (m_port.Claim(kClaimMs) != OPOS_SUCCESS) return false;
        m_claimed = true;
        return m_port.Enable(31) == OPOS_SUCCESS;
    }

    void PowerEvent(LONG state) override { powerReport(state); }

    void SendEvent(LONG kind, LONG, LONG outputId, LONG) override { sendReport(kind, outputId); }

    // The core's replies carry their kind in the first byte.
    void DataEvent(const BYTE* data, LONG length) override
    {
        std::vector<CoreBytes> pieces;
        received([&](Replies& replies) {
            m_classifier.ClassifyData(data, length, pieces);
            for (auto& p : pieces) {
                if (p.empty()) continue;
                const BYTE kind = static_cast<BYTE>(p[0]);
                if (kind == kInfoReply)
                    replies.emplace_back(Reply::Info, p.substr(1));
                else if (kind == kHeaderReply)
                    replies.emplace_back(Reply::Header, p.substr(1));
            }
        });
    }

private:
    bool output(const std::string& bytes, LONG id) override
    {
        return m_port.Output(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()), id,
                             CSoPort::ModeReply) == OPOS_SUCCESS;
    }

    CSoPort m_port;
    bool m_claimed = false;
    CPtrInputData m_classifier;
};

using FirmwareObject = firmwarelib::FirmwareObjectOver<CFirmwareObject, CSetProgressBase, PrinterLink>;

}   // namespace

extern "C" __attribute__((visibility("default"))) LONG
InitFirmware(CSetProgressBase* progress, CFirmwareObject** object, const char16_t* deviceName)
{
    return firmwarelib::initFirmwareObject<FirmwareObject>(progress, object, deviceName);
}
