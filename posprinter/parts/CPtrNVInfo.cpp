/*
 * Copies the device key into a string of its own, while the holders and options stay borrowed
 * pointers that destruction does not free.
 */
#include "posprinter/parts/CPtrNVInfo.h"

namespace posprinter {

CPtrNVInfo::CPtrNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                       CPtrCommonRcmd** rcmdHolder, CPtrOptions* options)
    : m_deviceKey(deviceKey), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_options(options)
{}

CPtrNVInfo::~CPtrNVInfo() = default;

}   // namespace posprinter
