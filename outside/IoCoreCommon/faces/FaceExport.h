// The export mark of the classes both device cores export alike. Their declarations and bodies
// (faces/*Face.h, faces/*Bodies.h) are written once and included by each core inside its own
// namespace (device core A: the global one, device core B: iocoreb), so each module exports its own
// classes under the same names and their symbols never meet. Those files have no include guard:
// one translation unit may include both cores' headers. They include nothing themselves; the
// core's header or source that includes them brings what they use.
#pragma once

#define IOCORE_FACE_EXPORT __attribute__((visibility("default")))
