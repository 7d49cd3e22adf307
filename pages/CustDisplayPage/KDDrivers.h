// The customer display's drivers: the agent picks, for the display the printer reports, the driver
// of the known display model (five memory switches of the display) or that of a plain serial
// display (its brightness), or none. A driver turns the display's values into rows of the page's
// setting list, reads them from the printer, keeps them in the printer's device data and writes
// them to the display directly or through the printer's memory-switch engine.
#pragma once

#include "pagekit/LangResMgr.h"
#include "pagekit/SettingListCtrl.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/MemorySwitchRecord.h"

#include <string>
#include <vector>

namespace kdpage {

constexpr const char* kKnownDisplay = "TALVO KD-Q64";
constexpr const char* kDisplayNameKey = "PrinterSpec/Device/CustomerDisplay";
constexpr const char* kBrightnessKey = "Setting/KD/Brightness";

// The rows' control ids (their titles and choices are the page texts of these numbers).
constexpr int IDC_ROW_BACKLIGHT = 10000;
constexpr int IDC_ROW_SWITCH10 = 10100;
constexpr int IDC_ROW_SWITCH11 = 10200;
constexpr int IDC_ROW_BRIGHTNESS = 10300;
constexpr int IDC_ROW_SWITCH14 = 10400;

constexpr int kBacklightMax = 120;
constexpr DWORD kIdlePollMs = 300;
constexpr DWORD kIdleLimitMs = 10000;
constexpr DWORD kReadBackPollMs = 100;
constexpr DWORD kReadBackLimitMs = 120000;
constexpr DWORD kAfterDirectWriteMs = 150;
constexpr int kIdleTimedOut = -6002;
constexpr int kReadBackFailed = -9999;
constexpr int kNoDriverFunction = -9995;
constexpr int kSwitchCommandKind = 3;
constexpr DWORD kSwitchCommandSize = 256;

// Brightness level 1..4 and its device-data text; 0 and an empty text for anything else.
int BrightnessFromText(const std::string& text);
std::string BrightnessText(int level);
// A switch's byte from its eight bit bytes and back.
BYTE SwitchByte(const MemorySwitchRecord& record);
void SetSwitchByte(MemorySwitchRecord& record, BYTE value);
// Eight characters "0"/"1", bit 7 first; reading, anything but "1" (and a missing place) is 0.
std::string SwitchText(const MemorySwitchRecord& record);
void SetSwitchFromText(MemorySwitchRecord& record, const std::string& text);
std::string SwitchKey(int number);

// The engines a driver works with, as the page hands them over; any may be missing.
struct KDFaces {
    IModelInfoManager* model = nullptr;
    IDeviceInfoManager* deviceInfo = nullptr;
    IMemorySwitchManager* memorySwitch = nullptr;
    IKDManager* display = nullptr;
};

}   // namespace kdpage

// The backlight row: a spin edit 0..120 whose value cell shows the page text of id + 1 for 0 and
// otherwise the number and the unit text of id + 2.
class CBacklightListItem : public CSpinEditListItem {
public:
    CBacklightListItem() { SetLimits(0, kdpage::kBacklightMax); }
    bool Create(int id, CWnd* list, const CLangResMgr& texts) override;
    bool GetText(int kind, std::u16string& text) override;

private:
    std::u16string m_zeroText;
    std::u16string m_unitText;
};

class IKD {
public:
    virtual ~IKD() = default;
    virtual std::string GetName() = 0;
    virtual std::vector<IListItem*> GetItems() = 0;
    virtual bool IsChanged() = 0;
    virtual int Read() = 0;
    virtual int Load() = 0;
    virtual int Build(int kind) = 0;
    virtual void ShowValues() = 0;
    virtual void CollectValues() = 0;
    virtual int WriteDirect() = 0;
    virtual int WriteMemorySwitches() = 0;
    virtual int GetCommand(std::vector<BYTE>& out) = 0;
};

// The known display model: backlight time (switch 9), switches 10 and 11, brightness (switch 12)
// and switch 14, one row each.
class CKDQ64 : public IKD {
public:
    static constexpr BYTE kSwitches[5] = {9, 10, 11, 12, 14};
    CKDQ64();

    // With the page's texts and list: the rows made, the capability flags read.
    void Init(const kdpage::KDFaces& faces, const CLangResMgr& texts, CWnd* list);

    std::string GetName() override { return kdpage::kKnownDisplay; }
    std::vector<IListItem*> GetItems() override { return m_items; }
    bool IsChanged() override;
    int Read() override;
    int Load() override;
    int Build(int kind) override;
    void ShowValues() override;
    void CollectValues() override;
    int WriteDirect() override;
    int WriteMemorySwitches() override;
    int GetCommand(std::vector<BYTE>& out) override;

    std::vector<MemorySwitchRecord>& Current() { return m_current; }
    const std::vector<MemorySwitchRecord>& Saved() const { return m_saved; }

private:
    CBacklightListItem m_backlight;
    CComboBoxListItem m_rows[4];
    std::vector<IListItem*> m_items;
    std::vector<MemorySwitchRecord> m_current;
    std::vector<MemorySwitchRecord> m_saved;
    kdpage::KDFaces m_faces;
    bool m_bSwitches = false;
    bool m_bDirect = false;
    bool m_bJson = false;
};

// A serial display without a known model: its brightness.
class CKDQSerial : public IKD {
public:
    void Init(const kdpage::KDFaces& faces, const CLangResMgr& texts, CWnd* list);

    std::string GetName() override { return {}; }
    std::vector<IListItem*> GetItems() override { return m_items; }
    bool IsChanged() override { return m_current != m_saved; }
    int Read() override { return Load(); }
    int Load() override;
    int Build(int kind) override;
    void ShowValues() override { m_row.SetValue(m_current); }
    void CollectValues() override { m_current = m_row.GetValue(); }
    int WriteDirect() override { return 1; }
    int WriteMemorySwitches() override { return 1; }
    int GetCommand(std::vector<BYTE>& out) override
    {
        out.clear();
        return kdpage::kNoDriverFunction;
    }

    int Current() const { return m_current; }
    void SetCurrent(int level) { m_current = level; }

private:
    CComboBoxListItem m_row;
    std::vector<IListItem*> m_items;
    int m_current = 0;
    int m_saved = 0;
    kdpage::KDFaces m_faces;
};

// Picks the driver of the display the printer reports.
class CKDAgent {
public:
    void SetFaces(const kdpage::KDFaces& faces) { m_faces = faces; }
    void SetSerialAllowed(bool allowed) { m_bSerialAllowed = allowed; }
    IKD* SelectDriver();
    std::string GetDisplayName();
    int WaitDisplayIdle();

    CKDQ64& Model() { return m_model; }
    CKDQSerial& Serial() { return m_serial; }

private:
    kdpage::KDFaces m_faces;
    bool m_bSerialAllowed = false;
    CKDQ64 m_model;
    CKDQSerial m_serial;
};
