// The 42-column controls of the C472 family: the 42-column part classes, and the printer's motion
// units set after the family's claim-time initialisation.
#pragma once

#include "posprinter/models/c472/CPtrC472Ctl.h"

namespace posprinter {

class CPtrC472Mode42CCtl : public C472Leaf<CPtrC472Ctl, c472parts::kMode42C> {
public:
    using C472Leaf::C472Leaf;
    ~CPtrC472Mode42CCtl() override;

    LONG InitializeDevice(LONG* ext) override;

    // GS P 203 203: motion units of 1/203 inch both ways.
    virtual LONG SetMotionUnits(LONG* ext);
};

class CPtrC472Mode42CAnkCtl : public C472Leaf<CPtrC472Mode42CCtl, c472parts::kC472Mode42CAnk> {
public:
    using C472Leaf::C472Leaf;
};

class CPtrC473Mode42CAnkCtl : public C472Leaf<CPtrC472Mode42CAnkCtl, c472parts::kC473Mode42CAnk> {
public:
    using C472Leaf::C472Leaf;
};

class CPtrC532Mode42CAnkCtl : public C472Leaf<CPtrC472Mode42CCtl, c472parts::kC532Mode42CAnk> {
public:
    using C472Leaf::C472Leaf;
    LONG IsAutoPowerPort() override;
};

class CPtrC533Mode42CAnkCtl : public C472Leaf<CPtrC532Mode42CAnkCtl, c472parts::kC533Mode42CAnk> {
public:
    using C472Leaf::C472Leaf;
};

}   // namespace posprinter
