// The Pocket1 family's parts (QV-q35 and its multilingual variants), made by the family's part
// factories: the property classes over the Pocket1 receipt station, the command builder, the
// options that read five device values straight from the registry and the device-preparation
// parts; the port part is the pocket printers' CPtrPocket1IO.
//
// The family's setting requests (GS I p, GS I q) are answered by an information reply; one of two
// bytes or fewer carries no setting and counts as no reply (106 with 10007), in the control's
// claim-time steps and in the device-preparation parts alike.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "printerkit/parts/CPtrOptions.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1IO.h"

namespace posprinter {

// The shared setting steps.
namespace pocket1 {
// The key of the device information that keeps the paper-width byte.
inline constexpr char16_t kPaperWidthKey[] = u"QV.PrinterID.112";
// ESC = 1 and the request of the given command id; the reply must be longer than two bytes.
LONG Request(DeviceSetup& setup, LONG command, CStringEx& reply, LONG* ext);
// GS I p: width 1 for 58 mm ('1'), else 0; selects the receipt's paper record, applies
// OptionDefaultRecLineChars unless it is -1 and stores the reply byte under kPaperWidthKey.
LONG ReadPaperWidth(DeviceSetup& setup, CPtrBaseProperty* property, CPtrIO* io, LONG* width, LONG* ext);
}   // namespace pocket1

class CPtrPocket1Rcmd : public CPtrCommonRcmd {
public:
    explicit CPtrPocket1Rcmd(CPtrBaseProperty** propertyHolder) : CPtrCommonRcmd(propertyHolder) {}
    ~CPtrPocket1Rcmd() override;

    // The kinds of the setting-record write (command 82): 'P' the 80 mm record, ':' the 58 mm one.
    static constexpr LONG kRecord80mm = 'P', kRecord58mm = ':';

    // 35: ESC M with the font's FS ( A size on a two-byte command model, else ESC M alone.
    void MakeFontSelect(CStringEx& out, LONG station, LONG font, LONG p2) override;
    // 79: GS I p always.
    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    // 80: GS I q on a model with the notification setting; else out stays as it is.
    void MakeMemorySwitchRequest(CStringEx& out, LONG p1, LONG p2) override;
    // 82: the setting-record write (model byte 1) for kind 'P' or ':'; else out stays as it is.
    void MakeMemorySwitchSet2(CStringEx& out, LONG kind) override;
    // 110: ESC J 0.
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;
};

// Answers DeviceID (0x10001), OptionPaperIndex (0x40004), OptionNearEndSensorInstallation (8525),
// DistanceBetweenHeadCutter (0x40027) and OptionEnablePaperTab (0x40032) from the device key at
// each call (0 when absent); every other id as the common options.
class CPtrPocket1Options : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    ~CPtrPocket1Options() override;
    LONG GetOption(LONG id, LONG* value) override;
};

// After the device core's re-initialisation: the paper width when the receipt reads it.
class CPtrPocket1DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrPocket1DevicePreparationParts() = default;
    ~CPtrPocket1DevicePreparationParts() override;
    using CPtrDevicePreparationParts::VerifyDevice;
    LONG SetupDevice(LONG* ext) override;
    // widthFlag: -1 when not read, 1 for 58 mm paper, 0 for 80 mm.
    virtual LONG ReadPaperWidth(LONG* widthFlag, LONG* ext);
};

// The paper width and the Thai pass mode; the identity check with the maker, the printer's font
// and the default character set.
class CPtrPocket1MltDevicePreparationParts : public CPtrPocket1DevicePreparationParts {
public:
    CPtrPocket1MltDevicePreparationParts() = default;
    ~CPtrPocket1MltDevicePreparationParts() override;
    LONG SetupDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* ext) override;
};

// Every class reports at least version 1014002 and the family's description.
class CPtrPocket1Property : public CPtrCompactProperty {
public:
    explicit CPtrPocket1Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrPocket1Property() override = default;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 154;

protected:
    LONG LowestVersion() const override { return 1014002; }
    const char16_t* Description() const override;
};

class CPtrPocket1AnkProperty : public CPtrPocket1Property {
public:
    using CPtrPocket1Property::CPtrPocket1Property;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The multilingual set, and the Thai three-pass geometry of three receipt fonts.
class CPtrPocket1MltProperty : public CPtrPocket1Property {
public:
    using CPtrPocket1Property::CPtrPocket1Property;
    LONG InitProperties(const std::u16string& deviceName) override;
    LONG GetLineAdjustValue(LONG id) override;

private:
    LONG m_thai[3][4] = {};
};

// The part factories: the family's classes for the parts it specialises, the common ones for the
// rest.
class CPtrPocket1InstanceFactory : public CPtrCommonInstanceFactory {
public:
    ~CPtrPocket1InstanceFactory() override;
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override;
    CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override;
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;
};

class CPtrPocket1AnkInstanceFactory : public CPtrPocket1InstanceFactory {
public:
    ~CPtrPocket1AnkInstanceFactory() override;
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override;
};

class CPtrPocket1MltInstanceFactory : public CPtrPocket1InstanceFactory {
public:
    ~CPtrPocket1MltInstanceFactory() override;
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override;
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override;
};

}   // namespace posprinter
