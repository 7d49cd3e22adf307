// The device-sharing library's preparation of this printer as the common control uses it at the
// enable: one counted preparation per printer (the services of one printer share it), started
// with the printer category's parts and waited for, bounded, on the platform clock. The library's
// header comes in through ShareLibraryL.h only.
#pragma once

#include "platform/base/Types.h"
#include "posprinterlegacy/devcore/ShareStateView.h"

#include <memory>
#include <string>

namespace devicesharel {
class CDevicePreparationParts;
class CPtrBaseState;
}
namespace printerkit {
class CPtrBaseState;
}
namespace posprinterlegacy {
class CPtrDevicePreparationParts;
}

namespace posprinterlegacy::devcore {

class SharedPreparation {
public:
    // deviceKey: "POSPrinter\<logical name>".
    explicit SharedPreparation(std::u16string deviceKey);
    ~SharedPreparation();
    SharedPreparation(const SharedPreparation&) = delete;
    SharedPreparation& operator=(const SharedPreparation&) = delete;

    // Hands the printer category to the preparation and waits until it was brought up, at most
    // limitMs: 1 when it was, 0 when the preparation would not start, did not end in time or the
    // parts' Initialize failed. parts (not owned, kept until End): the printer's preparation
    // parts; null: the library's base parts, which bring the category up at once. state (not owned,
    // kept until End; may be null): the printer's state, which the library reads through
    // StateView: it holds the category back while the printer is off or offline and marks the
    // state initialised and recovering.
    LONG Prepare(DWORD limitMs, devicesharel::CDevicePreparationParts* parts = nullptr,
                 printerkit::CPtrBaseState* state = nullptr);
    // The same with the printer's own parts (or a family's).
    LONG Prepare(DWORD limitMs, posprinterlegacy::CPtrDevicePreparationParts* parts, printerkit::CPtrBaseState* state);
    // Ends the printer category's hold (after a Prepare).
    void End();
    // Pauses and resumes every category of the printer's preparation (around firmware work, which
    // has the printer to itself); nothing before the first Prepare.
    void Suspend();
    void Resume();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The printer state as the device-sharing library reads it (devcore/ShareStateView.h).
using posprinterlegacy::StateView;

}   // namespace posprinterlegacy::devcore
