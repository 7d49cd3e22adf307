// The serial interface's pane (dialog 100): speed, parity, data bits, stop bits and flow control,
// and, for printers that take them from DIP switches, the switch positions the chosen values need
// beside those the printer has. The rules are SerialLogic's; this is their window.
#pragma once

#include "pages/InterfacePage/ConfigPort.h"
#include "pages/InterfacePage/SerialLogic.h"

#include "platform/ui/Resources.h"

namespace interfacepage {

namespace compane {
constexpr UINT IDD = 100;
constexpr int IDC_SPEED_LABEL = 1000, IDC_PARITY_LABEL = 1001, IDC_DATA_LABEL = 1002, IDC_STOP_LABEL = 1003;
constexpr int IDC_FLOW_LABEL = 1004;
constexpr int IDC_SPEED = 1006, IDC_DEPEND_ON_DIP = 1007, IDC_PARITY = 1008, IDC_DATA_BITS = 1009;
constexpr int IDC_STOP_BITS = 1010, IDC_FLOW = 1011;
constexpr int IDC_INFO_GROUP = 1012, IDC_ROW1_CAPTION = 1013, IDC_ROW1_ON = 1014, IDC_ROW1_STRIP = 1015;
constexpr int IDC_ROW2_CAPTION = 1016, IDC_ROW2_ON = 1017, IDC_ROW2_STRIP = 1018;
constexpr int IDC_ROW2_FIRST = 1019;   // positions 1 to 8: 1019 to 1026
constexpr int IDC_ROW1_FIRST = 1027;   // positions 1 to 8: 1027 to 1034
constexpr int IDC_PLACE_LABEL = 1035, IDC_PLACE_COMBO = 1036, IDC_PLACE_CHECK = 1037;
// Pictures: a position switched on, switched off, and the numbering strip under a row.
constexpr UINT IDB_SWITCH_ON = 7004, IDB_SWITCH_OFF = 7005, IDB_NUMBERS = 7006;
// The combo item groups of the speed: the software rates and the rates the switches give.
constexpr int kSoftwareRates = 1, kSwitchRates = 2;
inline constexpr const char16_t* kSection = u"IDD_FORM_CONFIG_COM";
inline constexpr const char16_t* kTurnOffText =
    u"Turn off the printer, and then change the DIP switch settings.";
plat::ui::DialogTemplate Template();
}   // namespace compane

class CConfigCOM : public CConfigPort {
public:
    CConfigCOM();
    ~CConfigCOM() override;

    void Initialize(INT_PTR engineHandle) override;
    void ShowValues() override;
    int ReadSettings() override;
    int WriteSettings(INT_PTR engineHandle, WORD option) override;
    bool UpdatePortInfo(ConnectedPort* record, int flag) override;
    bool IsChanged() override;
    int StoreJsonValues(int parserKind) override;
    int GetInfoLineCount() override { return 1; }
    int GetInfoLines(InfoLineTable* table) override;
    void GetTabName(std::u16string& name) override;
    bool HasSettings() override { return true; }

    // Before any write: 2 when nothing must change on the switches; else the user is told to change
    // them with the printer off, the port takes the chosen settings and the printer must answer
    // within ten tries a second apart: 1, or -66 when the port cannot be set or never answers.
    int ConfirmDipSwitchChange();

    // The printer's reads (JSON or engine).
    void ReadJson();
    void ReadEngine();

    const SerialModel& Model() const { return m_model; }
    const DipBanks& Banks() const { return m_banks; }
    // The bits a row of switch pictures shows (row 1 or 2), from the pictures themselves.
    BYTE ShownRow(int row) const;

private:
    bool DependOnDip() const;
    SerialValues BlockValues() const;
    void PutBlockValues(const SerialValues& values);
    // The values the combo boxes hold (the block's where one holds nothing).
    SerialValues ChosenValues() const;
    // Whether the printer has RevPrint, which places bank 2's software bit.
    void ReadRevPrint();
    void ShowSerialValues();
    void Layout();
    void ShowDipSwitches();
    void ShowRow(int firstId, BYTE bits);
    void OnDependClicked();
    void OnComboChanged(int id);
    bool SelectByData(int id, LPARAM data);
    LPARAM SelectedData(int id, LPARAM none) const;

    SerialModel m_model;
    DipBanks m_banks;
    HBITMAP m_bmOn = nullptr;
    HBITMAP m_bmOff = nullptr;
    HBITMAP m_bmNumbers = nullptr;
};

}   // namespace interfacepage
