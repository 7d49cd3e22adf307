/*
 * Composes the set-up bytes from the station store, the options and the device key, and runs them
 * as exchanges over the kit's DeviceSetup. SendSetup is complete in itself, while the paper width
 * takes two calls: QueryPaperWidth reads what the printer holds, and its answer is the current
 * value ApplyPaperIndex compares with the option. The methods that talk to the printer reset their
 * outputs first, so a caller can read them after an early return too.
 */
#include "posprinterlegacy/output/CPtrSetupSteps.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PortExclusive.h"

#include <algorithm>

namespace posprinterlegacy {

using namespace plat::opos;
namespace pid = printerkit::pid;
namespace stid = printerkit::stid;
namespace setupoption = printerkit::setupoption;

namespace {

// PrepareReply kinds that are no reply kinds.
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;

// The pause after the restart that a new paper width causes; the group Ptrs_E gets the longer one.
constexpr DWORD kPaperWidthWaitE = 20000, kPaperWidthWait = 3000;

bool openDeviceKey(posshared::COposRegistry& reg, const std::u16string& deviceKey)
{
    return !deviceKey.empty() &&
           reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, deviceKey).c_str(), 0) == posshared::kRegOk;
}

}   // namespace

// The parts are copied into m_parts before the parameter is moved into m_setup. This relies on
// m_parts being declared first in the class; in the other order the copy would be taken from a
// moved-from object.
CPtrSetupSteps::CPtrSetupSteps(printerkit::DeviceSetupParts parts) : m_parts(parts), m_setup(std::move(parts)) {}

CStringEx CPtrSetupSteps::InitDeviceCustom(const std::u16string& deviceKey)
{
    printerkit::DeviceSetupParts parts;
    parts.deviceKey = deviceKey;
    // A binary value through the kit's one reader.
    CStringEx bytes = printerkit::DeviceSetup(parts).InitDeviceCustom();
    // The text form is read only when the kit's reader gave nothing, so a binary value wins over a
    // text.
    if (!bytes.empty()) return bytes;
    posshared::COposRegistry reg;
    std::string text;
    if (!openDeviceKey(reg, deviceKey) || reg.QueryString("InitDeviceCustom", text) != posshared::kRegOk)
        return {};
    // A text of exactly the limit is still sent; a longer one is dropped whole, since a command
    // sequence cut short could swallow the bytes that follow it.
    if (text.size() > printerkit::DeviceSetup::kInitDeviceCustomLimit) {
        plat::tracef("CPtrSetupSteps: InitDeviceCustom text of %zu bytes is over %zu; not sent", text.size(),
                     printerkit::DeviceSetup::kInitDeviceCustomLimit);
        return {};
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::u16string CPtrSetupSteps::GroupId(const std::u16string& deviceKey)
{
    posshared::COposRegistry reg;
    std::string text;
    if (!openDeviceKey(reg, deviceKey) || reg.QueryString("GroupID", text) != posshared::kRegOk) return {};
    return plat::decode(CP_ACP, text);
}

CStringEx CPtrSetupSteps::SetupSequence() const
{
    const printerkit::DeviceSetup& s = m_setup;
    CStringEx b = s.Command(cmd::SelectPrinter);
    b.Append(s.Command(cmd::Justification, 0, -1));
    b.Append(s.Command(cmd::LeftMargin, 0, 0));
    // An absent SendSync option reads -1, which is not 1, so the clear-on-error commands are sent
    // by default.
    if (s.Property(pid::ClearBufferOnError) == 1 && s.Option(setupoption::SendSync) != 1) {
        b.Append(s.Command(cmd::ClearOnErrorJ, 0, 0, 1));
        b.Append(s.Command(cmd::ClearOnErrorJ, 0, 1, 1));
        b.Append(s.Command(cmd::ClearOnErrorH, 0, 1));
    }
    if (s.Option(setupoption::Panel) == 1) b.Append(s.Command(cmd::PanelButtons, 0, 0));
    if (s.Property(pid::CapSlpPresent, printerkit::kIndexSlip) != 0) {
        if (s.Property(stid::FunctionFlags, 1) & 0x10000)
            b.Append(s.Command(cmd::SlipReverseRemoval, 0,
                               s.Option(setupoption::ReverseRemove) == 1 ? 1 : 0));
        // Read unsigned: an absent option (-1) is no length.
        const auto length = static_cast<DWORD>(s.Option(setupoption::RemoveLen));
        // The unsigned reading turns -1 into 4294967295, which fails the test against 255, while 0
        // and 255 both pass.
        if (s.Property(stid::Else, 1) > 0 && length <= 255)
            b.Append(s.Command(cmd::SlipRemovalLength, 0, static_cast<LONG>(length)));
    }
    // The custom bytes go last, so they reach the printer after the settings above and can change
    // them.
    b.Append(InitDeviceCustom(m_parts.deviceKey));
    return b;
}

LONG CPtrSetupSteps::SendSetup(LONG* ext)
{
    *ext = 0;
    const LONG r = m_setup.Send(SetupSequence(), kSetupRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    // A missing statistics part counts as a failed start. Neither case fails the set-up: only the
    // two capabilities are withdrawn.
    if (!m_parts.statistics || m_parts.statistics->InitStatistics() != 0) {
        m_setup.SetProperty(pid::CapStatisticsReporting, 0);
        m_setup.SetProperty(pid::CapUpdateStatistics, 0);
    }
    return OPOS_SUCCESS;
}

LONG CPtrSetupSteps::QueryPaperWidth(LONG* answer, LONG* ext)
{
    *answer = -1;
    *ext = 0;
    if (!(m_setup.Property(stid::Paper, 0) & 0x01)) return OPOS_SUCCESS;
    if (!m_parts.io) return OPOS_E_ILLEGAL;
    CStringEx request = m_setup.Command(cmd::SelectPrinter);
    request.Append(m_setup.Command(cmd::UserSettingRequest, 0, -1));
    CStringEx reply;
    const LONG r = m_setup.Query(request, kQueryRecord, printerkit::CPtrIO::KindHeader,
                                 printerkit::Exclusive::Yes, printerkit::DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // At least 10 bytes are required, which also keeps the read of reply[7] inside the answer.
    if (reply.size() <= 9) {
        *ext = 0;
        return OPOS_E_ILLEGAL;
    }
    *answer = reply[7] == '1' ? 1 : 0;
    // The test for -1 must stay: an absent option has all its bits set, so the mask 0x01 alone
    // would take it for a fixed width.
    const LONG invariable = m_setup.Option(setupoption::PaperInvariable);
    if (invariable != -1 && (invariable & 0x01)) m_setup.SetProperty(stid::LineWidthMax, *answer, 0);
    return OPOS_SUCCESS;
}

LONG CPtrSetupSteps::ApplyPaperIndex(LONG current, LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    const LONG invariable = m_setup.Option(setupoption::PaperInvariable);
    if (!(m_setup.Property(stid::Paper, 0) & 0x01) || (invariable != -1 && (invariable & 0x01)))
        return OPOS_SUCCESS;
    // An absent option (-1) becomes 0, so a printer that holds 1 is set back to 0, and one that
    // holds 0 is left alone.
    const LONG wanted = std::max<LONG>(m_setup.Option(setupoption::PaperIndex), 0);
    if (wanted == current || !m_parts.io) return OPOS_SUCCESS;
    CStringEx b = m_setup.Command(cmd::SelectPrinter);
    b.Append(m_setup.Command(cmd::MemorySwitchSet2, 0, wanted));
    // The exclusive hold starts before the command and lasts through the restart pause. Each way
    // out below has to end it, the failed send included.
    m_parts.io->PrepareReply(kExclusiveOn, 1);
    const LONG r = m_setup.Send(b, kRestartRecord, ext);
    if (r != OPOS_SUCCESS) {
        m_parts.io->PrepareReply(kExclusiveOff, 1);
        return r;
    }
    // The printer restarts with its new width.
    m_setup.Pause(m_setup.IsGroup(u"Ptrs_E") ? kPaperWidthWaitE : kPaperWidthWait);
    m_parts.io->PrepareReply(kExclusiveOff, 1);
    *changed = 1;
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
