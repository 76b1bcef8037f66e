#pragma once

namespace platform {

// Whether this run shows the developer tools (menus, console). The application decides before
// the engine starts, from its command line or its authored settings, never from anything stored
// that a player could change. Off by default; back to off when the engine ends.
class DeveloperMode {
public:
    static bool enabled();
    static void SetEnabled(bool on);
};

}  // namespace platform
