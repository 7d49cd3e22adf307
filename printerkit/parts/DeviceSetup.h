// The device set-up steps that both set-up roads run: the claim-time set-up of the printer control
// and the enable-time preparation that the device core's preparation thread runs through
// CPtrDevicePreparationParts. Each step is here once; where the roads differ, the step takes the
// difference as an argument.
//
// A DeviceSetup is a short-lived view of the parts it is given (none is owned); it is made for one
// run of steps on the thread that runs them. The port part's locks serialise the steps against
// printing.
#pragma once

#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <string>

namespace printerkit {

// The images the printer keeps, as the set-up steps see the control's image bookkeeping.
class StoredImages {
public:
    virtual ~StoredImages() = default;
    // The NV images of the bookkeeping: their number, the key number (0 to 8835) and the definition
    // bytes of one; Remove drops an image by key number.
    virtual LONG NvImageCount() = 0;
    virtual LONG NvImageKey(LONG index) = 0;
    virtual LONG NvImageBytes(LONG index, CStringEx& bytes) = 0;
    virtual void RemoveNvImage(LONG key) = 0;
    // A registered bitmap of a station (number 1 to 20): its kind flags (0 when none is
    // registered) and its download definition bytes (0, else 106).
    virtual LONG BitmapKind(LONG stationIndex, LONG number) = 0;
    virtual LONG BitmapDownloadBytes(LONG stationIndex, LONG number, CStringEx& bytes) = 0;
};

// The set-up road a step runs on.
enum class SetupRoad {
    Claim,    // the claim-time set-up of the control
    Enable,   // the enable-time preparation of the device core's thread
};

// Whether a request and its reply hold the port for themselves (other service objects sharing it
// wait).
enum class Exclusive { No, Yes };

// How the printer's firmware version compares with the supported one.
enum class FirmwareAge { Supported, Newer, Older };

// Option numbers of CPtrOptions the steps read.
namespace setupoption {
constexpr LONG Panel = 0;
constexpr LONG SendSync = 2;
constexpr LONG FirmVersion = 4;
constexpr LONG PaperIndex = 5;
constexpr LONG PaperType = 6;
constexpr LONG RemoveLen = 8;
constexpr LONG ReverseRemove = 9;
constexpr LONG BmpNvram = 13;
constexpr LONG PaperInvariable = 24;
constexpr LONG Thai1PassDevice = 1052;
}   // namespace setupoption

// The key of an NV image on the wire: two bytes from 32 to 126.
CStringEx NvKeyCode(LONG key);

// The command ids and the statistic of the image steps, where the two services' builders number
// them apart.
struct SetupImageIds {
    LONG selectPrinter;
    LONG nvKeyListRequest;
    LONG deleteNvGraphics;
    LONG nvImagesWritten;   // the statistic each written or deleted NV image counts into
};
constexpr SetupImageIds kServiceASetupImageIds = {49, 85, 66, statid::NVRAMWriteCount};
constexpr SetupImageIds kServiceBSetupImageIds = {50, 73, 65, 0x20005};
// The requests for the free room of the NV and download graphics memories, sent after the image
// ids' printer selection.
struct FreeRequestIds {
    LONG nvFree;
    LONG downloadFree;
};
constexpr FreeRequestIds kServiceAFreeRequestIds = {83, 84};
constexpr FreeRequestIds kServiceBFreeRequestIds = {71, 72};

struct DeviceSetupParts {
    CPtrBaseProperty* property = nullptr;
    CPtrOptions* options = nullptr;
    CPtrCommonRcmd* rcmd = nullptr;
    CPtrIO* io = nullptr;
    CPtrBaseState* state = nullptr;
    CPtrStatistics* statistics = nullptr;
    CPtrBaseInfo* info = nullptr;     // null: the identity cannot be read
    StoredImages* images = nullptr;   // null: no image is kept
    std::u16string groupId;           // the device key's GroupID, empty when it has none
    std::u16string deviceKey;         // the device key below "\ServiceOPOS"
    LONG pumpLow = 0, pumpHigh = 0, dropInput = 0;
    DWORD ownerThread = 0;
    SetupImageIds imageIds = kServiceASetupImageIds;
    FreeRequestIds freeRequestIds = kServiceAFreeRequestIds;
};

// The six parts every control and preparation object hands its set-up; the caller adds its identity,
// images, device key, group and wait parameters.
inline DeviceSetupParts CommonSetupParts(CPtrBaseProperty* property, CPtrOptions* options,
                                         CPtrCommonRcmd* rcmd, CPtrIO* io, CPtrBaseState* state,
                                         CPtrStatistics* statistics)
{
    DeviceSetupParts p;
    p.property = property;
    p.options = options;
    p.rcmd = rcmd;
    p.io = io;
    p.state = state;
    p.statistics = statistics;
    return p;
}

class DeviceSetup {
public:
    // Time a request waits for its reply.
    static constexpr DWORD kReplyWaitMs = 5000;

    explicit DeviceSetup(DeviceSetupParts parts) : m_p(std::move(parts)) {}

    // The set-up sequence: justification and margin, the clear-on-error settings, the panel
    // buttons, the slip's removal settings, the device key's InitDeviceCustom bytes and the slip
    // setting; then the statistics are started (a failure clears their capabilities).
    LONG SendSetupSequence(LONG* ext);
    // How a family's sequence differs: its justification argument, bytes after the margin and
    // after the clear-on-error settings, and whether the slip setting ends it.
    struct SetupSequenceForm {
        LONG justification = 0;
        CStringEx afterMargin;
        CStringEx afterClearing;
        bool slipSetting = true;
    };
    LONG SendSetupSequence(const SetupSequenceForm& form, LONG* ext);
    // The device key's InitDeviceCustom bytes (empty when there are none). A value longer than
    // kInitDeviceCustomLimit is refused: traced, and nothing of it is given.
    static constexpr size_t kInitDeviceCustomLimit = 4096;
    CStringEx InitDeviceCustom() const;
    // Waits for the printer to go away and come back after a setting that restarts it: first up
    // to half the time (at most 5000 ms) for it to go (state items 4, 7, 8), then until timeoutMs
    // for the ready item. 106 with 10019 when it does not come back. On the claim road a "Ptrs_S"
    // printer also counts as back with item 5.
    LONG WaitForPrinterReady(DWORD timeoutMs, SetupRoad road, LONG* ready, LONG* ext);
    // How a family's restart wait differs from the one above: the ready item must show again
    // confirmMs after it was first seen (0: once is enough); a wait for item 5 also ends on item 6;
    // whether a "Ptrs_S" printer on the claim road counts as back with item 5.
    struct RestartWaitForm {
        DWORD confirmMs = 0;
        bool item6EndsWaitFor5 = false;
        bool item5ForGroupS = true;
    };
    LONG WaitForPrinterReady(DWORD timeoutMs, SetupRoad road, const RestartWaitForm& form, LONG* ready, LONG* ext);
    // The receipt paper width stored in the printer (-1 when the printer has no such setting).
    LONG ReadPaperWidth(LONG* width, LONG* ext);
    // Writes the configured paper width when it differs and waits for the restart.
    LONG WritePaperWidth(LONG width, LONG* changed, LONG* ext);
    // Writes the configured paper type when it differs and waits for the restart; nothing when
    // the printer fixes its paper type.
    LONG WritePaperType(LONG currentType, LONG fixedType, SetupRoad road, LONG* changed, LONG* ext);
    // Checks maker mark and model id, and chooses the multi-byte code page; age tells the caller
    // how the firmware compares (claim road: shown to the user).
    LONG VerifyDevice(FirmwareAge* age, LONG* ext);

    // Stored images.
    LONG QueryNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext);
    LONG SyncNvImageList(LONG* ext);
    LONG DeleteNvImages(LONG stationIndex, LONG key, LONG* ext);
    LONG RewriteNvImages(LONG* ext);
    LONG ResendDownloadImages(LONG stationIndex, LONG* ext);
    // Whether the receipt or the slip has a registered image that ResendDownloadImages sends again.
    bool HasDownloadImages() const;
    LONG QueryNvFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext);
    LONG QueryDownloadFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext);

    // Value queries.
    LONG QueryPrinterInfo(LONG* value, LONG* ext);
    // answer -1 when not asked, else 0 or 1; fixedType 1 when the printer fixes its paper type.
    LONG CheckCustomValue116(LONG* answer, LONG* fixedType, Exclusive exclusive, LONG* ext);
    // Asks custom value 7 when the Thai one-pass option is set, hands it to the device core and
    // sets properties 0x103FA and 0x103F9.
    LONG ReadCustomValue7(Exclusive exclusive, LONG* ext);

    // Sleeps on the platform clock, pumping the application's messages.
    void Pause(DWORD ms) const;
    bool IsGroup(const char16_t* group) const;

    // One request and its reply: the expectation, the send, a wait of kReplyWaitMs (106 with
    // 10007 after it) and the reply buffer read; exclusive requests hold the port throughout.
    enum class Buffer { Counted, Header };
    LONG Query(const CStringEx& request, const PTR_DATA_INFO& info, LONG kind, Exclusive exclusive,
               Buffer buffer, CStringEx& reply, LONG* ext);
    // A send without a reply.
    LONG Send(const CStringEx& bytes, const PTR_DATA_INFO& info, LONG* ext);
    // A setting that restarts the printer: the printer going away (107) while the send is awaited
    // counts as sent.
    LONG SendRestarting(const CStringEx& bytes, const PTR_DATA_INFO& info, LONG* ext);
    CStringEx Command(LONG id, LONG station = 0, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1) const;
    LONG Property(LONG id, LONG station = -1) const;
    void SetProperty(LONG id, LONG value, LONG station = -1) const;
    // An option's value, -1 when it is not set.
    LONG Option(LONG id) const;

private:
    bool IsDownloadImage(LONG stationIndex, LONG number) const;
    LONG FreeSpace(LONG command, LONG stationIndex, LONG recordStation, LONG* freeBytes, LONG* ext);

    DeviceSetupParts m_p;
};

// The notices a claim shows for a firmware other than the supported one, unless the FirmVersion
// option is 1: for a newer one an information (0), for an older one a warning (106; 0 when the
// option keeps it quiet).
LONG ShowFirmwareNewerNotice(CPtrBaseOptions* options);
LONG ShowFirmwareOlderNotice(CPtrBaseOptions* options);

}   // namespace printerkit
