// The slip-and-validation family's classifier of received bytes: cuts the stream into the reply
// pieces the port part dispatches (first byte the kind; see CPtrInputData). A garbled reply is
// passed on byte by byte as kind 255, never lost; an unfinished reply is dropped after 5000 ms,
// and a block piece (kind 7) is passed on as it is after 1000 ms without new bytes. The state
// carries over between calls; calls come from one thread at a time (the port part's reply lock).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/DevicePort.h"

#include <cstdint>

namespace posprinter {

class CPtrY8k5InputData : public CPtrInputData {
public:
    static constexpr DWORD kDropMs = 5000;
    static constexpr DWORD kBlockHandOverMs = 1000;

    void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces) override;

    // On: the data of a call that hands over a silent block are left unclassified (the port part
    // first drops from them what the block still lacks); TakeUnclassified then answers true once.
    // Off (the default): they are classified after the block.
    void HoldDataAfterHandOver(bool on) { m_holdAfterHandOver = on; }
    bool TakeUnclassified()
    {
        const bool left = m_unclassified;
        m_unclassified = false;
        return left;
    }

private:
    void Emit(std::vector<CoreBytes>& pieces);
    // The collected bytes go out one by one as kind 255.
    void Abort(std::vector<CoreBytes>& pieces);
    void Begin(BYTE b, std::vector<CoreBytes>& pieces);

    CoreBytes m_piece;
    int m_kind = 255;
    size_t m_count = 0;
    DWORD m_startMs = 0;
    size_t m_blockLength = 0;
    bool m_holdAfterHandOver = false;
    bool m_unclassified = false;
};

}   // namespace posprinter
