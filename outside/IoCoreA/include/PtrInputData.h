// Cuts the bytes the printer sends into pieces. Each piece begins with its kind byte, followed by
// the reply as the printer sent it (header byte included):
//   1   automatic status: four bytes, the first with (b & 0x93) == 0x10, the others with bits 4 and 7 clear
//   2   '5' ink status: header, two bytes 0x40..0x7F, NUL
//   3   '9' extended status: header, one byte 0x40..0x7F, 0x40, NUL
//   4   '_' information reply, up to and including NUL
//   5   ';' power notice, up to and including NUL
//   6   '7' header reply, up to and including NUL
//   7   'S' counted block: header, two bytes, length (low, high), that many bytes
//   8   '=' reply, up to and including NUL
//   9   '{' reply, up to and including NUL
//   10  '&' reply, up to and including NUL
//   255 a single byte outside any reply, or the bytes of a reply that broke off
// An incomplete piece is kept for the next call; one left unfinished for 5 s is dropped. The class is
// written once for both cores (outside/IoCoreCommon/faces/InputDataFace.h).
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"
#include "outside/IoCoreCommon/Classifier.h"
#include "outside/IoCoreCommon/faces/FaceExport.h"

#include <vector>

#include "outside/IoCoreCommon/faces/InputDataFace.h"
