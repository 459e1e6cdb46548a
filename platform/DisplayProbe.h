#pragma once

#include <string>

struct xcb_connection_t;

// Whether a window system's display can be reached, asked before the toolkit connects to it.
namespace platform {

/// A display a window system platform connects to.
struct Display {
    enum class Kind {
        None,     // the platform needs no display (offscreen, vnc, one the program does not know)
        X,        // `name` is the X display, as DISPLAY gives it (":1", "host:0.1"); "" when none is named
        Wayland,  // `name` is the compositor's socket, or `socket` a connected one handed over
    };
    Kind kind = Kind::None;
    std::string name;
    int socket = -1;
    std::string unnamed;  // why there is no display to try, when there is none ("DISPLAY is not set")
};

// Reaches displays, and holds the X display it reached until closed: an X server whose last
// client leaves resets, and may turn away the toolkit's connection meanwhile.
class DisplayProbe {
public:
    DisplayProbe() = default;
    ~DisplayProbe() { close(); }
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    /// Why `display` cannot be reached, in the system's words where it gives any: the X
    /// server's own when it refuses the client, else the failed call's error; "" when it can be
    /// reached. An X display is reached as the toolkit's X platform reaches it: through libxcb,
    /// with this process's authority, a server that accepts the client and has the screen named.
    std::string unreachable(const Display& display);
    /// Lets go of the display held.
    void close();

private:
    std::string xUnreachable(const std::string& name);

    xcb_connection_t* m_held = nullptr;
};

}  // namespace platform
