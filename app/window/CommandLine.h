#pragma once

#include "platform/DisplayProbe.h"

#include <functional>
#include <string>
#include <vector>

// The program's command line, read before anything needs a display.
namespace app {

/// A platform the toolkit tries, and the display it connects to.
struct PlatformChoice {
    std::string name;           // as the line or the environment names it, without its options
    platform::Display display;  // of kind None for a platform that needs no display
    std::string label;          // the display in a message: "the X display :1"
};

struct CommandLine {
    enum class Action {
        Run,        // the window, with `file` opened when one is given
        Help,       // the usage on standard output
        Version,    // the program's name and version on standard output
        Refuse,     // `error` on standard error, status 2
        NoDisplay,  // noDisplayText() on standard error, status 1: the window has nowhere to show
    };
    /// The menu item that opens a file of that kind.
    enum class Opener { None, OpenTxt, OpenDB };

    Action action = Action::Run;
    std::string file;  // absolute, as a file dialog returns it; "" when none was given
    Opener opener = Opener::None;
    std::vector<std::string> toolkitArguments;  // the program's name and the toolkit's own options
    std::string error;                          // why the line is refused
    std::vector<PlatformChoice> platforms;      // in the order the toolkit tries them
};

/// Reads the arguments in order: the first of --help, --version and an unknown option decides;
/// "--" ends the options. The toolkit's own options ("-platform offscreen", "-session ID",
/// "--display :1" ...) are kept for it. A file opens as the menu item for its extension (".mdb"
/// File > OpenDB, ".txt" or ".upd" File > OpenTxt, any case), Access's ".accdb" as File > OpenDB,
/// which refuses an Access database; another, or a second file, is refused. A line that would show the window needs a display: one in `environment` ("NAME=value"
/// entries, as environ holds them; DISPLAY or WAYLAND_DISPLAY), or a platform or display the user
/// named (QT_QPA_PLATFORM, "-platform", "-display"), which the toolkit then tries; without any,
/// the line is NoDisplay. `platforms` are those the toolkit would try, in its order.
CommandLine readCommandLine(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);

/// What --help prints.
std::string usageText();
/// What --version prints.
std::string versionText();
/// What standard error says of a refused line.
std::string refusalText(const std::string& error);
/// What standard error says when there is no display: one line.
std::string noDisplayText();
/// What standard error says, in one line, when no platform of `platforms` can reach its
/// display: each display and why, as `unreachable` gives it ("" for one that can be reached);
/// "" when a platform can start, or one needs no display.
std::string unreachableText(const std::vector<PlatformChoice>& platforms,
                            const std::function<std::string(const platform::Display&)>& unreachable);
/// What standard error says, in one line, when the toolkit could start none of `platforms`,
/// after its own `words`.
std::string toolkitFailureText(const std::vector<PlatformChoice>& platforms, const std::string& words);

/// The status of a refused line.
inline constexpr int kUsageStatus = 2;
/// The status when there is no display, or none that can be reached.
inline constexpr int kNoDisplayStatus = 1;

}  // namespace app
