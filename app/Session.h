#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine::desktop {
class Platform;
}

namespace app {

// Runs the game for one process: start-up, then a dump, a headless run or the window. Returns the exit
// status.
int RunSession(const Options& options);

// The same session a frame at a time, for a loop that is not ours (the browser's). Start returns the exit
// status when the session is already over (a dump, a bad option), else -1: then Frame until it returns
// false, and Finish.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    int Start(const Options& options);
    bool Frame();
    int Finish();
    std::string Report() const;  // what --report prints, so far
    const Options& options() const { return o_; }
#ifdef SD_HAVE_DESKTOP
    engine::desktop::Platform* platform();
#endif

private:
    struct Live;
    Options o_;
    std::unique_ptr<Live> live_;
};

}  // namespace app
