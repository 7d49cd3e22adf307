// The N613 family's own controls over the kind's root CPtrN613BCtl (../common/CPtrN613Ctl.h): the A
// and D leaves choose their property class only; the multilingual (M) controls add the Chinese font
// mode, the black-mark (M_BM) controls also the multi-byte print direction.
#pragma once

#include "posprinter/models/impact/common/CPtrN613Ctl.h"

#include <string>

namespace posprinter {

class CPtrN613ACtl : public CPtrN613BCtl {
public:
    using CPtrN613BCtl::CPtrN613BCtl;
    ~CPtrN613ACtl() override;
    N613Kind Kind() const override { return {'A', ImpactSettingSteps::Model::Single}; }
};

class CPtrN613DCtl : public CPtrN613BCtl {
public:
    using CPtrN613BCtl::CPtrN613BCtl;
    ~CPtrN613DCtl() override;
    N613Kind Kind() const override { return {'D', ImpactSettingSteps::Model::Single}; }
};

class CPtrN613BMltCtl : public CPtrN613BCtl {
public:
    using CPtrN613BCtl::CPtrN613BCtl;
    ~CPtrN613BMltCtl() override;

    // "SOUTH ASIA" sets 0x103F9 and single-byte mode; other fonts select their code page.
    void OnOpenHook() override;
    // GB2312 and GB18030 set 0x80012 before 936.
    void SelectMultilingualCodePage(const std::string& fontName) override;
    // The Chinese font mode (memory switch 2).
    virtual LONG ApplyGbModeSetting(LONG* report, LONG* ext);

    N613Kind Kind() const override { return {'B', ImpactSettingSteps::Model::Multilingual}; }
    const char* ReferenceFirmware() const override { return "3.02 R-CMD"; }
};

class CPtrN613AMltCtl : public CPtrN613BMltCtl {
public:
    using CPtrN613BMltCtl::CPtrN613BMltCtl;
    ~CPtrN613AMltCtl() override;
    N613Kind Kind() const override { return {'A', ImpactSettingSteps::Model::Multilingual}; }
};

class CPtrN613DMltCtl : public CPtrN613BMltCtl {
public:
    using CPtrN613BMltCtl::CPtrN613BMltCtl;
    ~CPtrN613DMltCtl() override;
    N613Kind Kind() const override { return {'D', ImpactSettingSteps::Model::Multilingual}; }
};

class CPtrN613BMltBMCtl : public CPtrN613BMltCtl {
public:
    using CPtrN613BMltCtl::CPtrN613BMltCtl;
    ~CPtrN613BMltBMCtl() override;

    // GB18030 mode and 936, whatever OptionMultilingualFont says.
    void OnOpenHook() override;
    // Memory switch 8 read and written.
    virtual LONG ReadMultiByteSetting(LONG* direction, LONG* ext);
    virtual LONG WriteMultiByteSetting(LONG direction, LONG* report, LONG* ext);

    N613Kind Kind() const override { return {'B', ImpactSettingSteps::Model::MarkPaper}; }
    const char* ReferenceFirmware() const override { return "3.060 R-CMD"; }
};

class CPtrN613AMltBMCtl : public CPtrN613BMltBMCtl {
public:
    using CPtrN613BMltBMCtl::CPtrN613BMltBMCtl;
    ~CPtrN613AMltBMCtl() override;
    N613Kind Kind() const override { return {'A', ImpactSettingSteps::Model::MarkPaper}; }
};

class CPtrN613DMltBMCtl : public CPtrN613BMltBMCtl {
public:
    using CPtrN613BMltBMCtl::CPtrN613BMltBMCtl;
    ~CPtrN613DMltBMCtl() override;
    N613Kind Kind() const override { return {'D', ImpactSettingSteps::Model::MarkPaper}; }
};

}   // namespace posprinter
