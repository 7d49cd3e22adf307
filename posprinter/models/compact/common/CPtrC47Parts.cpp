/*
 * Defines the destructors of the C47 family's part classes outside the class bodies, so each is
 * compiled once here and code that uses these parts must link with it.
 */
#include "posprinter/models/compact/common/CPtrC47Parts.h"

namespace posprinter {

CPtrC47Rcmd::~CPtrC47Rcmd() = default;
CPtrC47IO::~CPtrC47IO() = default;
CPtrC47Rotate::~CPtrC47Rotate() = default;
CPtrC47Mode42CRotate::~CPtrC47Mode42CRotate() = default;
CPtrC47DevicePreparationParts::~CPtrC47DevicePreparationParts() = default;
CPtrC53MltDevicePreparationParts::~CPtrC53MltDevicePreparationParts() = default;
CPtrC47Mode42CDevicePreparationParts::~CPtrC47Mode42CDevicePreparationParts() = default;
CPtrC53Mode42CMltDevicePreparationParts::~CPtrC53Mode42CMltDevicePreparationParts() = default;

}   // namespace posprinter
