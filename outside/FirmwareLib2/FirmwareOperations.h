// What both firmware libraries do with a printer, whichever base's port reaches it: the compare
// by GS I 0x43 and 0x41 and the update through the printer's firmware load (FS ( f), with their
// OPOS results. Each library gives the port of its own base as a PrinterLink.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace firmwarelib {

// The logical device's port for one operation, opened, claimed and enabled by open and given
// back when the link goes.
class PrinterLink {
public:
    // Reply kinds: an identification text ('_' ... NUL) and a header reply (0x37 ... NUL).
    enum class Reply { Info, Header };
    virtual ~PrinterLink() = default;
    virtual bool open(const std::u16string& device) = 0;
    // Sends the bytes; the first reply of the kind (with its first byte and NUL), or nothing when
    // none came in time.
    virtual std::optional<std::string> ask(const std::string& bytes, Reply kind) = 0;
    // Sends the bytes and waits until the port says they went.
    virtual bool sendAll(const std::string& bytes) = 0;
    // Waits until the printer went away to restart; false when it was still there in time.
    virtual bool waitGone() = 0;
};

// A link whose port reports replies, send reports and power reports as events: what both
// libraries' links share. The replies, the sent outputs and the printer's going away are waited
// for 10 s at most on the platform clock; a library's link gives its port's output and passes
// the port's events on.
class WaitingLink : public PrinterLink {
public:
    using Replies = std::deque<std::pair<Reply, std::string>>;

    std::optional<std::string> ask(const std::string& bytes, Reply kind) override;
    bool sendAll(const std::string& bytes) override;
    bool waitGone() override;

protected:
    // Hands the bytes to the port as output number id; false when the port refused them.
    virtual bool output(const std::string& bytes, LONG id) = 0;
    // The port's power report (2: the connection dropped).
    void powerReport(LONG state);
    // The port's send report: kind 0 the output went, 100 it is under way, any other it failed.
    void sendReport(LONG kind, LONG outputId);
    // Adds the replies of newly received bytes: fill runs under the link's lock.
    void received(const std::function<void(Replies&)>& fill);

private:
    bool send(const std::string& bytes);

    LONG m_id = 0;
    LONG m_sent = 0;
    bool m_sendFailed = false;
    bool m_gone = false;
    std::mutex m_mutex;
    std::condition_variable_any m_cv;
    Replies m_replies;
};

// A library's firmware object: each operation over a new Link on the device; the progress sink
// gets per mille, each value once.
template <class Object, class Progress, class Link>
class FirmwareObjectOver final : public Object {
public:
    FirmwareObjectOver(Progress* progress, std::u16string device)
        : m_progress(progress), m_device(std::move(device))
    {}

    LONG Compare(const char16_t* fileName, LONG* result, LONG* extended) override
    {
        Link link;
        return compareFirmware(link, m_device, fileName, result, extended);
    }

    LONG Update(const char16_t* fileName, LONG* extended) override
    {
        Link link;
        return updateFirmware(link, m_device, fileName, extended, [this](LONG perMille) {
            if (!m_progress || perMille == m_reported) return;
            m_reported = perMille;
            m_progress->SetProgress(perMille);
        });
    }

private:
    Progress* m_progress;
    std::u16string m_device;
    LONG m_reported = -1;
};

// What a library's "InitFirmware" does: 0 and a new Made for the device, 106 without a place for
// the object or with an empty device, 111 when there is no memory for it.
template <class Made, class Object, class Progress>
LONG initFirmwareObject(Progress* progress, Object** object, const char16_t* device)
{
    if (!object) return plat::opos::OPOS_E_ILLEGAL;
    *object = nullptr;
    if (!device || !*device) return plat::opos::OPOS_E_ILLEGAL;
    try {
        *object = new Made(progress, device);
    } catch (const std::bad_alloc&) {
        return plat::opos::OPOS_E_FAILURE;
    }
    return plat::opos::OPOS_SUCCESS;
}

// extended may be null. The compare result is UnifiedPOS's (OPOS_CFV_FIRMWARE_*).
LONG compareFirmware(PrinterLink& link, const std::u16string& device, const char16_t* fileName, LONG* result,
                     LONG* extended);
// progress gets per mille, each value once: 0 when the load is begun, each block's share of 990,
// 1000 once the printer went away to restart.
LONG updateFirmware(PrinterLink& link, const std::u16string& device, const char16_t* fileName, LONG* extended,
                    const std::function<void(LONG perMille)>& progress);

}   // namespace firmwarelib
