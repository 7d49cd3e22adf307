// The device preparation of the second printer service: the printer's steps that device core B's
// preparation thread runs after an enabling (Initialize) and after the printer came back
// (Recover). Initialize asks a printer that has sent no status yet for its automatic status, waits
// for it, restores the images, reads the printer settings (paper width, Thai language), checks the
// printer's identity and code page and sends the initial settings. Results follow the core: 1 when
// the printer is ready for use, 0 when not (the extended code says why).
//
// The requests are the kit's set-up exchanges (printerkit/parts/DeviceSetup) with this service's
// command ids.
#pragma once

#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/parts/DeviceSetup.h"

#include <mutex>
#include <optional>
#include <string>

namespace posprinter2 {

// The printer information the control keeps between its claim steps, and that the
// device-information file "<serial>.properties" caches.
struct DEVICE_INFO {
    LONG valid = 0;
    LONG paperWidthIndex = 0, thaiLangType = 0, hasThaiLang = 0;
    LONG deviceId = 0, typeId = 0, firmId = 0;
    std::string firmVersion, manufactureName, deviceName, serialNumber, multiLingualFont;
};

// The steps both set-up roads run: the claim's in the printer control, the enabling's in the
// preparation parts below. Each is here once; where the roads differ the step takes the
// difference as an argument.
namespace steps {

// Whether the identity check asks the printer or takes what the information part already holds.
enum class IdentityRead { Ask, Cached };

// The receipt's paper width from memory switch 8 (index -1 when 0x4002A says the printer keeps no
// such setting). A reply shorter than ten bytes: 106 on the enable road, index 0 on the claim road.
enum class ShortSwitchReply { Refused, Index0 };
LONG ReadPaperWidth(printerkit::DeviceSetup& setup, ShortSwitchReply shortReply, LONG* index, LONG* ext);
// The read values into the store: the paper width while "OptionPaperInvariable" has bit 0, the
// Thai language (type 0 for a Vietnamese font) and its copy for the multilingual state.
void StorePaperWidth(const printerkit::DeviceSetup& setup, LONG index);
void StoreThaiLanguage(const printerkit::DeviceSetup& setup, printerkit::CPtrBaseProperty* property, LONG hasThai,
                       LONG type);
void CopyThaiLanguage(const printerkit::DeviceSetup& setup);
// Customized value 7 of a one-pass Thai printer (nothing asked for another): the language from the
// reply to the setting before GS I 68; the value goes to the device core's store as
// "QV.CustomValue.7". A reply shorter than five bytes is no reply (106/10007).
LONG ReadCustomValue7(printerkit::DeviceSetup& setup, printerkit::CPtrIO& io, bool onePass, LONG* hasThai,
                      LONG* type, LONG* ext);
// The maker mark (with 0x10000 = 2), the model id and the multi-byte code page of the
// multilingual font. Nothing with 0x10000 = 0.
LONG CheckIdentity(printerkit::DeviceSetup& setup, printerkit::CPtrBaseInfo* info,
                   printerkit::CPtrBaseProperty* property, IdentityRead read, LONG* ext);
// ESC = 1, justification and margin (the builder gives them as the receipt's 0x4002D asks), the
// two clear-on-error settings and the response mode by 0x10004 and "OptionSendSync" (a family's
// own response mode instead when it gives one), a family's bytes (beforeCustom), then the device
// key's "InitDeviceCustom" bytes.
printerkit::CStringEx InitialSettings(const printerkit::DeviceSetup& setup,
                                      const printerkit::CStringEx& beforeCustom = {},
                                      std::optional<LONG> responseMode = std::nullopt);
// The statistics document names the device by the printer's texts: maker, device name, serial
// number, firmware version (empty where the printer gives none); the statistics' start result.
LONG StartStatistics(printerkit::CPtrStatistics* statistics, printerkit::CPtrBaseInfo* info);
// Where the device-information file for the serial is kept; empty when it is not to be kept:
// only for a serial that is a plain name of at most kSerialMax characters, in the kit's
// TemporaryDir when that is absolute, existing and not world-writable.
constexpr size_t kSerialMax = 64;
std::string DeviceInfoPath(const std::string& serial);
// The cached information of a serial: true when the file gave every number (none -1), with the
// record filled and valid.
bool LoadDeviceInfoFile(const std::string& serial, DEVICE_INFO& record);
// The printer's identity from the information part and the three read values, written whole at
// once (0600) or not at all.
void SaveDeviceInfoFile(printerkit::CPtrBaseInfo* info, LONG paperWidthIndex, LONG thaiType, LONG hasThai);

}   // namespace steps

class CPtrServicePreparationParts : public printerkit::CPtrDevicePreparationParts {
public:
    using printerkit::CPtrDevicePreparationParts::VerifyDevice;

    LONG Initialize(LONG* ext) override;
    LONG Recover(LONG* ext) override;
    LONG Release(LONG* ext) override;

    // The images: the NV images the printer lost taken out of the bookkeeping, the downloaded
    // ones sent again (the kit's set-up steps with this service's ids).
    virtual LONG RestoreImages(LONG* ext);
    virtual LONG CheckNVImages(LONG* ext);
    // The key codes of the NV images the station's printer holds, page by page.
    virtual LONG ReadNVKeyCodes(LONG stationIndex, printerkit::CStringEx& keys, LONG* ext);
    // All NV images deleted and written again; nothing without a station that keeps them.
    virtual LONG RedownloadImages(LONG* ext);
    virtual LONG DeleteDownloadedImages(LONG stationIndex, LONG number, LONG* ext);
    virtual LONG ReregisterBitmaps(LONG* ext);
    virtual LONG ReadPrinterSettings(LONG* ext);
    // index -1 when the printer keeps no paper-width setting.
    virtual LONG ReadPaperWidth(LONG* index, LONG* ext);
    virtual void StorePaperWidth(LONG index);
    virtual LONG ReadThaiSettings(LONG* present, LONG* type, LONG* ext);
    virtual void StoreThaiLanguage(LONG present, LONG type);
    virtual void CopyMultilingualState();
    virtual LONG IsThaiOnePassDevice();
    virtual LONG VerifyDevice(LONG* model, LONG* ext);
    virtual LONG SendInitialSettings(LONG* ext);
    // Waits for the printer to be back after a restart: the state item by the device key's
    // GroupID ("Ptrs_E" or none: 5; others 6 when 0x10007 is set; "Ptrs_P" without power
    // reporting 5 and a pause of 3 s); 106 with 10019 when the time is up.
    virtual LONG WaitForReady(DWORD timeoutMs, LONG* done, LONG* ext);
    virtual LONG ReportStatistics();
    // The printer's identity in "<serial>.properties" below the kit's TemporaryDir ("DeviceInfo"):
    // only for a serial that is a plain name of at most 64 characters, in a folder that is
    // absolute, existing and not world-writable; written whole at once (0600) or not at all.
    virtual void WriteDeviceInfoFile();
    // Where the file for the serial goes; empty when it is not to be kept.
    static std::string DeviceInfoPath(const std::string& serial) { return steps::DeviceInfoPath(serial); }

    static constexpr size_t kSerialMax = steps::kSerialMax;

    // Why the last initialisation took the printer for another one than the logical device's
    // (the reason its identity check traced on the preparation's thread); empty otherwise.
    std::string IdentityRefusal() const;

protected:
    // The kit's set-up steps over this service's parts and ids.
    printerkit::DeviceSetup SetupB() const;
    // After the initial settings: the statistics started (a failure clears their capabilities)
    // and the device-information file written.
    void FinishInitialSettings(const printerkit::DeviceSetup& setup);
    // What the preparation read, for the device-information file.
    LONG m_paperIndex = -1, m_thaiType = 0, m_hasThai = 0;

private:
    mutable std::mutex m_refusalLock;
    std::string m_identityRefusal;
};

}   // namespace posprinter2
