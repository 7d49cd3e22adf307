// One device's journal share: a use count and six one-byte flags that the printer side and the
// electronic-journal side set and read (IEJPtrShareAccess.h). The flags take no lock: each is one
// byte, read and written whole.
#pragma once

#include "posshared/share/IEJPtrShareAccess.h"

#include <atomic>
#include <string>

namespace posshared {

class CEJPtrShareInfo final : public IEJPtrShareAccessEJ, public IEJPtrShareAccessPtr {
public:
    CEJPtrShareInfo() = default;
    ~CEJPtrShareInfo() = default;
    CEJPtrShareInfo(const CEJPtrShareInfo&) = delete;
    CEJPtrShareInfo& operator=(const CEJPtrShareInfo&) = delete;

    // Both faces.
    BYTE GetSettingsChanged() override { return m_settingsChanged; }
    void SetSettingsChanged(BYTE value) override { m_settingsChanged = value; }
    // The printer side.
    BYTE GetJournalCapture() override { return m_journalCapture; }
    BYTE GetJournalReserved() override { return m_journalReserved; }
    void SetPrinterClaimed(BYTE value) override { m_printerClaimed = value; }
    void SetPrinterClaiming(BYTE value) override { m_printerClaiming = value; }
    BYTE GetJournalBusy() override { return m_journalBusy; }
    // The journal side.
    void SetJournalCapture(BYTE value) override { m_journalCapture = value; }
    void SetJournalReserved(BYTE value) override { m_journalReserved = value; }
    BYTE GetPrinterClaimed() override { return m_printerClaimed; }
    BYTE GetPrinterClaiming() override { return m_printerClaiming; }
    void SetJournalBusy(BYTE value) override { m_journalBusy = value; }

    // The factory's bookkeeping (under its lock).
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    LONG UseCount() const { return m_useCount; }
    void SetUseCount(LONG count) { m_useCount = count; }

private:
    std::string m_name;
    LONG m_useCount = 0;
    std::atomic<BYTE> m_settingsChanged{0}, m_journalCapture{0}, m_journalReserved{0}, m_printerClaimed{0},
        m_printerClaiming{0}, m_journalBusy{0};
};

}   // namespace posshared
