// The F47 family's port part, rotation, transaction and receipt page mode: the common parts (the
// port part the F17 one) whose printer-setting part is the F47 one (CPtrF47Setting: the font in
// every changed set), and the page mode whose state at the start of a page carries the font every
// time and no GS M.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17IO.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"

namespace posprinter {

class CPtrF47IO : public CPtrF17IO {
public:
    using CPtrF17IO::CPtrF17IO;
    ~CPtrF47IO() override;
    CPtrBaseSetting* CreateSetting() override;
};

class CPtrF47Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrF47Rotate() override;
    CPtrBaseSetting* CreateSetting() override;
};

class CPtrF47Transaction : public CPtrTransaction {
public:
    using CPtrTransaction::CPtrTransaction;
    ~CPtrF47Transaction() override;
    CPtrBaseSetting* CreateSetting() override;
};

class CPtrF47PageMode : public CPtrPageMode {
public:
    using CPtrPageMode::CPtrPageMode;
    ~CPtrF47PageMode() override;

protected:
    bool RestoresHalfHeight() const override { return false; }
    bool FontInEveryPage() const override { return true; }
};

}   // namespace posprinter
