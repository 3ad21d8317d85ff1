#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// The back request: the Escape key, which is also what a phone's back button and a controller's start
// button arrive as, and the browser's back (the page turns it into Escape). Whatever is on screen says what
// back does on it; each press goes to exactly one handler, so one press never closes two things.
//
// Handlers are asked from the highest layer down, and within a layer the newest first (the dialog opened
// last is the one in front). A handler answers whether it took the press; one that declines lets the press
// go on down. A handler with an owner is asked only while that object lives and is active in the hierarchy,
// and goes by itself once the object is destroyed: a scene that unloads takes its handlers with it.
class BackButton {
public:
    enum class Layer {
        Quit,      // what back does when nothing else is open (the title's "leave the game?")
        Screen,    // the panels of a screen
        Dialog,    // dialogs and windows over the panels
        Blocking,  // a required choice or a full-screen ad: nothing under it may take the press
    };
    using Handler = std::function<bool()>;

    BackButton();
    ~BackButton();
    BackButton(const BackButton&) = delete;
    BackButton& operator=(const BackButton&) = delete;

    // The world's back button.
    static BackButton& Get();

    // The returned id removes the handler. `owner` may be null: the handler then stays until removed.
    int Add(Layer layer, GameObject* owner, Handler handler);
    void Remove(int id);
    // Remove on the current world's back button, when there is one (also while a world is torn down).
    static void RemoveFromCurrent(int id);

    // Offers one press to the handlers; true when one took it. The input phase calls it in every frame in
    // which Escape went down.
    bool Press();
    // Something that keeps the back button from everything under it is on screen (a required choice, a
    // full-screen ad): what else reads Escape (a run's pause key) leaves it alone meanwhile.
    bool blocked() const;
    // Presses made so far, and those that nothing took.
    long presses() const { return presses_; }
    long unclaimed() const { return unclaimed_; }

private:
    struct Entry {
        int id;
        Layer layer;
        bool owned;
        Ref<GameObject> owner;
        Handler handler;
    };
    bool Asked(const Entry& e) const;
    void Prune();

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int hook_ = 0;
    long presses_ = 0;
    long unclaimed_ = 0;
};

}  // namespace engine
