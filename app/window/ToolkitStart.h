#pragma once

#include "app/window/CommandLine.h"

#include <vector>

namespace app {

// Qt's messages while its platform starts are held, and given on as usual once it has started.
// Where it cannot start on any platform (a display accepted before and gone since, a platform it
// lacks), its fatal message ends the program with the program's own line on standard error and
// status kNoDisplayStatus, in place of Qt's advice to reinstall. One at a time.
class ToolkitStart {
public:
    /// From here, Qt's messages are held; `platforms` are those it tries.
    explicit ToolkitStart(std::vector<PlatformChoice> platforms);
    /// started() if it was not called.
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    /// The toolkit has started: the messages held are given on, and Qt's own handling is back.
    void started();
};

}  // namespace app
