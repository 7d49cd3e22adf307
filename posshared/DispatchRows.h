// The dispatch table of an OPOS service object: the eleven rows every device class starts with
// (OpenService ... COFreezeEvents, dispatch ids 1 to 11), then the class's own rows from id 12,
// among them the five statistics and firmware rows every class has.
//
//   constexpr auto kTable = posshared::serviceDispatchTable<CSoDrawerCtl>(
//       POS_DISP_FUNCTION(CSoDrawerCtl, OpenDrawer, 12), ...,
//       posshared::statisticsDispatchRows<CSoDrawerCtl>(16));
//   static_assert(posshared::idsByPosition(kTable));
#pragma once

#include "platform/com/Automation.h"

#include <array>
#include <cstddef>
#include <span>
#include <utility>

namespace posshared {

// The common rows by name.
enum CommonRow : DISPID {
    kOpenServiceRow = 1,
    kCloseRow,
    kClaimRow,
    kReleaseRow,
    kCheckHealthRow,
    kDirectIORow,
    kGetPropertyNumberRow,
    kGetPropertyStringRow,
    kSetPropertyNumberRow,
    kSetPropertyStringRow,
    kCOFreezeEventsRow,
};
inline constexpr std::size_t kCommonDispatchRows = kCOFreezeEventsRow;
inline constexpr DISPID kFirstOwnDispatchId = kCOFreezeEventsRow + 1;

// C's methods of the common rows. "Release" is the method OposRelease: Release is IUnknown's. A
// class whose table counts from another id than 1 gives its first id (the second printer's from 0).
template <typename C>
constexpr std::array<plat::com::DispatchEntry, kCommonDispatchRows> commonDispatchRows(DISPID first = kOpenServiceRow)
{
    const DISPID d = first - kOpenServiceRow;
    return {
        POS_DISP_FUNCTION(C, OpenService, kOpenServiceRow + d),
        POS_DISP_FUNCTION(C, Close, kCloseRow + d),
        POS_DISP_FUNCTION(C, Claim, kClaimRow + d),
        plat::com::method<C, &C::OposRelease>("Release", kReleaseRow + d),
        POS_DISP_FUNCTION(C, CheckHealth, kCheckHealthRow + d),
        POS_DISP_FUNCTION(C, DirectIO, kDirectIORow + d),
        POS_DISP_FUNCTION(C, GetPropertyNumber, kGetPropertyNumberRow + d),
        POS_DISP_FUNCTION(C, GetPropertyString, kGetPropertyStringRow + d),
        POS_DISP_FUNCTION(C, SetPropertyNumber, kSetPropertyNumberRow + d),
        POS_DISP_FUNCTION(C, SetPropertyString, kSetPropertyStringRow + d),
        POS_DISP_FUNCTION(C, COFreezeEvents, kCOFreezeEventsRow + d),
    };
}

// The statistics and firmware methods, five rows in a row among every class's own, by their
// offset from the first of them.
enum class StatisticsRow : DISPID {
    ResetStatistics,
    RetrieveStatistics,
    UpdateStatistics,
    CompareFirmwareVersion,
    UpdateFirmware,
};
inline constexpr std::size_t kStatisticsDispatchRows = 5;

// The dispatch id of a statistics row whose group starts at first.
constexpr DISPID operator+(DISPID first, StatisticsRow row) { return first + static_cast<DISPID>(row); }

template <typename C>
constexpr std::array<plat::com::DispatchEntry, kStatisticsDispatchRows> statisticsDispatchRows(DISPID first)
{
    return {
        POS_DISP_FUNCTION(C, ResetStatistics, first + StatisticsRow::ResetStatistics),
        POS_DISP_FUNCTION(C, RetrieveStatistics, first + StatisticsRow::RetrieveStatistics),
        POS_DISP_FUNCTION(C, UpdateStatistics, first + StatisticsRow::UpdateStatistics),
        POS_DISP_FUNCTION(C, CompareFirmwareVersion, first + StatisticsRow::CompareFirmwareVersion),
        POS_DISP_FUNCTION(C, UpdateFirmware, first + StatisticsRow::UpdateFirmware),
    };
}

namespace detail {
template <typename Part> inline constexpr std::size_t kRowsIn = 1;
template <std::size_t N> inline constexpr std::size_t kRowsIn<std::array<plat::com::DispatchEntry, N>> = N;

template <std::size_t N>
constexpr void append(std::array<plat::com::DispatchEntry, N>& table, std::size_t& at,
                      const plat::com::DispatchEntry& row)
{
    table[at++] = row;
}
template <std::size_t N, std::size_t M>
constexpr void append(std::array<plat::com::DispatchEntry, N>& table, std::size_t& at,
                      const std::array<plat::com::DispatchEntry, M>& rows)
{
    for (const plat::com::DispatchEntry& row : rows) table[at++] = row;
}
}   // namespace detail

// The common rows from dispatch id first, then the class's own: single rows and groups such as
// statisticsDispatchRows.
template <typename C, typename... Parts> constexpr auto serviceDispatchTableFrom(DISPID first, const Parts&... own)
{
    std::array<plat::com::DispatchEntry, kCommonDispatchRows + (detail::kRowsIn<Parts> + ... + 0)> table{};
    std::size_t at = 0;
    detail::append(table, at, commonDispatchRows<C>(first));
    (detail::append(table, at, own), ...);
    return table;
}

// The common rows, then the class's own: single rows and groups such as statisticsDispatchRows.
template <typename C, typename... Parts> constexpr auto serviceDispatchTable(const Parts&... own)
{
    return serviceDispatchTableFrom<C>(kOpenServiceRow, own...);
}

// Whether every row's dispatch id is its position from first (1 unless the table says otherwise),
// as the services' tables promise.
constexpr bool idsByPosition(std::span<const plat::com::DispatchEntry> table, DISPID first = kOpenServiceRow)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].id != static_cast<DISPID>(i) + first) return false;
    return true;
}

}   // namespace posshared
