/*
 * Defines the port classes' destructors out of line, all defaulted, with no further behaviour
 * added here.
 */
#include "posprinter2/models/mobile/common/CPtrMobileIO.h"

namespace posprinter2 {

CPtrMobileIO::~CPtrMobileIO() = default;
CPtrF172IO::~CPtrF172IO() = default;
CPtrF172MultiFontIO::~CPtrF172MultiFontIO() = default;
CPtrF472IO::~CPtrF472IO() = default;
CPtrF472MultiFontIO::~CPtrF472MultiFontIO() = default;

}   // namespace posprinter2
