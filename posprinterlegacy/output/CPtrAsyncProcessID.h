// The legacy printer's worker for printers that confirm jobs by process id: the kit's worker,
// with this service's way of sending and of waiting. Every job goes with the station's setting
// first, its process-id request, the wait for the send and the state's checks. While the oldest
// sent job waits for its confirmation the worker also watches the printer being on line: after
// six looks that found it off line (half a second apart) the job fails with 107 when the
// printer's power is off, else with 108; a look that finds it on line starts the count again.
#pragma once

#include "printerkit/parts/CPtrAsyncProcessID.h"

namespace posprinterlegacy {

class CPtrAsyncProcessID : public printerkit::CPtrAsyncProcessID {
public:
    using printerkit::CPtrAsyncProcessID::CPtrAsyncProcessID;
    ~CPtrAsyncProcessID() override;

    // The port options of every sent job: setting, process-id request, send wait, CheckError,
    // CheckCondition.
    static constexpr LONG kSendOptions = printerkit::PtrOption::Settings | printerkit::PtrOption::Completion |
        printerkit::PtrOption::WaitSend | printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;

    LONG OfflineCount() const { return m_offlineCount; }

protected:
    LONG CheckOnline(LONG outputId) override;
    void PrepareSend(printerkit::PTR_DATA_INFO& info) override;

private:
    std::atomic<LONG> m_offlineCount{0};
};

}   // namespace posprinterlegacy
