// The printer state of the mobile families F172 and F472 and their multi-font editions: device
// core B's state with the printers' power source and battery level. A battery reply ('7' 'E'
// source level) becomes status updates (100001 and 100007 on the line, 100002 on the battery with
// the level by table A or B, 0x203EF = 1 choosing B); '7' '#' marks the printer reset, '7' '$' and
// '%' stamp its coming back; the power notice is the family's own (off: power 2; on: statistics
// saved unless it was off, the control's recovery, the marks cleared), logged as "Power off" and
// "Power on". The reply-expectation flags (bit 0 ignore what a battery reply says, bit 1 it is the
// awaited reply) are the kit's battery-status handling. The families' classes (f172/, f472/)
// differ by name only.
#pragma once

#include "posprinter2/devcore/CoreB.h"
#include "printerkit/devcore/FamilyState.h"

#include <atomic>

namespace posprinter2 {

class CPtrMobileState : public printerkit::CPtrFamilyState, public devcore::ReplyFlagsOwner {
public:
    // Status updates of the power source (the levels' own: the tables in the source).
    enum : LONG { kOnLine = 100001, kOnBattery = 100002, kLinePower = 100007 };
    static constexpr BYTE kNone = 0xFF;   // no battery reply seen yet

    explicit CPtrMobileState(printerkit::FamilyStateCore& core);
    ~CPtrMobileState() override;

    void FireStatusUpdateAll() override;
    void SetPower(const CoreBytes& record) override;
    using CPtrFamilyState::SetPower;
    void Set37Header(const CoreBytes& record) override;

    void SetReplyFlags(LONG flags) override { m_replyFlags = flags; }
    LONG GetReplyFlags() override { return m_replyFlags; }
    // One status update for a level digit by table A or B ('0' to '6'); another byte queues nothing.
    virtual void FireBatteryLevelA(BYTE level, bool force);
    virtual void FireBatteryLevelB(BYTE level, bool force);

    BYTE PowerSource() const;
    BYTE BatteryLevel() const;
    bool ResetReplied() const;
    DWORD CameBackStamp() const;

private:
    // By the store's table selector (0x203EF).
    void FireBatteryLevel(BYTE level, bool force);

    BYTE m_powerSource = kNone;
    BYTE m_batteryLevel = kNone;
    std::atomic<LONG> m_replyFlags{0};
};

}   // namespace posprinter2
