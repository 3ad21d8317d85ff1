/*
 * Bridges C++ and the page's IDBFS mount: the sync flags live on the JavaScript Module object,
 * while the ready callback waits in a C++ static until the first read ends.
 */
#include "engine/web/WebStorage.h"

#include <emscripten.h>

namespace engine::web {

namespace {
void (*onReady)() = nullptr;
}

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void sd_web_storage_ready() {
    if (engine::web::onReady) engine::web::onReady();
}

namespace engine::web {

void MountStorage(const char* folder, void (*ready)()) {
    onReady = ready;
    EM_ASM(
        {
            var store = UTF8ToString($0);
            FS.mkdir(store);
            FS.mount(IDBFS, {}, store);
            Module.sdSyncing = false;
            Module.sdSyncAgain = false;
            Module.sdSynced = 0;
            Module.sdSync = function() {
                // Requests made during a sync collapse into one flag: three flushes while one runs
                // lead to a single further sync.
                if (Module.sdSyncing) { Module.sdSyncAgain = true; return; }
                Module.sdSyncing = true;
                FS.syncfs(false, function(err) {
                    Module.sdSyncing = false;
                    if (err) console.warn("Station Dash: the progress could not be stored: " + err);
                    else Module.sdSynced++;
                    if (Module.sdSyncAgain) { Module.sdSyncAgain = false; Module.sdSync(); }
                });
            };
            FS.syncfs(true, function(err) {
                if (err) console.warn("Station Dash: the stored progress could not be read: " + err);
                // Runs after a failed read too, so startup goes on without the stored progress.
                Module._sd_web_storage_ready();
            });
        },
        folder);
}

void FlushStorage() {
    // sdSync exists only once MountStorage has run; an earlier flush does nothing.
    EM_ASM({ if (Module.sdSync) Module.sdSync(); });
}

}  // namespace engine::web
