// The MICR settings of one logical device, read from its key below "\ServiceOPOS" (and the
// master printer's key it names in "Uses"), kept for the model object, and the three values of
// the device's setting dialog written back.
//
// Read-font codes: 48 ('0') E-13B, 49 ('1') CMC7. "Settings" bits: 1 automatic removal on a read
// error, 4 error event on a check-digit error, 8 E-13B, 16 CMC7; on write, the bits of 0xE2 carry
// over from the value read.
#pragma once

#include "micr/settings/MicrVariant.h"
#include "platform/base/Types.h"

#include <string>

namespace micr {

class CRegistryInfo {
public:
    static constexpr DWORD kFontE13B = 48;
    static constexpr DWORD kFontCMC7 = 49;
    // GetDeviceIF
    enum : LONG { kPortOther = -1, kPortSerial = 0, kPortParallel = 1, kPortUsb = 2, kPortNetwork = 3 };

    // ServiceA asks the service control manager once whether the link hub service exists.
    explicit CRegistryInfo(MicrVariant variant = MicrVariant::ServiceL);
    virtual ~CRegistryInfo() = default;
    CRegistryInfo(const CRegistryInfo&) = default;
    CRegistryInfo& operator=(const CRegistryInfo&) = default;

    // keyPath: the device class, a backslash and the device name. 0, or 106 when the device key
    // cannot be opened (every member then keeps its default).
    virtual LONG Init(const std::string& keyPath);
    // Writes "DSSFireError", "Settings" and "ValidationDevice" to the device key. 0, or 111 when the
    // key cannot be opened for writing or a value is refused; the members change only on success.
    virtual LONG SetDSSSetting(int fireErrorEvent, int removeOption, DWORD readFont, int parityOption,
                               int validationDevice);
    virtual void GetDSSSetting(int& fireErrorEvent, int& removeOption, DWORD& readFont, int& parityOption,
                               int& validationDevice) const;
    // 0 while error events are on, else the "Settings" bit value 4.
    virtual int IsDigitError() const { return m_digitError; }
    virtual int IsAutoRemove() const { return m_autoRemove; }
    virtual int IsFireErrorEvent() const { return m_fireErrorEvent; }
    virtual int GetLEDCtrlInfo() const { return m_ledCtrlInfo; }
    virtual int GetRemoveType() const { return m_removeType; }
    // kPortSerial ... kPortNetwork from the port name's first three letters, any case; kPortOther.
    virtual LONG GetDeviceIF() const;
    virtual LONG GetCapASB() const { return m_capAsb; }
    virtual DWORD GetDeleteChar() const { return m_deleteChar; }
    virtual DWORD GetReadFont() const { return m_readFont; }
    virtual DWORD GetMaxWaitTime() const { return m_maxWaitTime; }
    virtual std::string GetPortName() const { return m_portName; }
    virtual std::string GetMasterName() const { return m_masterName; }
    // ServiceA's own.
    virtual DWORD GetCMC7Analyze() const { return m_cmc7Analyze; }
    virtual void SetReadFont(DWORD readFont) { m_readFont = readFont; }
    virtual int GetValidationDevice() const { return m_validationDevice; }

    MicrVariant variant() const { return m_variant; }
    int hlkExists() const { return m_hlkExists; }
    const std::string& physicalPort() const { return m_physicalPort; }
    DWORD settings() const { return m_settings; }

protected:
    virtual LONG GetMICRData();
    // ServiceA: the interface kind of "PhysicalPort" behind a link hub port.
    virtual LONG GetQVPORTDeviceIF() const;

private:
    struct NoServiceQuery {};
    CRegistryInfo(MicrVariant variant, NoServiceQuery) : m_variant(variant) {}
    // 1 when the service control manager cannot be asked or knows the link hub service.
    static int CheckHLKExist();
    void resetMembers();

    MicrVariant m_variant;
    LONG m_capAsb = 0;
    int m_fireErrorEvent = 0;
    int m_autoRemove = 0;
    int m_removeOption = 0;
    int m_digitError = 0;
    int m_parityOption = 0;
    DWORD m_deleteChar = 0;
    DWORD m_maxWaitTime = 0;
    int m_ledCtrlInfo = 0;
    int m_removeType = -1;
    DWORD m_readFont = kFontE13B;
    DWORD m_settings = 0;
    std::string m_portName;
    std::string m_masterName;
    std::string m_keyPath;
    int m_validationDevice = 0;
    DWORD m_cmc7Analyze = 0;
    std::string m_physicalPort;
    int m_hlkExists = 0;
};

}   // namespace micr
