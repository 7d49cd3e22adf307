// Named events, mutexes and semaphores shared by every process of the machine root.
//
// Each name is a small file in the private folder of the machine root (<root>/private, 0700, or
// 0770 for a service group), mapped into every process that has the object open. The file holds
// the object's state and a process-shared lock. Waits in another process see a change within the
// re-check interval (pollIntervalMs, 2 ms); waits in the same process are woken at once.
//
// - The first creator decides the kind and the initial state; later creators get the existing
//   object and learn that it existed (ERROR_ALREADY_EXISTS). A name held by an object of another
//   kind gives ERROR_INVALID_HANDLE.
// - The object lives while some process has it open; the last close removes its file. A file left
//   by processes that all died is taken as absent.
// - A mutex whose owning thread ended (its process died, or the thread exited) is abandoned: the
//   next thread that takes it gets WAIT_ABANDONED.
// - "Global\" and "Local\" prefixes name the same objects (the machine root is one session). Any
//   character but letters, digits, '.' and '-' is escaped in the file name, so a name can never
//   leave the folder; very long names end in a hash.
#pragma once

#include "platform/base/KernelObject.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat::ipc {

// Installs the provider for CreateEventW/CreateMutexW/CreateSemaphoreW and their Open forms.
// Safe to call more than once. Programs that link platform_ipc get it installed before main.
void install();
NamedObjectProvider& provider();

// The file name a kernel-object name maps to (no folder), or nullopt for a name that is empty
// after its prefix. prefix distinguishes kinds of files ("ko-" objects, "pipe-" pipes).
std::optional<std::string> objectFileName(std::u16string_view name, std::string_view prefix = "ko-");
// The folder the objects live in (created on first use).
std::string objectFolder();

}   // namespace plat::ipc
