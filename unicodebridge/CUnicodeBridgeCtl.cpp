/*
 * Stands in front of another printer service object: it answers the POSPrinter service methods
 * itself and passes them on to the connected object by late-bound automation calls. OpenService
 * finds that object's ProgID under the logical device's registry key, creates it, looks up the
 * dispatch id of each name, opens it and loads the helper libraries. After that, calls go through
 * forward, which needs m_so and the m_ids and m_resolved rows filled at open, while printable text
 * goes through convertAndCall. CloseService closes the connected object first, then lets go of the
 * libraries and of the object. A reason for a failed open is kept on this side, because the
 * connected object may be gone when it is asked for.
 */
#include "unicodebridge/CUnicodeBridgeCtl.h"

#include "unicodebridge/ServiceIdentity.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"

#include <vector>

using namespace plat::opos;
using plat::com::CallArg;

namespace unicodebridge {

// A name's position is its row in m_ids and m_resolved, so the order must agree with the row
// constants (kOpenService and the others). The order also carries meaning: resolveNames stops at
// the first name it cannot find, so names a service object may lack belong at the end.
const char16_t* const kNameTable[kNameCount] = {
    u"COFreezeEvents", u"GetPropertyNumber", u"SetPropertyNumber", u"GetPropertyString", u"SetPropertyString",
    u"OpenService", u"CheckHealth", u"ClaimDevice", u"ClearOutput", u"CloseService", u"DirectIO",
    u"ReleaseDevice", u"BeginInsertion", u"BeginRemoval", u"CutPaper", u"EndInsertion", u"EndRemoval",
    u"PrintBarCode", u"PrintBitmap", u"PrintImmediate", u"PrintNormal", u"PrintTwoNormal", u"RotatePrint",
    u"SetBitmap", u"SetLogo", u"Close", u"Claim", u"Release", u"TransactionPrint", u"ValidateData",
    u"ChangePrintSide", u"MarkFeed", u"GetOpenResult", u"ResetStatistics", u"RetrieveStatistics",
    u"UpdateStatistics", u"CompareFirmwareVersion", u"UpdateFirmware", u"ClearPrintArea", u"PageModePrint",
    u"PrintMemoryBitmap", u"DrawRuledLine",
};

namespace {

// 45 characters; with the longest name accepted, 210, and the terminator this makes exactly 256.
constexpr char16_t kDeviceKeyPrefix[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\";
// The key path buffer holds 256 characters with its terminator; the prefix takes 45 of them.
constexpr size_t kMaxDeviceName = 210;

// Each row's id is its position counted from 1, which the assertions below hold at compile time.
// Release is bound by hand because its C++ method has another name, OposRelease.
constexpr plat::com::DispatchEntry kDispatchTable[] = {
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, OpenService, 1),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, Close, 2),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, Claim, 3),
    plat::com::method<CUnicodeBridgeCtl, &CUnicodeBridgeCtl::OposRelease>("Release", 4),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, CheckHealth, 5),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, DirectIO, 6),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, GetPropertyNumber, 7),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, GetPropertyString, 8),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, SetPropertyNumber, 9),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, SetPropertyString, 10),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, COFreezeEvents, 11),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, ClearOutput, 12),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, PrintNormal, 13),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, PrintTwoNormal, 14),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, PrintImmediate, 15),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, BeginInsertion, 16),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, EndInsertion, 17),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, BeginRemoval, 18),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, EndRemoval, 19),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, CutPaper, 20),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, RotatePrint, 21),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, PrintBarCode, 22),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, PrintBitmap, 23),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, TransactionPrint, 24),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, ValidateData, 25),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, SetBitmap, 26),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, SetLogo, 27),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, GetOpenResult, 28),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, MarkFeed, 29),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, ChangePrintSide, 30),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, ReleaseDevice, 31),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, ClaimDevice, 32),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, CloseService, 33),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, ResetStatistics, 34),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, RetrieveStatistics, 35),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, UpdateStatistics, 36),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, CompareFirmwareVersion, 37),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, UpdateFirmware, 38),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, ClearPrintArea, 39),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, PageModePrint, 40),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, PrintMemoryBitmap, 41),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, DrawRuledLine, 42),
    POS_DISP_FUNCTION(CUnicodeBridgeCtl, CheckTALVOUnicodeFunction, 43),
};
// The 42 names of kNameTable and CheckTALVOUnicodeFunction, which is looked up apart from them.
static_assert(std::size(kDispatchTable) == 43);

// A row put in the middle without renumbering the rest stops the build: row 0 must have id 1, and
// row 42 must have id 43.
constexpr bool idsByPosition()
{
    for (size_t i = 0; i < std::size(kDispatchTable); ++i)
        if (kDispatchTable[i].id != static_cast<DISPID>(i + 1)) return false;
    return true;
}
static_assert(idsByPosition());

// The older names the printer service objects also answer to, for the three rows that have one.
const char16_t* olderName(int row)
{
    // The id found under the older name is stored in the newer name's row, so callers of forward
    // need not know which of the two the object has.
    switch (row) {
    case kClaimDevice: return u"Claim";
    case kCloseService: return u"Close";
    case kReleaseDevice: return u"Release";
    default: return nullptr;
    }
}

// An address inside this module, which names its folder.
void moduleAnchor() {}

CallArg text(BSTR s) { return CallArg::bstr(s); }

}   // namespace

std::span<const plat::com::DispatchEntry> CUnicodeBridgeCtl::dispatchMap() { return kDispatchTable; }

CUnicodeBridgeCtl::CUnicodeBridgeCtl() : DispatchObject(dispatchMap(), this, kBridgeInterfaceId) {}

// Does not close the connected object's service; OnFinalRelease does that before it deletes. Both
// calls clear what they free, so running them again after a close does nothing.
CUnicodeBridgeCtl::~CUnicodeBridgeCtl()
{
    releaseLibraries();
    releaseConnected();
}

void CUnicodeBridgeCtl::OnFinalRelease()
{
    // m_opened is set only by an open that went all the way through, and failed opens have already
    // closed what they opened. The close must come before the reference is dropped, while there is
    // still an object to call.
    if (m_opened) CloseService();
    releaseConnected();
    delete this;
}

// ---- forwarding ----

bool CUnicodeBridgeCtl::invokeRaw(int name, std::initializer_list<CallArg> args, VARIANT* result)
{
    // The row must be resolved: an unresolved one holds 0, which automation takes as DISPID_VALUE,
    // the default member. Callers therefore check m_resolved first.
    return SUCCEEDED(plat::com::invoke(m_so, m_ids[static_cast<size_t>(name)], args, result));
}

// Answers a method the connected object does not have. The code is also written into that object's
// ResultCode property, so that a control reading the property afterwards sees the same result as
// the return value. It uses invokeRaw and not forward, which would come back here if
// SetPropertyNumber itself were unresolved.
LONG CUnicodeBridgeCtl::plantIllegal()
{
    if (m_so && m_resolved[kSetPropertyNumber]) {
        plat::com::Variant ignored;
        invokeRaw(kSetPropertyNumber, {PIDX_ResultCode, OPOS_E_ILLEGAL}, &ignored);
    }
    return OPOS_E_ILLEGAL;
}

// Passes one call on and turns its outcome into a result code: OPOS_E_CLOSED without a connected
// object, OPOS_E_ILLEGAL for an unresolved name, OPOS_E_FAILURE when the automation call itself
// fails. Otherwise the object's own number is returned.
LONG CUnicodeBridgeCtl::forward(int name, std::initializer_list<CallArg> args)
{
    if (!m_so) return OPOS_E_CLOSED;
    if (!m_resolved[static_cast<size_t>(name)]) return plantIllegal();
    plat::com::Variant r;
    if (!invokeRaw(name, args, &r)) return OPOS_E_FAILURE;
    // A method that returns nothing, such as a property setter, leaves no VT_I4 here and counts as
    // 0, OPOS_SUCCESS.
    return r.vt == VT_I4 ? r.lVal : 0;
}

// Sends the caller's setting to the connected object again. Methods that forward a caller's data
// unconverted call this first, so that the data is read under the setting the caller chose.
void CUnicodeBridgeCtl::restoreBinaryConversion() { SetPropertyNumber(PIDX_BinaryConversion, m_keptBinaryConversion); }

// ---- open and close ----

LONG CUnicodeBridgeCtl::failOpen(LONG openResult, LONG result, const std::string& why)
{
    plat::traceFailure("UnicodeBridge %s", why.c_str());
    // From here GetOpenResult answers this value without asking the connected object, until the
    // next open sets it back to -1.
    m_ownOpenResult = openResult;
    return result;
}

// Drops the reference together with everything learned from the object, since dispatch ids hold
// only for the object that gave them. A null m_so is what makes forward answer OPOS_E_CLOSED. It
// does not close the service; that has to be done before.
void CUnicodeBridgeCtl::releaseConnected()
{
    if (m_so) m_so->Release();
    m_so = nullptr;
    m_resolved.fill(false);
    m_ids.fill(0);
    m_unicodeCheckId = 0;
}

// Each library is shut down through its own function, under its mutex, before it is unloaded. The
// function pointers are cleared afterwards because they point into the unloaded code.
void CUnicodeBridgeCtl::releaseLibraries()
{
    if (m_textConv) {
        // Only a handle above 0 is an open one.
        if (m_convHandle > 0 && m_closeHandle) {
            WaitForSingleObject(m_convMutex, INFINITE);
            m_closeHandle(m_convHandle);
            ReleaseMutex(m_convMutex);
        }
        FreeLibrary(m_textConv);
    }
    if (m_convMutex) CloseHandle(m_convMutex);
    m_textConv = nullptr;
    m_convMutex = nullptr;
    m_convHandle = 0;
    m_tableName.clear();
    m_openHandle = nullptr;
    m_closeHandle = nullptr;
    m_setEncodeType = nullptr;
    m_setData = nullptr;
    m_getOutputData = nullptr;
    // This is the only place that marks the service closed again, so CloseService and the failing
    // paths of OpenService rely on this call for it.
    m_opened = 0;
    // The library is terminated only if loadCharPrep reported success; one that merely loaded is
    // just unloaded below.
    if (m_prepReady && m_terminatePrep) {
        WaitForSingleObject(m_prepMutex, INFINITE);
        m_terminatePrep();
        ReleaseMutex(m_prepMutex);
    }
    // A library that loaded but did not bind is unloaded too.
    if (m_charPrep) FreeLibrary(m_charPrep);
    if (m_prepMutex) CloseHandle(m_prepMutex);
    m_charPrep = nullptr;
    m_prepMutex = nullptr;
    m_prepReady = 0;
    m_initPrep = nullptr;
    m_processPrepA = nullptr;
    m_processPrepW = nullptr;
    m_terminatePrep = nullptr;
}

// Fills the id rows in table order and returns the first name the object must have but lacks, or
// an empty text when it can be used.
std::u16string CUnicodeBridgeCtl::resolveNames()
{
    int resolved = 0;
    for (; resolved < kNameCount; ++resolved) {
        const int row = resolved;
        DISPID id = 0;
        bool found = SUCCEEDED(plat::com::getDispatchId(m_so, kNameTable[row], &id));
        if (!found && olderName(row)) found = SUCCEEDED(plat::com::getDispatchId(m_so, olderName(row), &id));
        // Rows after the first miss stay unresolved even if the object has them: a miss at row 37,
        // UpdateFirmware, leaves 38 to 41 unresolved as well.
        if (!found) break;
        m_ids[static_cast<size_t>(row)] = id;
        m_resolved[static_cast<size_t>(row)] = true;
    }
    // A miss at or beyond kRequiredNames is accepted; forward then answers OPOS_E_ILLEGAL for
    // those methods.
    if (resolved < kRequiredNames) return kNameTable[resolved];
    constexpr char16_t kUnicodeCheck[] = u"CheckTALVOUnicodeFunction";
    // This method is required too, but has its own id field because it is not part of the name
    // table.
    return SUCCEEDED(plat::com::getDispatchId(m_so, kUnicodeCheck, &m_unicodeCheckId)) ? u"" : kUnicodeCheck;
}

// Goes from the registry key to the ProgID, the object, its names, its open and the libraries. A
// failure before the connected object was asked to open needs at most releaseConnected; one after
// it goes through CloseService, so that the object is closed as well.
LONG CUnicodeBridgeCtl::OpenService(BSTR deviceClass, BSTR deviceName, IDispatch* control)
{
    (void)deviceClass;   // the connected object is always opened as a POSPrinter
    // Opened already: the connected object answers as it does to a second open.
    if (m_opened) return forward(kOpenService, {u"POSPrinter", text(deviceName), control});
    // -1 means this side has no reason of its own, so that GetOpenResult asks the connected
    // object. The refused open further down depends on it.
    m_ownOpenResult = -1;
    releaseConnected();
    if (!deviceName) return failOpen(OPOS_OR_FAILEDOPEN, OPOS_E_NOSERVICE, "without a device name: nothing names the logical device");
    const std::u16string device(plat::com::bstrView(deviceName));
    // Each reason begins with the device name: "UnicodeBridge Till1: ...".
    const auto about = [&](const std::string& why) { return plat::toUtf8(device) + ": " + why; };
    // A NUL inside the name would end the path early for the registry call and open the key of a
    // shorter name.
    if (device.size() > kMaxDeviceName || device.find(u'\0') != std::u16string::npos)
        return failOpen(OPOS_OR_REGBADNAME, OPOS_E_NOEXIST,
                        plat::format("a device name longer than %zu characters, or with a NUL in it, names no key",
                                     kMaxDeviceName));

    HKEY key = nullptr;
    const std::u16string path = kDeviceKeyPrefix + device;
    // The words of the printer services' reasons for their keys (posshared/SettingReason.h).
    const std::string keyName = "the registry key HKEY_LOCAL_MACHINE\\" + plat::toUtf8(path);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return failOpen(OPOS_OR_REGBADNAME, OPOS_E_NOEXIST,
                        about(keyName + " cannot be opened: the logical device is not set up"));
    char16_t progId[256] = {};
    // The last character is kept out of the size, 510 of the 512 bytes, so the zeroed buffer ends
    // in a terminator even if the stored text has none. A longer value fails the query and is
    // refused like a missing one.
    DWORD type = 0, size = sizeof progId - sizeof(char16_t);
    if (RegQueryValueExW(key, u"ConnectedSOName", nullptr, &type, reinterpret_cast<BYTE*>(progId), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        RegCloseKey(key);
        return failOpen(OPOS_OR_REGPROGID, OPOS_E_NOSERVICE,
                        about(keyName + " has no text value \"ConnectedSOName\" (the ProgID of the printer "
                                        "service object to connect to)"));
    }
    size = 0;
    if (RegQueryValueExW(key, u"SupportUTF8", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> data(size);
        DWORD got = size;
        // The first four bytes are read as a little-endian number, and only 1 switches UTF-8 on:
        // 01 00 00 00 does, 02 00 00 00 or a shorter value does not. The length is checked again
        // after the second query because the value may have changed in between.
        if (size >= 4 &&
            RegQueryValueExW(key, u"SupportUTF8", nullptr, &type, data.data(), &got) == ERROR_SUCCESS &&
            got >= 4)
            m_utf8 = (data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24) == 1 ? 1 : 0;
        else
            m_utf8 = 0;
    }
    RegCloseKey(key);
    // Such a name, in this exact case, overrides the key's SupportUTF8, and the device then needs
    // no conversion table below.
    if (device.find(u"MltFont") != std::u16string::npos) m_utf8 = 1;

    CLSID clsid{};
    const std::string connected = "ConnectedSOName \"" + plat::toUtf8(progId) + "\"";
    if (FAILED(CLSIDFromProgID(progId, &clsid)))
        return failOpen(OPOS_OR_REGPROGID, OPOS_E_NOSERVICE,
                        about(connected + " names no registered service object (no class has that ProgID)"));
    // Asking for IUnknown first, and for IDispatch after it, lets the trace tell an object that
    // could not be created from one without automation.
    IUnknown* unknown = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
        !unknown)
        return failOpen(OPOS_OR_CREATE, OPOS_E_NOSERVICE,
                        about("the service object of " + connected + " could not be created"));
    void* dispatch = nullptr;
    const HRESULT hr = unknown->QueryInterface(IID_IDispatch, &dispatch);
    // The queried interface holds a reference of its own, so this one is given back whether or not
    // the query succeeded.
    unknown->Release();
    if (FAILED(hr) || !dispatch)
        return failOpen(OPOS_OR_CREATE, OPOS_E_NOSERVICE,
                        about("the service object of " + connected + " has no automation interface"));
    // m_so takes over the reference, so each later failure has to give it back.
    m_so = static_cast<IDispatch*>(dispatch);

    if (const std::u16string missing = resolveNames(); !missing.empty()) {
        releaseConnected();
        return failOpen(OPOS_OR_BADIF, OPOS_E_NOSERVICE,
                        about("the service object of " + connected + " has no method " + plat::toUtf8(missing) +
                              " (it is no printer service the adapter can stand in front of)"));
    }
    const LONG opened = forward(kOpenService, {u"POSPrinter", text(deviceName), control});
    if (opened != OPOS_SUCCESS) {
        // Must be read before CloseService: afterwards no object is left to ask, and the answer
        // would be OPOS_E_CLOSED. It is stored only then, so that the caller still gets the
        // connected object's reason.
        const LONG openResult = GetOpenResult();
        CloseService();
        m_ownOpenResult = openResult;
        return opened;
    }

    // The helper libraries are loaded from the folder this module lies in, found through an
    // address inside it.
    const std::string folder = plat::moduleFolder(reinterpret_cast<const void*>(&moduleAnchor));
    // Only the answer 1 asks for text conversion; any other, a failed call included, opens the
    // device without TextConvLib.so.
    m_unicodeAnswer = CheckTALVOUnicodeFunction();
    // Text that goes through a conversion table needs the table's model: without one every print
    // would fail, so the device is refused here, saying what its key lacks.
    if (m_unicodeAnswer == 1 && !m_utf8 && tableBaseName(device).empty()) {
        CloseService();
        return failOpen(OPOS_OR_CONFIG, OPOS_E_NOSERVICE,
                        about("the device key has no ModelName (nor OptionTlvUCCvtName) and the name begins with "
                              "no model, so no conversion table can be chosen"));
    }
    if (m_unicodeAnswer == 1) {
        m_textConv = plat::loadModuleFromFolder(folder, "TextConvLib.so");
        if (!m_textConv) {
            // The connected object is closed again before the failure is answered.
            CloseService();
            return failOpen(OPOS_OR_CREATE, OPOS_E_NOSERVICE, about("TextConvLib.so did not load from the folder " + folder));
        }
        if (!m_convMutex) m_convMutex = CreateMutexW(nullptr, FALSE, nullptr);
    }
    // This library is optional: if it is missing or does not bind, the open still succeeds with
    // m_prepReady at 0.
    m_charPrep = plat::loadModuleFromFolder(folder, "CharPrepLib.so");
    if (m_charPrep) {
        if (!m_prepMutex) m_prepMutex = CreateMutexW(nullptr, FALSE, nullptr);
        m_prepReady = loadCharPrep() ? 1 : 0;
    } else {
        m_prepReady = 0;
    }
    m_keptBinaryConversion = GetPropertyNumber(PIDX_BinaryConversion);
    // Set after the last step that can fail, so a failed open leaves it 0 and the next attempt
    // starts afresh.
    m_opened = 1;
    m_ownOpenResult = -1;
    m_deviceName = device;
    return opened;
}

// The connected object's answer is taken first and returned, but everything is let go even if it
// refused the close. A second close finds no object and answers OPOS_E_CLOSED.
LONG CUnicodeBridgeCtl::CloseService()
{
    if (!m_so) return OPOS_E_CLOSED;
    const LONG r = forward(kCloseService, {});
    releaseLibraries();
    releaseConnected();
    return r;
}

LONG CUnicodeBridgeCtl::Close() { return CloseService(); }

LONG CUnicodeBridgeCtl::GetOpenResult()
{
    // After a failed open the kept reason wins, as there may be no connected object to forward to.
    if (m_ownOpenResult != -1) return m_ownOpenResult;
    return forward(kGetOpenResult, {});
}

LONG CUnicodeBridgeCtl::CheckTALVOUnicodeFunction()
{
    if (!m_so) return OPOS_E_CLOSED;
    plat::com::Variant r;
    // Called with its own id and not through forward, since it has no row in the name table.
    if (FAILED(plat::com::invoke(m_so, m_unicodeCheckId, {}, &r))) return OPOS_E_FAILURE;
    return r.vt == VT_I4 ? r.lVal : 0;
}

// ---- properties ----

LONG CUnicodeBridgeCtl::GetPropertyNumber(LONG index)
{
    const LONG r = forward(kGetPropertyNumber, {index});
    // The call is forwarded for BinaryConversion too, but the caller is given the kept setting in
    // place of the object's number.
    return index == PIDX_BinaryConversion ? m_keptBinaryConversion : r;
}

// Returns a string the caller owns. A closed service, an unresolved name, a failed call and a
// result that is no string all give an empty one.
BSTR CUnicodeBridgeCtl::GetPropertyString(LONG index)
{
    if (!m_so || !m_resolved[kGetPropertyString]) return plat::com::allocBstr(u"");
    plat::com::Variant r;
    if (!invokeRaw(kGetPropertyString, {index}, &r) || r.vt != VT_BSTR) return plat::com::allocBstr(u"");
    BSTR s = r.bstrVal;
    // The string now belongs to the caller, so the variant is emptied and no longer holds it.
    r.vt = VT_EMPTY;
    r.bstrVal = nullptr;
    return s ? s : plat::com::allocBstr(u"");
}

void CUnicodeBridgeCtl::SetPropertyNumber(LONG index, LONG value)
{
    forward(kSetPropertyNumber, {index, value});
    // The setter returns nothing, so ResultCode tells whether the value was taken. A refused value
    // leaves the kept setting as it was.
    if (index == PIDX_BinaryConversion && GetPropertyNumber(PIDX_ResultCode) == OPOS_SUCCESS)
        m_keptBinaryConversion = value;
}

void CUnicodeBridgeCtl::SetPropertyString(LONG index, BSTR value)
{
    forward(kSetPropertyString, {index, text(value)});
}

// ---- the methods forwarded as they are ----

LONG CUnicodeBridgeCtl::Claim(LONG timeout) { return forward(kClaimDevice, {timeout}); }
// Shares its row with ReleaseDevice, as Claim does with ClaimDevice, so both names reach the same
// method of the connected object.
LONG CUnicodeBridgeCtl::OposRelease() { return forward(kReleaseDevice, {}); }
LONG CUnicodeBridgeCtl::CheckHealth(LONG level) { return forward(kCheckHealth, {level}); }
LONG CUnicodeBridgeCtl::DirectIO(LONG command, LONG* data, BSTR* s)
{
    restoreBinaryConversion();
    // data and s are passed on as pointers, so the connected object can write its answers into the
    // caller's variables.
    return forward(kDirectIO, {command, data, s});
}
LONG CUnicodeBridgeCtl::COFreezeEvents(LONG freeze) { return forward(kCOFreezeEvents, {freeze}); }
LONG CUnicodeBridgeCtl::ClearOutput() { return forward(kClearOutput, {}); }
LONG CUnicodeBridgeCtl::PrintNormal(LONG station, BSTR data)
{
    // Text to be printed takes the converting path and not forward; PrintTwoNormal, PrintImmediate
    // and SetLogo do the same.
    return convertAndCall(Method::PrintNormal, station, {data});
}
LONG CUnicodeBridgeCtl::PrintTwoNormal(LONG stations, BSTR data1, BSTR data2)
{
    return convertAndCall(Method::PrintTwoNormal, stations, {data1, data2});
}
LONG CUnicodeBridgeCtl::PrintImmediate(LONG station, BSTR data)
{
    return convertAndCall(Method::PrintImmediate, station, {data});
}
LONG CUnicodeBridgeCtl::SetLogo(LONG location, BSTR data) { return convertAndCall(Method::SetLogo, location, {data}); }
LONG CUnicodeBridgeCtl::BeginInsertion(LONG timeout) { return forward(kBeginInsertion, {timeout}); }
LONG CUnicodeBridgeCtl::EndInsertion() { return forward(kEndInsertion, {}); }
LONG CUnicodeBridgeCtl::BeginRemoval(LONG timeout) { return forward(kBeginRemoval, {timeout}); }
LONG CUnicodeBridgeCtl::EndRemoval() { return forward(kEndRemoval, {}); }
LONG CUnicodeBridgeCtl::CutPaper(LONG percentage) { return forward(kCutPaper, {percentage}); }
LONG CUnicodeBridgeCtl::RotatePrint(LONG station, LONG rotation) { return forward(kRotatePrint, {station, rotation}); }
LONG CUnicodeBridgeCtl::PrintBarCode(LONG station, BSTR data, LONG symbology, LONG height, LONG width,
                                     LONG alignment, LONG textPosition)
{
    // The bar code's data goes out unconverted, so the caller's BinaryConversion must be in force
    // when the object reads it.
    restoreBinaryConversion();
    return forward(kPrintBarCode, {station, text(data), symbology, height, width, alignment, textPosition});
}
LONG CUnicodeBridgeCtl::PrintBitmap(LONG station, BSTR fileName, LONG width, LONG alignment)
{
    // A file name is not print data, so BinaryConversion is not restored here, nor in SetBitmap.
    return forward(kPrintBitmap, {station, text(fileName), width, alignment});
}
LONG CUnicodeBridgeCtl::TransactionPrint(LONG station, LONG control)
{
    return forward(kTransactionPrint, {station, control});
}
LONG CUnicodeBridgeCtl::ValidateData(LONG station, BSTR data)
{
    // The data is checked as the caller wrote it, without the conversion PrintNormal would give
    // it.
    restoreBinaryConversion();
    return forward(kValidateData, {station, text(data)});
}
LONG CUnicodeBridgeCtl::SetBitmap(LONG bitmapNumber, LONG station, BSTR fileName, LONG width, LONG alignment)
{
    return forward(kSetBitmap, {bitmapNumber, station, text(fileName), width, alignment});
}
LONG CUnicodeBridgeCtl::MarkFeed(LONG type) { return forward(kMarkFeed, {type}); }
LONG CUnicodeBridgeCtl::ChangePrintSide(LONG side) { return forward(kChangePrintSide, {side}); }
LONG CUnicodeBridgeCtl::ReleaseDevice() { return forward(kReleaseDevice, {}); }
LONG CUnicodeBridgeCtl::ClaimDevice(LONG timeout) { return forward(kClaimDevice, {timeout}); }
LONG CUnicodeBridgeCtl::ResetStatistics(BSTR names) { return forward(kResetStatistics, {text(names)}); }
// The connected object gets the caller's own pointer and puts the statistics text there;
// CompareFirmwareVersion hands over its result pointer the same way.
LONG CUnicodeBridgeCtl::RetrieveStatistics(BSTR* statistics) { return forward(kRetrieveStatistics, {statistics}); }
LONG CUnicodeBridgeCtl::UpdateStatistics(BSTR items) { return forward(kUpdateStatistics, {text(items)}); }
LONG CUnicodeBridgeCtl::CompareFirmwareVersion(BSTR fileName, LONG* result)
{
    return forward(kCompareFirmwareVersion, {text(fileName), result});
}
LONG CUnicodeBridgeCtl::UpdateFirmware(BSTR fileName) { return forward(kUpdateFirmware, {text(fileName)}); }
LONG CUnicodeBridgeCtl::ClearPrintArea() { return forward(kClearPrintArea, {}); }
LONG CUnicodeBridgeCtl::PageModePrint(LONG control) { return forward(kPageModePrint, {control}); }
LONG CUnicodeBridgeCtl::PrintMemoryBitmap(LONG station, BSTR data, LONG type, LONG width, LONG alignment)
{
    // The bitmap travels as characters in the string, so how it is read depends on
    // BinaryConversion.
    restoreBinaryConversion();
    return forward(kPrintMemoryBitmap, {station, text(data), type, width, alignment});
}
LONG CUnicodeBridgeCtl::DrawRuledLine(LONG station, BSTR positionList, LONG direction, LONG width, LONG style,
                                      LONG color)
{
    // The last row of the name table: one missing name before it is enough to leave it unresolved,
    // and the call then answers OPOS_E_ILLEGAL.
    return forward(kDrawRuledLine, {station, text(positionList), direction, width, style, color});
}

}   // namespace unicodebridge
