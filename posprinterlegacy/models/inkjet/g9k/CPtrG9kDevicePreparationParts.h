// The inkjet slip family's parts of the shared printer's preparation (DeviceShareL's thread): the
// claim-time steps of the family's controls on the parts' own references (CPtrG9kSteps), so that a
// shared printer is prepared as a claimed one. The settings' refresh is the font size types, then
// the paper layout and its rewrite (no reset of the printer); the device check adds the both-sides
// capability of information text 14 (and, on the OCR-B models, the OCR-B typeface); the recovery
// keeps the asynchronous worker on hold. The OCR-B models' set-up sends every InitDeviceCustom
// byte, as their control's does. CPtrG9kDevicePreparationParts and CPtrG9888DevicePreparationParts
// switch a station's font size type only to the large one; CPtrG9666DevicePreparationParts sets
// both stations either way.
#pragma once

#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"

namespace posprinterlegacy {

class CPtrG9kDevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrG9kDevicePreparationParts();
    ~CPtrG9kDevicePreparationParts() override;

    LONG Recover(LONG* ext) override;
    LONG UpdatePaperWidth(LONG* ext) override;
    LONG QueryPaperWidth(LONG* answer, LONG* ext) override;
    LONG ApplyPaperIndex(LONG current, LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    virtual LONG ReadFontSizeTypes(LONG* ext);
};

class CPtrG9666DevicePreparationParts : public CPtrG9kDevicePreparationParts {
public:
    ~CPtrG9666DevicePreparationParts() override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    LONG ReadFontSizeTypes(LONG* ext) override;
};

class CPtrG9888DevicePreparationParts : public CPtrG9666DevicePreparationParts {
public:
    ~CPtrG9888DevicePreparationParts() override;
    LONG ReadFontSizeTypes(LONG* ext) override;
};

CPtrDevicePreparationParts* MakeG9kPreparationParts();
CPtrDevicePreparationParts* MakeG9666PreparationParts();
CPtrDevicePreparationParts* MakeG9888PreparationParts();

}   // namespace posprinterlegacy
