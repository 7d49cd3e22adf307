// The receipt-enhancement engine: FS ( E functions 0x3C to 0x40.
#pragma once

#include "engines/common/EngineComm.h"

namespace engines {

class CReceiptEnhanceCommand : public CBaseCommand {
public:
    // fn 0x3C clears the settings of selector m; 0x3D to 0x40 carry m (unless 0xFF) and the data.
    int Create(BYTE fn, BYTE m, const Bytes* data) override;
};

// Replies 37 48 data 00.
class CReceiptEnhanceParser : public CBaseParser {
public:
    CReceiptEnhanceParser() { SetType(0x3D); }
    int Parse(const Bytes& reply) override;
};

class CReceiptTuneEngine final : public CEngineOf<IReceiptTuneEngine> {
public:
    using CEngineOf::CEngineOf;

    int ClearSetting(int kind) override;
    int GetSetting(BYTE* record) override;
    int SetSetting(const BYTE* record) override;
    int GetExtendedSettings(BYTE* pairs, int count) override;
    int SetExtendedSettings(const BYTE* pairs, int count) override;
    int GetCommand(int type, const BYTE* input, int count, BYTE* output, DWORD* size) override;

    static constexpr DWORD kTimeoutMs = 1000;
    static constexpr int kRecordSize = 5;
    static constexpr int kExtendedItems = 5;

private:
    int sendOnly(BYTE fn, BYTE m, const Bytes& data);
    int ask(BYTE m, Bytes& reply);
};

}   // namespace engines
