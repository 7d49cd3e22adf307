#include "posprinterlegacy/models/impact/common/CPtrN124PageMode.h"

namespace posprinterlegacy {

namespace {
enum : LONG { kAreaX = 0x8000A, kAreaY = 0x8000B, kAreaWidth = 0x8000C, kAreaHeight = 0x8000D };
}   // namespace

CStringEx CPtrN124PageMode::BuildPositionCommand() const
{
    const LONG width = P(kAreaWidth), height = P(kAreaHeight);
    if (width == 0 || height == 0) return {};
    return Command(Ids().printArea, P(kAreaX), P(kAreaY), width, height);
}

}   // namespace posprinterlegacy
