// The text methods, all through the current window: DisplayText, DisplayTextAt, ClearText,
// ScrollText, ReadCharacterAtCursor, and the descriptors.
#include "graphicdisplay/CSoLCDispGCtl.h"
#include "graphicdisplay/CSoLCDispGCtlParts.h"

#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/DispWidth.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/display/DisplayDispatchRows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace graphicdisplay {

using namespace plat::opos;
using posshared::ServiceCall;
using posshared::StatisticsRow;
using namespace ctlparts;

// Runs one piece of work on the current window and completes its result. An empty slot gives an
// illegal result instead of a null dereference. When the work fails, the extended code comes from
// the property store, since the window itself returns only the result code.
LONG CSoLCDispGCtl::currentWindowText(const std::function<LONG(CDispWindow&)>& work, LONG& ext)
{
    CDispWindow* window = m_windows[m_currentWindow].get();
    if (!window) return failWith(ext, OPOS_E_ILLEGAL, 0);
    const LONG r = work(*window);
    if (r) ext = m_property->GetNumber(PIDX_ResultCodeExtended);
    return r;
}

// Converts the text to bytes and shows them in the current window with the given attribute. The
// lambda runs inside ServiceCall::run, which is given the required states and the arguments
// alongside it.
LONG CSoLCDispGCtl::DisplayText(const char* data, LONG attribute)
{
    // A null pointer is treated as empty text. The copy serves both the conversion and the
    // argument list passed to ServiceCall::run.
    const std::string text = data ? data : "";
    return ServiceCall::run(
        *this, row(kDisplayTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            CoreBytes bytes;
            // A conversion failure is reported against argument 1, before the window is touched.
            if (LONG r = ConvertToBinary(text, bytes)) return failWith(ext, r, badArgument(1));
            return currentWindowText(
                [&](CDispWindow& w) {
                    // The length travels with the pointer, so the converted bytes need no
                    // terminator and may contain zeros.
                    const LONG r = w.DisplayText(reinterpret_cast<const BYTE*>(bytes.data()),
                                                 static_cast<LONG>(bytes.size()), attribute);
                    // Gets the result of each attempt that reaches the window, failures included;
                    // a conversion failure returns earlier and is not counted.
                    countDisplayed(r);
                    return r;
                },
                ext);
        },
        text, attribute);
}

// Works as DisplayText does, but the window also gets the row and column, exactly as the caller
// passed them. A bad position is therefore the window's to report, through the extended code that
// currentWindowText picks up.
LONG CSoLCDispGCtl::DisplayTextAt(LONG rowIndex, LONG column, const char* data, LONG attribute)
{
    const std::string text = data ? data : "";
    return ServiceCall::run(
        *this, row(kDisplayTextAtRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            CoreBytes bytes;
            // The data is the third argument.
            if (LONG r = ConvertToBinary(text, bytes)) return failWith(ext, r, badArgument(3));
            return currentWindowText(
                [&](CDispWindow& w) {
                    const LONG r =
                        w.DisplayTextAt(rowIndex, column, reinterpret_cast<const BYTE*>(bytes.data()),
                                        static_cast<LONG>(bytes.size()), attribute);
                    countDisplayed(r);
                    return r;
                },
                ext);
        },
        rowIndex, column, text, attribute);
}

// Goes straight to the window: unlike ScrollText, it makes no readiness check of its own and does
// not map an offline result.
LONG CSoLCDispGCtl::ClearText()
{
    return ServiceCall::run(*this, row(kClearTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled, [&](LONG& ext) {
        return currentWindowText([](CDispWindow& w) { return w.ClearText(); }, ext);
    });
}

LONG CSoLCDispGCtl::ScrollText(LONG direction, LONG units)
{
    return ServiceCall::run(
        *this, row(kScrollTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (LONG r = CheckDeviceReady(ext)) return r;
            // The readiness check was given ext and may have written to it, so it is cleared
            // before the window's own outcome is recorded.
            ext = 0;
            const LONG r = currentWindowText([&](CDispWindow& w) { return w.ScrollText(direction, units); }, ext);
            return keepOrMapOffline(r, ext);
        },
        direction, units);
}

// Descriptors count from 0 here. The checks run in the order capability, descriptor number,
// readiness, attribute, so a device that is not ready hides a bad attribute.
LONG CSoLCDispGCtl::SetDescriptor(LONG descriptor, LONG attribute)
{
    return ServiceCall::run(
        *this, row(kSetDescriptorRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (!m_settings.capDescriptors) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            if (descriptor < 0 || descriptor >= static_cast<LONG>(m_descriptorStates.size()))
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            if (LONG r = CheckDeviceReady(ext)) return r;
            if (attribute < 0 || attribute > 2) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
            // A blinking descriptor blinks with the display's blink command.
            if (attribute == 1) m_output->SetBlinkState(0, false);
            // The blink state goes out before the descriptor command. Attribute 0 leaves the blink
            // state alone.
            if (attribute == 2) m_output->SetBlinkState(1, false);
            // The command carries only on or off and counts descriptors from 1: descriptor 2 with
            // attribute 2 is sent as 1F 23 01 03.
            const BYTE command[] = {0x1F, 0x23, static_cast<BYTE>(attribute == 0 ? 0 : 1),
                                    static_cast<BYTE>(descriptor + 1)};
            const LONG r = sendDevice(CStringEx(command, sizeof command), false, ext);
            // The full attribute is remembered, not just on or off, and only after a successful
            // send, so a failed command leaves the kept state as it was.
            if (r == OPOS_SUCCESS) m_descriptorStates[static_cast<size_t>(descriptor)] = attribute;
            return keepOrMapOffline(r, ext);
        },
        descriptor, attribute);
}

LONG CSoLCDispGCtl::ClearDescriptors()
{
    return ServiceCall::run(*this, row(kClearDescriptorsRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) {
                                if (!m_settings.capDescriptors)
                                    return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
                                if (LONG r = CheckDeviceReady(ext)) return r;
                                // The same command as in SetDescriptor, with 0 for off and 0 in
                                // place of a descriptor number, which counts from 1 there.
                                const BYTE command[] = {0x1F, 0x23, 0x00, 0x00};
                                const LONG r = sendDevice(CStringEx(command, sizeof command), false, ext);
                                // The kept states follow the device: they are all zeroed after a
                                // successful send and untouched after a failed one.
                                if (r == OPOS_SUCCESS)
                                    std::fill(m_descriptorStates.begin(), m_descriptorStates.end(), 0);
                                return keepOrMapOffline(r, ext);
                            });
}

// Needs the read-back capability, then asks the current window for the character. There is no
// readiness check, and the window's answer is handed over as a value, not tested as a result code.
LONG CSoLCDispGCtl::ReadCharacterAtCursor(LONG* character)
{
    return ServiceCall::run(
        *this, row(kReadCharacterAtCursorRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (!m_settings.capReadBack) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            const LONG c = m_windows[m_currentWindow]->ReadCharacterAtCursor();
            // A null pointer is tolerated: the read still succeeds and the value is dropped.
            if (character) *character = c;
            return static_cast<LONG>(OPOS_SUCCESS);
        },
        character);
}

}   // namespace graphicdisplay
