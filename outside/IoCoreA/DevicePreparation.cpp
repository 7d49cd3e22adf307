/*
 * Brings a printer into a usable state: a loop is given hooks that send the initialization blocks,
 * read the real-time status and then call the service's parts. StartWithParts ends any earlier
 * course, fills the command blocks and flags and starts the loop; Stop ends it and forgets
 * categories. Bytes go out through a CDevicePreparationIO, by default one on the printer's
 * connection, which is attached before sending and detached afterwards. Its replies arrive by
 * callback and wait in queues under a mutex. The factory hands out preparations by device name and
 * asks the registered creators for a family class before it falls back to the plain one.
 */
#include "outside/IoCoreA/include/DevicePreparation.h"

#include "outside/IoCoreCommon/Classifier.h"
#include "outside/IoCoreCommon/Connection.h"
#include "outside/IoCoreCommon/CountedRegistry.h"
#include "outside/IoCoreCommon/DeviceConfig.h"
#include "outside/IoCoreCommon/PortLink.h"
#include "outside/IoCoreCommon/PreparationLoop.h"
#include "outside/IoCoreCommon/PortCodes.h"
#include "outside/IoCoreCommon/ValueControl.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <typeinfo>
#include <vector>

using namespace plat::opos;

CSetProgressBase::~CSetProgressBase() = default;
CBaseDevicePreparationParts::~CBaseDevicePreparationParts() = default;
CBaseDevicePreparation::~CBaseDevicePreparation() = default;
CDevicePreparationIO::~CDevicePreparationIO() = default;
// The base stores nothing and answers 1, the same answer ConnectionIO gives while it has no
// connection.
LONG CDevicePreparationIO::StoreNumber(const std::u16string&, DWORD) { return 1; }

#include "outside/IoCoreCommon/faces/PreparationPartsBodies.h"

// The default reports success with extended code 0, which also clears a wrong-printer mark left on
// the category.
LONG CDevicePreparationParts::Initialize(LONG* extended)
{
    if (extended) *extended = 0;
    return OPOS_SUCCESS;
}
// -1 asks for every category.
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category)
{
    return category == -1 || category == m_category ? 1 : 0;
}

namespace {

// The preparation IO on the printer's connection: subscribed from Attach to Detach, it cuts what
// the printer sends into replies and keeps those of the three kinds the preparation waits for.
class ConnectionIO final : public CDevicePreparationIO, public iocore::Connection::Receiver {
public:
    explicit ConnectionIO(std::u16string key) : m_key(std::move(key)) {}
    // The connection holds a bare pointer to this receiver, so it has to be unsubscribed before
    // the queues and the mutex are destroyed.
    ~ConnectionIO() override { Detach(); }
    ConnectionIO(const ConnectionIO&) = delete;
    ConnectionIO& operator=(const ConnectionIO&) = delete;

    // The connection is taken at the first send after Attach: a course that sends nothing leaves it
    // alone.
    void Attach() override { m_attached = true; }
    // Unsubscribing comes before the clearing: the other way round, data arriving between the two
    // could leave a reply behind for the next course. May be called repeatedly; without a
    // connection it only drops the attached mark.
    void Detach() override
    {
        m_attached = false;
        if (!m_connection) return;
        m_connection->unsubscribe(this);
        m_connection.reset();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& q : m_replies) q.clear();
    }
    LONG Send(const CoreBytes& bytes) override
    {
        // A failed Connect leaves the connection empty and the attached mark set, so the next Send
        // tries again.
        if (m_attached && !m_connection) Connect();
        if (!m_connection || bytes.empty()) return OPOS_E_FAILURE;
        {
            // Replies to earlier commands are dropped before the write, so a wait after this send
            // cannot be satisfied by them. A caller must therefore take the replies it wants
            // before sending again.
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto& q : m_replies) q.clear();
        }
        const std::vector<LONG> kinds =
            m_connection->write(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
        // The write counts as sent only if its results hold a 0 and no 1: {0} succeeds, while an
        // empty list and {0, 1} both fail.
        const bool sent = std::find(kinds.begin(), kinds.end(), 0) != kinds.end() &&
                          std::find(kinds.begin(), kinds.end(), 1) == kinds.end();
        return sent ? OPOS_SUCCESS : OPOS_E_FAILURE;
    }
    // Answers 1 once a reply of the kind is queued, and 0 at the timeout or for a kind without a
    // queue. The reply stays queued until TakeReply or the next Send.
    LONG WaitReply(LONG kind, DWORD timeoutMs) override
    {
        const int i = slot(kind);
        if (i < 0) return 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        // The deadline is fixed once, so wake-ups caused by replies of other kinds do not lengthen
        // the wait.
        const std::uint64_t deadline = plat::deadlineAfter(timeoutMs);
        // After a timeout the queue is looked at once more, since a reply may have been queued
        // before the lock was regained.
        while (m_replies[i].empty())
            if (!plat::clock().waitUntil(m_cv, lock, deadline)) return m_replies[i].empty() ? 0 : 1;
        return 1;
    }
    // An empty result means no reply is queued or the kind is unknown, but also a reply that
    // consisted of its kind byte alone. WaitReply tells these cases apart.
    CoreBytes TakeReply(LONG kind) override
    {
        const int i = slot(kind);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (i < 0 || m_replies[i].empty()) return {};
        CoreBytes r = std::move(m_replies[i].front());
        m_replies[i].pop_front();
        return r;
    }

    // Runs as the connection delivers data, which can be while another thread sits in WaitReply.
    // Cutting and queueing share one lock, so replies are queued in the order the classifier
    // yields them.
    void connectionData(const BYTE* data, size_t n) override
    {
        std::vector<CoreBytes> pieces;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_classifier.classify(data, static_cast<LONG>(n), pieces);
            for (CoreBytes& p : pieces) {
                if (p.empty()) continue;
                // The cast matters where char is signed: without it a first byte of 0xFF would
                // read as -1 and never equal 255.
                const int kind = static_cast<BYTE>(p[0]);
                int i = -1;
                if (kind == 1) i = slot(ReplyStatus);
                else if (kind == 6) i = slot(ReplyBlock);
                else if (kind == 8) i = slot(ReplyEqual);
                else if (kind == 4) i = slot(ReplyInformation);
                else if (kind == 255 && p.size() == 2) i = slot(ReplyByte);
                // The leading kind byte is removed: a piece {255, 0x12} is queued under ReplyByte
                // as {0x12}. Pieces of other kinds, and a 255 piece that is not two bytes long,
                // are dropped.
                if (i >= 0) m_replies[i].push_back(p.substr(1));
            }
        }
        // Sent after the lock is released, even when no piece was kept; a waiter rechecks its own
        // queue and goes back to waiting.
        if (!pieces.empty()) plat::notifyAll(m_cv);
    }
    LONG StoreNumber(const std::u16string& name, DWORD value) override
    {
        if (!m_connection) return 1;
        // The name's length is given in bytes with its terminator: a name of 5 characters gives
        // 12.
        return iocore::valueStoreControl(m_connection->key(), iocore::TextUnit::Byte, iocore::IoSetNumber, name.c_str(),
                                         static_cast<DWORD>((name.size() + 1) * sizeof(char16_t)), &value,
                                         sizeof value, nullptr);
    }
    void connectionPower(LONG) override {}

private:
    // Builds the connection from the registry settings of the logical device. The member is
    // assigned only after open has succeeded, so a non-null m_connection is one that was opened;
    // each failure simply returns and makes Send fail.
    void Connect()
    {
        auto config = iocore::readDeviceConfig(m_key);
        if (!config) return;
        LONG ext = 0;
        auto link = iocore::makeLink(*config, &ext);
        if (!link) return;
        auto connection = iocore::Connection::acquire(std::move(link));
        if (connection->open() != OPOS_SUCCESS) return;
        m_connection = std::move(connection);
        m_connection->subscribe(this);
    }
    // Turns a reply kind into its index in m_replies, or -1 for 1 and anything out of range. A
    // kind added after ReplyByte needs this range and the size of the array extended together.
    static int slot(LONG kind) { return kind >= ReplyStatus && kind <= ReplyByte && kind != 1 ? kind : -1; }

    std::u16string m_key;
    bool m_attached = false;
    std::shared_ptr<iocore::Connection> m_connection;
    std::mutex m_mutex;   // the classifier and the replies
    std::condition_variable_any m_cv;
    iocore::Classifier m_classifier;
    std::deque<CoreBytes> m_replies[6];   // by reply kind (1 unused)
};

constexpr DWORD kResetPollMs = 100;
constexpr LONG kWrongPrinter = 10003;   // the parts' extended code: not the printer set up
constexpr DWORD kGoneWaitMs = 3000;   // a printer that restarts is gone by then
constexpr LONG kAutomaticStatusRecord = 1;   // the state's record kind of an automatic status
constexpr BYTE kAutomaticStatusMark = 0x10;   // the fixed bits of the first automatic-status byte
// A real-time status byte has bits 0x02 and 0x10 set and 0x01 and 0x80 clear.
constexpr LONG kRealTimeStatusFixedMask = 0x93;
// A byte passes when byte & 0x93 is 0x12: 0x1E passes, 0x92 fails on its top bit, and 0 fails as
// well.
constexpr LONG kRealTimeStatusFixed = 0x12;

// Takes ints so that values above 0x7F can be listed without a narrowing error where char is
// signed. Zero bytes are kept, as the result is built by length and not from a C string.
CoreBytes bytesOf(std::initializer_list<int> b)
{
    CoreBytes r;
    for (int x : b) r.push_back(static_cast<char>(x));
    return r;
}

}   // namespace

// Shared by the service's calls and the hooks the loop runs. The condition variable serves pause
// alone, and a stop is what wakes it early.
struct CDevicePreparation::Data {
    iocore::PreparationLoop loop{"IoCoreA preparation"};
    std::mutex mutex;   // the results below, the stop mark
    std::condition_variable_any cv;
    LONG lastResult = 0, lastExtended = 0, initializations = 0;
    bool stopping = false;
    bool errorCourse = true;   // an error may start a recovery (cleared until the error has gone)
    CPtrCommonState* state = nullptr;
    std::vector<CategoryEntry> categories;   // under the mutex
    std::unique_ptr<CDevicePreparationIO> io;

    // Writes both codes under one lock, so GetLastResult cannot pair a result with another run's
    // extended code. Recoveries replace the result but are not counted.
    void keep(LONG r, LONG ext, bool initialization)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lastResult = r;
        lastExtended = ext;
        if (initialization) ++initializations;
    }
    // Waits ms on the platform clock; false when stopped meanwhile.
    bool pause(DWORD ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        const std::uint64_t deadline = plat::deadlineAfter(ms);
        // An early wake-up without a stop goes round again until the same deadline, so the pause
        // is not cut short by it.
        while (!stopping && plat::clock().waitUntil(cv, lock, deadline)) {}
        return !stopping;
    }
};

// The logical device starts as the name given here; the factory sets it again, because a creator
// is called with the model name instead.
CDevicePreparation::CDevicePreparation(const std::u16string& deviceName)
    : m_d(std::make_unique<Data>()), m_name(deviceName), m_logicalDevice(deviceName)
{}

// The loop's hooks capture this object and its Data, so the course has to end before they are
// destroyed.
CDevicePreparation::~CDevicePreparation() { Stop(-1); }

bool CDevicePreparation::IsDeviceReady(CPtrCommonState* state) { return iocore::printerReady(state); }

bool CDevicePreparation::NeedsRecovery(CPtrCommonState* state) { return state && state->IsState(5, 0) == 1; }

// Runs at every StartWithParts, so timeouts or blocks changed before a start are overwritten by
// these defaults.
void CDevicePreparation::SetupRcmdCommand()
{
    m_devicePrefix = bytesOf({0x1B, 0x3D, 0x01});
    m_powerNotifyQuery = bytesOf({0x1D, 0x49, 0x71});
    m_powerNotifySetSequence.clear();
    m_settingQuery = bytesOf({0x1D, 0x49, 0x70});
    m_replyTimeoutMs = kDefaultReplyTimeoutMs;
    m_resetWaitMs = kDefaultResetWaitMs;
    m_initBlocks[0] = bytesOf({0x1B, 0x3D, 0x01});
    m_initBlocks[1] = bytesOf({0x10, 0x05, 0x02});
    m_initBlocks[2] = bytesOf({0x1B, 0x40});
    m_initBlocks[3] = bytesOf({0x1D, 0x28, 0x42, 0x03, 0x00, 0x61, 0x46, 0x37});
    m_initBlocks[4] = bytesOf({0x1D, 0x61, 0xFF});
    m_initBlocks[5] = bytesOf({0x1B, 0x63, 0x34, 0xFC});
    m_initBlocks[6] = bytesOf({0x1B, 0x63, 0x33, 0x00});
    m_offlineExecutionBlock = bytesOf({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});
    m_customValue12Request = bytesOf({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C});
}

// An index out of range yields a static empty block, so the returned reference is valid in either
// case.
const CoreBytes& CDevicePreparation::InitBlock(int i) const
{
    static const CoreBytes none;
    return i >= 0 && i < kInitBlocks ? m_initBlocks[i] : none;
}

CPtrCommonState* CDevicePreparation::CategoryState() const { return m_d->state; }

// Returns a copy, so callers can go through the entries and call into the states without holding
// the mutex.
std::vector<CDevicePreparation::CategoryEntry> CDevicePreparation::Categories() const
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->categories;
}

// Tells only the states whose category carries the wrong-printer mark. The state returned is that
// of the last registered category, marked or not, and null when there is none.
CPtrCommonState* CDevicePreparation::ReportBadDeviceSettings()
{
    const std::vector<CategoryEntry> categories = Categories();
    for (const CategoryEntry& entry : categories)
        if (entry.flag && entry.state) entry.state->EnableBadDeviceSetting();
    return categories.empty() ? nullptr : categories.back().state;
}

void CDevicePreparation::RegisterCategory(LONG category, CPtrCommonState* state)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto& list = m_d->categories;
    auto it = std::find_if(list.begin(), list.end(), [&](const CategoryEntry& e) { return e.category == category; });
    if (it != list.end()) {
        // A new state is a new device object: its mark starts clear.
        if (it->state != state) it->flag = 0;
        it->state = state;
        // With categories 0, 2, 3 listed, registering 0 again gives 2, 3, 0. Each category keeps a
        // single entry, and its mark survives when the state is unchanged.
        std::rotate(it, it + 1, list.end());   // the last registered is the one served
    } else {
        list.push_back({category, 0, state});
    }
}

// A category that is not registered is passed over without an error.
void CDevicePreparation::MarkCategory(LONG category, LONG flag)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    for (CategoryEntry& e : m_d->categories)
        if (e.category == category) e.flag = flag;
}

// A first step that does not answer 1 ends the sequence and its value is passed on, so a timeout
// never leads to the power-notify exchange. That exchange also needs feature flag 4.
LONG CDevicePreparation::InitializeCore()
{
    const LONG r = SetBaseInitializing();
    if (r != 1) return r;
    return m_featureFlags[4] == 1 ? SetPowerNotify() : 1;
}

LONG CDevicePreparation::InitializeForCoreDevice() { return InitializeCore(); }

LONG CDevicePreparation::RecoverForCoreDevice() { return InitializeCore(); }

void CDevicePreparation::SetRealTimeASBForAllDeviceCategory()
{
    // A state that heard the printer's own automatic status keeps it: the real-time reads know
    // nothing of the slip and the sensors it may carry.
    std::vector<CPtrCommonState*> unheard;
    // The zero timeout makes this a mere test of the handle: signalled means the state has already
    // heard an automatic status. If all have, nothing is sent to the printer.
    for (const CategoryEntry& entry : Categories())
        if (entry.state && WaitForSingleObject(entry.state->GetActiveHandle(), 0) != WAIT_OBJECT_0)
            unheard.push_back(entry.state);
    if (unheard.empty()) return;
    RealTimeStatus status{};
    // All four reads must succeed; otherwise no state is touched, as a partial status would report
    // conditions that were never read.
    if (ReadRealTimeStatus(&status) != 1) return;
    const CoreBytes asb = CreateASBDataFromRealTimeStatus(status);
    for (CPtrCommonState* state : unheard) state->SetState(kAutomaticStatusRecord, asb);
}

// Rebuilds the four-byte automatic status from the four single-byte reads. An offline byte of 0x16
// has bit 0x04 set, so the first result byte becomes 0x10 | 0x20 = 0x30. No row writes the last
// byte, which stays 0.
CoreBytes CDevicePreparation::CreateASBDataFromRealTimeStatus(const RealTimeStatus& status)
{
    struct Bit {
        BYTE RealTimeStatus::*read;
        BYTE from;
        int to;   // the automatic-status byte
        BYTE bits;
    };
    static constexpr Bit kBits[] = {
        {&RealTimeStatus::printer, 0x04, 0, 0x04},   // drawer connector
        {&RealTimeStatus::printer, 0x08, 0, 0x08},   // offline
        {&RealTimeStatus::offline, 0x04, 0, 0x20},   // cover open
        {&RealTimeStatus::offline, 0x08, 0, 0x40},   // paper fed by the button
        {&RealTimeStatus::error, 0x04, 1, 0x04},     // mechanical error
        {&RealTimeStatus::error, 0x08, 1, 0x08},     // cutter error
        {&RealTimeStatus::error, 0x20, 1, 0x20},     // unrecoverable error
        {&RealTimeStatus::error, 0x40, 1, 0x40},     // auto-recoverable error
        {&RealTimeStatus::paper, 0x0C, 2, 0x03},     // receipt near end
        {&RealTimeStatus::paper, 0x60, 2, 0x0C},     // receipt end
    };
    BYTE asb[4] = {kAutomaticStatusMark, 0, 0, 0};
    // One matching bit is enough to set the whole target group: a paper byte of 0x16 matches 0x0C
    // through 0x04 alone and still sets both bits of 0x03.
    for (const Bit& bit : kBits)
        if (status.*bit.read & bit.from) asb[bit.to] |= bit.bits;
    return CoreBytes(reinterpret_cast<const char*>(asb), sizeof asb);
}

// Performs the reads in table order and stops at the first that fails or lacks the fixed bits. On
// 0 the structure may be partly filled, so it is to be used only after a 1. A null pointer just
// checks that the printer answers.
LONG CDevicePreparation::ReadRealTimeStatus(RealTimeStatus* status)
{
    using Read = LONG (CDevicePreparation::*)(LONG*);
    struct Step {
        Read read;
        BYTE RealTimeStatus::*into;
    };
    static constexpr Step kSteps[] = {
        {&CDevicePreparation::GetPrinterStatus, &RealTimeStatus::printer},
        {&CDevicePreparation::GetOfflineStatus, &RealTimeStatus::offline},
        {&CDevicePreparation::GetErrorStatus, &RealTimeStatus::error},
        {&CDevicePreparation::GetPaperStatus, &RealTimeStatus::paper},
    };
    for (const Step& step : kSteps) {
        LONG value = 0;
        if ((this->*step.read)(&value) != 1 || (value & kRealTimeStatusFixedMask) != kRealTimeStatusFixed) return 0;
        if (status) status->*step.into = static_cast<BYTE>(value);
    }
    return 1;
}

LONG CDevicePreparation::InitializePreparationFlags()
{
    std::fill(std::begin(m_preparationFlags), std::end(m_preparationFlags), 0);
    return 1;
}

// Sends the NULs and the blocks as one write, then, if asked for, the offline-execution block as a
// second one. Returns 1 when done, 0 when a send fails, or what the reply wait answered.
LONG CDevicePreparation::SetBaseInitializing()
{
    CDevicePreparationIO& io = PreparationIO();
    CoreBytes all(kInitNuls, '\0');
    // Block 3 goes out only with feature flag 0 set; the order of the others is the order of their
    // indexes.
    for (int i = 0; i < kInitBlocks; ++i)
        if (i != 3 || m_featureFlags[0] == 1) all += m_initBlocks[i];
    LONG r = 1;
    if (io.Send(all) != OPOS_SUCCESS)
        r = 0;
    else if (m_featureFlags[1] == 1)
        r = io.WaitReply(CDevicePreparationIO::ReplyStatus, m_replyTimeoutMs);
    if (m_offlineExecution == 0 || r != 1) return r;
    // This send empties the reply queues, so the wait after it cannot be met by a status reply
    // left from the first write.
    if (io.Send(m_devicePrefix + m_offlineExecutionBlock) != OPOS_SUCCESS) return 0;
    return io.WaitReply(CDevicePreparationIO::ReplyStatus, m_replyTimeoutMs);
}

LONG CDevicePreparation::SetPowerNotify()
{
    // Starts at 1, so a reader that succeeds without writing the value is taken to mean already
    // on, and nothing is enabled.
    LONG on = 1;
    const LONG r = GetCurrentPowerNotifySetting(&on);
    if (r != 1) return r;
    return on == 0 ? EnablePowerNotifySetting() : 1;
}

// With all flags at 0 the base sequence leaves out block 3, waits for no reply after the blocks
// and skips the power-notify step.
LONG CDevicePreparation::SetupDeviceFeatureFlags()
{
    std::fill(std::begin(m_featureFlags), std::end(m_featureFlags), 0);
    return 0;
}

// The base asks the printer nothing and reports the setting as on, so SetPowerNotify does not go
// on to the enabling step.
LONG CDevicePreparation::GetCurrentPowerNotifySetting(LONG* on)
{
    if (on) *on = 1;
    return 1;
}

LONG CDevicePreparation::EnablePowerNotifySetting() { return 1; }

LONG CDevicePreparation::UpdateDeviceCapability() { return 0; }

// 0 means the error has not been recovered; the loop's errorRecovered hook then reports false and
// keeps its permission to try again.
LONG CDevicePreparation::CheckDeviceErrorRecovery() { return 0; }

// Created at first use, and so after the factory has set the logical device whose key the
// connection reads.
CDevicePreparationIO& CDevicePreparation::PreparationIO()
{
    if (!m_d->io) m_d->io = std::make_unique<ConnectionIO>(m_logicalDevice);
    return *m_d->io;
}

// Destroys the IO used so far, so it must not be called while a course holds a reference from
// PreparationIO. A null argument brings the default back at the next use.
void CDevicePreparation::SetPreparationIO(std::unique_ptr<CDevicePreparationIO> io) { m_d->io = std::move(io); }

void CDevicePreparation::UseState(CPtrCommonState* state)
{
    m_d->state = state;
    RegisterCategory(0, state);
}

LONG CDevicePreparation::SendWithPrefix(const CoreBytes& command)
{
    return PreparationIO().Send(m_devicePrefix + command);
}

bool CDevicePreparation::PauseMs(DWORD ms) { return m_d->pause(ms); }

// Waits for the printer to go away and come back, polling the state every 100 ms. Returns 0 at the
// timeout, without a state, or as soon as the course is stopped.
LONG CDevicePreparation::WaitDeviceReturnFromReset(DWORD timeoutMs)
{
    CPtrCommonState* state = m_d->state;
    if (!state) return 0;
    const auto is = [&](LONG item) { return state->IsState(item, 0) == 1; };
    const std::uint64_t start = plat::clock().nowMs();
    const auto elapsed = [&] { return plat::clock().nowMs() - start; };
    // The first phase takes half the timeout but at most 3 seconds: 10000 gives 3000, 4000 gives
    // 2000. It keeps a state that has not yet noticed the reset from passing for a finished one.
    // If the printer is never seen gone, the second phase still begins.
    const std::uint64_t gonePhase = std::min<std::uint64_t>(timeoutMs / 2, kGoneWaitMs);
    while (!(is(4) || is(7) || is(8)) && elapsed() < gonePhase)
        if (!m_d->pause(kResetPollMs)) return 0;
    for (;;) {
        // The state is tested before the time, so a printer that is back at the last poll still
        // counts.
        if (!(is(4) || is(7) || is(8)) && (is(5) || is(6))) return 1;
        if (elapsed() >= timeoutMs) return 0;
        if (!m_d->pause(kResetPollMs)) return 0;
    }
}

// Common path of the status requests below: send, wait for a single-byte reply, take it. The
// output is zeroed first, so after a failure it holds 0, a value ReadRealTimeStatus also refuses
// for its missing fixed bits.
LONG CDevicePreparation::GetRealTimeStatus(LONG* status, const CoreBytes& request)
{
    if (status) *status = 0;
    CDevicePreparationIO& io = PreparationIO();
    if (io.Send(request) != OPOS_SUCCESS) return 0;
    const LONG w = io.WaitReply(CDevicePreparationIO::ReplyByte, m_replyTimeoutMs);
    if (w != 1) return w;
    const CoreBytes reply = io.TakeReply(CDevicePreparationIO::ReplyByte);
    if (reply.empty()) return 0;
    // Without the BYTE cast a reply of 0x92 would become -110 instead of 146 where char is signed.
    if (status) *status = static_cast<BYTE>(reply[0]);
    return 1;
}

LONG CDevicePreparation::GetPrinterStatus(LONG* status)
{
    return GetRealTimeStatus(status, m_devicePrefix + bytesOf({0x10, 0x04, 0x01}));
}
LONG CDevicePreparation::GetOfflineStatus(LONG* status)
{
    return GetRealTimeStatus(status, m_devicePrefix + bytesOf({0x10, 0x04, 0x02}));
}
LONG CDevicePreparation::GetErrorStatus(LONG* status)
{
    return GetRealTimeStatus(status, m_devicePrefix + bytesOf({0x10, 0x04, 0x03}));
}
LONG CDevicePreparation::GetPaperStatus(LONG* status)
{
    return GetRealTimeStatus(status, m_devicePrefix + bytesOf({0x10, 0x04, 0x04}));
}
// This request and the two after it are not part of ReadRealTimeStatus and do not enter the
// rebuilt automatic status.
LONG CDevicePreparation::GetInkStatus(LONG* status)
{
    return GetRealTimeStatus(status, m_devicePrefix + bytesOf({0x10, 0x04, 0x07, 0x01}));
}
LONG CDevicePreparation::GetSecondInkStatus(LONG* status)
{
    return GetRealTimeStatus(status, m_devicePrefix + bytesOf({0x10, 0x04, 0x07, 0x02}));
}
LONG CDevicePreparation::GetTakenSensorStatus(LONG* status)
{
    return GetRealTimeStatus(status, m_devicePrefix + bytesOf({0x10, 0x04, 0x08, 0x03}));
}

void CDevicePreparation::PreparePrinter(Course course)
{
    CDevicePreparationIO& io = PreparationIO();
    io.Attach();
    // A device without a family class keeps its bytes.
    if (typeid(*this) != typeid(CDevicePreparation)) {
        // The exact dynamic type is compared, so any derived class takes this branch. The
        // real-time status is read only once the blocks have gone through, since a printer that
        // failed them would cost further timeouts.
        const LONG r = course == Course::Initialization ? InitializeForCoreDevice() : RecoverForCoreDevice();
        if (r == 1) SetRealTimeASBForAllDeviceCategory();
    }
    // Runs whatever the outcome above and before Detach, so an override can still send on the
    // attached IO.
    UpdateDeviceCapability();
    io.Detach();
}

bool CDevicePreparation::ErrorReported(CPtrCommonState* state)
{
    if (!state) return false;
    for (LONG item : {0, 1, 3, 10, 11})
        if (state->IsState(item, 0) == 1) return true;
    return false;
}

// Categories 0 and -1 are accepted without asking the parts. The hooks keep parts and state as
// bare pointers, so both must outlive the course, up to Stop.
LONG CDevicePreparation::StartWithParts(LONG category, HANDLE doneEvent, CBaseDevicePreparationParts* parts,
                                        CPtrCommonState* state)
{
    if (!parts || (category != 0 && category != -1 && !parts->IsThisDeviceCategory(category)))
        return OPOS_E_ILLEGAL;
    // A new course keeps the registered categories and their marks.
    StopCourse();
    Data& d = *m_d;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        // StopCourse has left the mark set; if it stayed, every pause of the new course would
        // return false at once.
        d.stopping = false;
        d.errorCourse = true;
    }
    d.state = state;
    // -1 is registered and marked as category 0, not as an entry for each category.
    const LONG served = category == -1 ? 0 : category;
    RegisterCategory(served, state);
    // Filled before the loop starts, because its hooks read the blocks and flags without a lock.
    SetupRcmdCommand();
    SetupDeviceFeatureFlags();
    InitializePreparationFlags();
    iocore::PreparationLoop::Hooks hooks;
    hooks.ready = [this, state] { return IsDeviceReady(state); };
    hooks.needsRecovery = [this, state] { return NeedsRecovery(state); };
    // Allows one successful recovery per error. While the error stays reported after a success,
    // further calls answer false; once it has gone, the permission returns. A check that fails
    // leaves the permission in place, so the next call tries again.
    hooks.errorRecovered = [this, &d, state] {
        if (!ErrorReported(state)) {
            d.errorCourse = true;
            return false;
        }
        if (!d.errorCourse) return false;
        PreparationIO().Attach();
        const bool back = CheckDeviceErrorRecovery() == 1;
        PreparationIO().Detach();
        if (back) d.errorCourse = false;
        return back;
    };
    // The wrong-printer code of the parts marks the category for the family's setting reads.
    const auto markWrongPrinter = [this, served](LONG r, LONG ext) {
        // Any other result, success included, clears a mark left by an earlier run.
        MarkCategory(served, r == OPOS_E_EXTENDED && ext == kWrongPrinter ? 1 : 0);
    };
    hooks.initialize = [this, &d, parts, markWrongPrinter] {
        PreparePrinter(Course::Initialization);
        LONG ext = 0;
        LONG r = parts->Initialize(&ext);
        // The mark is set before the result is kept, so a reader that sees the new result finds
        // the matching mark.
        markWrongPrinter(r, ext);
        d.keep(r, ext, true);
    };
    hooks.recover = [this, &d, parts, markWrongPrinter] {
        PreparePrinter(Course::Recovery);
        LONG ext = 0;
        LONG r = parts->Recover(&ext);
        markWrongPrinter(r, ext);
        d.keep(r, ext, false);
    };
    hooks.release = [parts] {
        LONG ext = 0;
        parts->Release(&ext);
    };
    hooks.done = doneEvent;
    d.loop.start(0, std::move(hooks));
    return OPOS_SUCCESS;
}

// The mark is set and pause woken before the loop is stopped, so a hook waiting in pause gives up
// early instead of sitting out its time. A WaitReply is not woken by this and runs to its own
// timeout.
void CDevicePreparation::StopCourse()
{
    {
        std::lock_guard<std::mutex> lock(m_d->mutex);
        m_d->stopping = true;
    }
    plat::notifyAll(m_d->cv);
    m_d->loop.stop(iocore::PreparationLoop::kEvery);
}

// Ends the whole course whatever the category; the argument only selects which entries are
// forgotten, with -1 for all of them.
LONG CDevicePreparation::Stop(LONG category)
{
    StopCourse();
    // The course has ended: its states are the service's and may go.
    std::lock_guard<std::mutex> lock(m_d->mutex);
    auto& list = m_d->categories;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const CategoryEntry& e) { return category == -1 || e.category == category; }),
               list.end());
    return OPOS_SUCCESS;
}

// The category is ignored, here and in Resume: the whole loop is held or let go.
LONG CDevicePreparation::Suspend(LONG)
{
    m_d->loop.suspend(iocore::PreparationLoop::kEvery);
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::Resume(LONG)
{
    m_d->loop.resume(iocore::PreparationLoop::kEvery);
    return OPOS_SUCCESS;
}

LONG CDevicePreparation::IsRunning() { return m_d->loop.running(iocore::PreparationLoop::kEvery) ? 1 : 0; }

// Starting a new course does not reset these values, so the previous course's result is returned
// until a new one has been kept.
LONG CDevicePreparation::GetLastResult(LONG* extended)
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    if (extended) *extended = m_d->lastExtended;
    return m_d->lastResult;
}

void CDevicePreparation::SetPollInterval(DWORD ms) { m_d->loop.setPollInterval(ms); }

// Counts over the object's whole life, across courses, and leaves recoveries out.
LONG CDevicePreparation::Initializations()
{
    std::lock_guard<std::mutex> lock(m_d->mutex);
    return m_d->initializations;
}

using Preparations = iocore::CountedRegistry<std::u16string, CDevicePreparation>;

CDevicePreparationFactory::CDevicePreparationFactory() = default;
CDevicePreparationFactory::~CDevicePreparationFactory() = default;
CDevicePreparationFactory::CDevicePreparationFactory(const CDevicePreparationFactory&) = default;
CDevicePreparationFactory& CDevicePreparationFactory::operator=(const CDevicePreparationFactory&) = default;

namespace {
struct Creators {
    std::mutex mutex;
    std::vector<CDevicePreparationFactory::Creator> list;
    static Creators& process()
    {
        // Built at first use, so a creator registered from another file's static initializer finds
        // the list ready.
        static Creators c;
        return c;
    }
};
}   // namespace

void CDevicePreparationFactory::RegisterCreator(Creator creator)
{
    if (!creator) return;
    Creators& c = Creators::process();
    std::lock_guard<std::mutex> lock(c.mutex);
    // A creator registered twice is kept once, at its first place; that order is the order in
    // which CreateInstance asks.
    if (std::find(c.list.begin(), c.list.end(), creator) == c.list.end()) c.list.push_back(creator);
}

void CDevicePreparationFactory::UnregisterCreator(Creator creator)
{
    Creators& c = Creators::process();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.list.erase(std::remove(c.list.begin(), c.list.end(), creator), c.list.end());
}

// Takes the preparation from a registry keyed by the device name, so ReleaseInstance has to be
// given that same name and not the model. An empty name yields null.
CDevicePreparation* CDevicePreparationFactory::CreateInstance(const std::u16string& deviceName)
{
    if (deviceName.empty()) return nullptr;
    return Preparations::process().acquire(deviceName, [&] {
        std::u16string model = deviceName;
        // The model is the key's DeviceName text; with no key, or no such text, the device name
        // itself is what the creators see.
        if (auto key = iocore::DeviceKey::open(deviceName))
            if (auto text = key->text(u"DeviceName"); text && !text->empty()) model = *text;
        std::vector<Creator> creators;
        {
            Creators& c = Creators::process();
            std::lock_guard<std::mutex> lock(c.mutex);
            // The creators are called on a copy, outside the lock, so one that registers or
            // unregisters a creator does not block on the mutex.
            creators = c.list;
        }
        std::unique_ptr<CDevicePreparation> made;
        for (Creator create : creators) {
            made.reset(create(model));
            // The first creator to return an object wins, and the later ones are not asked.
            if (made) break;
        }
        // The plain class is the one PreparePrinter recognizes by its type and sends no
        // initialization to.
        if (!made) made = std::make_unique<CDevicePreparation>(deviceName);
        // A creator saw only the model, while the connection settings are found under the logical
        // name.
        made->SetLogicalDevice(deviceName);
        return made;
    });
}

void CDevicePreparationFactory::ReleaseInstance(const std::u16string& deviceName)
{
    Preparations::process().release(deviceName);
}
