/*
 * Sends the stored print area as one command, and nothing while either size is 0, so an area not
 * yet set never reaches the printer.
 */
#include "posprinterlegacy/models/impact/common/CPtrN124PageMode.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace stid = printerkit::stid;

CStringEx CPtrN124PageMode::BuildPositionCommand() const
{
    const LONG width = P(stid::PrintAreaWidth), height = P(stid::PrintAreaHeight);
    if (width == 0 || height == 0) return {};
    return Command(Ids().printArea, P(stid::PrintAreaX), P(stid::PrintAreaY), width, height);
}

}   // namespace posprinterlegacy
