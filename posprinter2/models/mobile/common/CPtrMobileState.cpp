/*
 * Turns the printer's power and battery notices into queued status updates and into marks in
 * m_status. A battery reply is compared with the power source and level kept from the last one, so
 * an unchanged reply queues nothing. FireStatusUpdateAll replays the kept pair whatever was queued
 * before. The getters read the same values under the state lock.
 */
#include "posprinter2/models/mobile/common/CPtrMobileState.h"

#include "platform/base/Clock.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <mutex>

namespace pid = printerkit::pid;

namespace posprinter2 {

namespace {

constexpr LONG kIgnoreBatteryReply = 0x1;
constexpr LONG kStatusUpdate = 16;

using Lock = std::lock_guard<std::recursive_mutex>;

}   // namespace

CPtrMobileState::CPtrMobileState(printerkit::FamilyStateCore& core) : CPtrFamilyState(core) {}

CPtrMobileState::~CPtrMobileState() = default;

void CPtrMobileState::FireBatteryLevelA(BYTE level, bool)
{
    static constexpr LONG kTable[7] = {100006, 100005, 100011, 100010, 100004, 100009, 100003};
    if (level >= '0' && level <= '6') QueueEvent(kStatusUpdate, kTable[level - '0']);
}

// Level '3' is index 3: 100011 here, 100010 by table A. The repeat check reads m_batteryLevel, so
// a caller must store the new level only after this call.
void CPtrMobileState::FireBatteryLevelB(BYTE level, bool force)
{
    static constexpr LONG kTable[7] = {100006, 100006, 100005, 100011, 100010, 100004, 100003};
    if (level < '0' || level > '6') return;
    // '0' and '1' give the same update: moving between them is no news.
    if (level == '0' && !force && m_batteryLevel == '1') return;
    if (level == '1' && !force && m_batteryLevel == '0') return;
    QueueEvent(kStatusUpdate, kTable[level - '0']);
}

void CPtrMobileState::FireBatteryLevel(BYTE level, bool force)
{
    // Any value other than 1 chooses table A.
    if (PropertyNumber(pid::BatteryMode) == 1)
        FireBatteryLevelB(level, force);
    else
        FireBatteryLevelA(level, force);
}

void CPtrMobileState::Set37Header(const CoreBytes& r)
{
    if (r.size() <= 2) return;
    Status& s = m_status;
    switch (r[1]) {
    case '#': s.resetReply = true; return;
    case '$':
    case '%':
        if (r.size() != 3) return;
        // While arming is set, the first such reply only clears it and leaves no stamp; the next
        // one is stamped.
        if (s.arming) {
            s.arming = false;
            s.cameBackTick = 0;
        } else {
            const DWORD now = GetTickCount();
            // 0 means "not come back", so a tick count of exactly 0 is stored as 1.
            s.cameBackTick = now ? now : 1;
        }
        return;
    case 'E': {
        if (m_replyFlags & kIgnoreBatteryReply) return;
        const BYTE source = static_cast<BYTE>(r[2]);
        // m_powerSource starts as kNone, so the first reply counts as a change: "7E16" queues
        // 100002, then 100003 by either table.
        const bool changed = source != m_powerSource;
        if (source == '0') {
            if (changed) {
                QueueEvent(kStatusUpdate, kOnLine);
                QueueEvent(kStatusUpdate, kLinePower);
            }
            m_powerSource = source;
        } else if (source == '1') {
            if (changed) QueueEvent(kStatusUpdate, kOnBattery);
            // A reply without a level byte gives kNone, which both tables ignore.
            const BYTE level = r.size() > 3 ? static_cast<BYTE>(r[3]) : kNone;
            // A change to battery reports the level even when it equals the kept one.
            if (level != m_batteryLevel || changed) FireBatteryLevel(level, false);
            m_powerSource = source;
            m_batteryLevel = level;
        }
        return;
    }
    default: return;
    }
}

void CPtrMobileState::FireStatusUpdateAll()
{
    Lock g(StateLock());
    if (!HasProperty()) return;
    CPtrFamilyState::FireStatusUpdateAll();
    // Without a status from the printer only the base class's updates go out.
    if (!m_status.haveStatus) return;
    if (m_powerSource == '0') {
        QueueEvent(kStatusUpdate, kOnLine);
        QueueEvent(kStatusUpdate, kLinePower);
    } else if (m_powerSource == '1') {
        QueueEvent(kStatusUpdate, kOnBattery);
        FireBatteryLevel(m_batteryLevel, true);
    }
}

void CPtrMobileState::SetPower(const CoreBytes& r)
{
    if (r.size() < 2) return;
    Status& s = m_status;
    if (r[1] == '0') {
        s.power = PowerOff;
        s.powerOffSeen = true;
    } else if (r[1] == '1') {
        // Must run before powerOffSeen is cleared below: a power-on after a seen power-off saves
        // no statistics.
        if (!s.powerOffSeen && Owner()) Owner()->SaveStatistics();
        if (Owner()) Owner()->StartStatusThread();
        s.powerOffSeen = false;
        s.resetReply = false;
        s.arming = false;
        s.cameBackTick = 0;
        // A state already at PowerNormal is not set back to PowerOnline.
        if (s.power != PowerNormal) s.power = PowerOnline;
    }
    WriteLog(1, r[1] == '0' ? "Power off" : "Power on");
}

BYTE CPtrMobileState::PowerSource() const
{
    Lock g(StateLock());
    return m_powerSource;
}

BYTE CPtrMobileState::BatteryLevel() const
{
    Lock g(StateLock());
    return m_batteryLevel;
}

bool CPtrMobileState::ResetReplied() const
{
    Lock g(StateLock());
    return m_status.resetReply;
}

DWORD CPtrMobileState::CameBackStamp() const
{
    Lock g(StateLock());
    return m_status.cameBackTick;
}

}   // namespace posprinter2
