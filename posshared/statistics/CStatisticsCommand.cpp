/*
 * Builds each request from a fixed template, fills in its number bytes and puts the printer
 * selection in front; GetCommand picks the builder by kind and leaves the request empty for
 * another kind.
 */
#include "posshared/statistics/CStatisticsCommand.h"

namespace posshared {

namespace {

const BYTE kSelectPrinter[] = {0x1B, 0x3D, 0x01};
// The two requests with their number bytes still open (0xFF).
const BYTE kInfoTemplate[] = {0x1D, 0x49, 0xFF};
const BYTE kCounterTemplate[] = {0x1D, 0x67, 0x32, 0xFF, 0xFF, 0xFF};

void behindSelection(CStringEx& request)
{
    // Done last, because the builders' byte positions 2 to 5 count from the start of the bare
    // template.
    request.Insert(0, CStringEx(kSelectPrinter, sizeof kSelectPrinter));
}

}   // namespace

CStringEx CStatisticsCommand::GetCommand(LONG kind, LONG number, LONG, LONG)
{
    CStringEx request;
    if (kind == kInfoKind)
        MakeInfoRequest(request, number);
    else if (kind == kCounterKind)
        MakeCounterRequest(request, number);
    return request;
}

void CStatisticsCommand::MakeCounterRequest(CStringEx& request, LONG number)
{
    request.Clear();
    request.insert(request.end(), std::begin(kCounterTemplate), std::end(kCounterTemplate));
    request[3] = 0x00;
    // Low byte first: number 300 gives 0x2C and 0x01, so the whole request is 1B 3D 01 1D 67 32 00
    // 2C 01.
    request[4] = static_cast<BYTE>(number % 256);
    request[5] = static_cast<BYTE>((number / 256) & 0xFF);
    behindSelection(request);
}

void CStatisticsCommand::MakeInfoRequest(CStringEx& request, LONG number)
{
    request.Clear();
    request.insert(request.end(), std::begin(kInfoTemplate), std::end(kInfoTemplate));
    request[2] = static_cast<BYTE>(number & 0xFF);
    behindSelection(request);
}

}   // namespace posshared
