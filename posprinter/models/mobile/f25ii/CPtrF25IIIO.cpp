/*
 * Sorts each received reply by its second byte, between the common handling and the F17 one.
 */
#include "posprinter/models/mobile/f25ii/CPtrF25IIIO.h"

namespace posprinter {

CPtrF25IIIO::~CPtrF25IIIO() = default;
CPtrF25IILabelIO::~CPtrF25IILabelIO() = default;

void CPtrF25IIIO::OnReceiveData(const CStringEx& reply)
{
    // Shorter replies are not sorted and go to the F17 handling.
    if (reply.size() > 2) {
        const BYTE kind = reply[1];
        if (kind == '#' || ((kind == '8' || kind == 'K') && !CountsLayoutReplies())) {
            CPtrIO::OnReceiveData(reply);
            return;
        }
    }
    CPtrF17IO::OnReceiveData(reply);
}

}   // namespace posprinter
