#pragma once

namespace engine::web {

// The browser's persistent storage as a folder: IndexedDB through emscripten's file system layer.
// MountStorage mounts `folder` and reads what is stored into it, then calls `ready` (on a later turn of the
// page's event loop); FlushStorage writes the folder's changes back in one storage transaction, so a page
// closed while it runs keeps the last complete state. A flush asked for while one runs follows it.
void MountStorage(const char* folder, void (*ready)());
void FlushStorage();

}  // namespace engine::web
