#include "app/window/CommandLine.h"

#include "app/core/Texts.h"
#include "platform/AsciiCase.h"
#include "platform/NumberText.h"
#include "platform/Report.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace app {
namespace {

namespace fs = std::filesystem;

struct Option {
    std::string_view name;
    CommandLine::Action action;
    const char* help;
};
// The program's own options.
constexpr Option kOptions[] = {
    {"--help", CommandLine::Action::Help, "print this help and exit"},
    {"--version", CommandLine::Action::Version, "print the program's version and exit"},
};

struct ToolkitOption {
    std::string_view name;  // after its dash; Qt takes "--name" as "-name" too
    bool takesValue;        // the next argument, or after "=" where `joined`
    bool joined = false;
};
// Qt's own options on Linux (QGuiApplication, QApplication and the X11 platform), left to it:
// the session manager restarts a program with "-session ID".
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},    {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},    {"qwindowtitle", true},  {"geometry", true},
    {"title", true},       {"icon", true},               {"session", true},       {"display", true},
    {"name", true},        {"visual", true},             {"style", true, true},   {"stylesheet", true, true},
    {"reverse", false},    {"widgetcount", false},       {"nograb", false},       {"dograb", false},
    {"testability", false},
};

// Where the toolkit finds a display of its own accord: the X server's, the Wayland compositor's.
constexpr std::array<std::string_view, 2> kDisplayVariables{"DISPLAY", "WAYLAND_DISPLAY"};
// What names a platform or a display for the toolkit: the user chose it, and the toolkit tries it.
constexpr std::string_view kPlatformVariable = "QT_QPA_PLATFORM";
constexpr std::string_view kPlatformOptions[] = {"platform", "display"};

// How the toolkit (Qt 6 on Linux) picks its platform where none is named: its default, X, with
// Wayland tried first where a compositor is named (WAYLAND_DISPLAY, set empty too) or the
// session says it is one. Names are matched without case; a ';' separates platforms tried in
// turn, a ':' a platform's options.
constexpr std::string_view kXPlatform = "xcb";
constexpr std::string_view kWaylandPlatform = "wayland";  // and its kinds: "wayland-egl" ...
constexpr std::string_view kSessionVariable = "XDG_SESSION_TYPE";
constexpr std::string_view kWaylandSession = "wayland";
// Where the Wayland client library connects: a socket handed over, else the named one (its
// default when none is) in the runtime folder, unless the name is a path.
constexpr std::string_view kWaylandSocketVariable = "WAYLAND_SOCKET";
constexpr std::string_view kWaylandDefaultDisplay = "wayland-0";
constexpr std::string_view kRuntimeFolderVariable = "XDG_RUNTIME_DIR";

struct Opening {
    CommandLine::Opener opener;
    const char* menu;
    std::array<std::string_view, 2> extensions;  // "" where there are fewer
};
// The files each menu item's dialog offers.
constexpr Opening kOpenings[] = {
    {CommandLine::Opener::OpenDB, "File > OpenDB", {".mdb"}},
    {CommandLine::Opener::OpenTxt, "File > OpenTxt", {".txt", ".upd"}},
};

// Access's own extension since Access 2007: such a file goes to File > OpenDB, which tells an
// Access database by its first bytes and says how its notices come over, as it does for an ".mdb".
constexpr std::string_view kAccessExtension = ".accdb";

// ".mdb as File > OpenDB, .txt or .upd as File > OpenTxt"
std::string openings()
{
    std::string text;
    for (const Opening& o : kOpenings) {
        text += text.empty() ? "" : ", ";
        for (std::size_t i = 0; i < o.extensions.size() && !o.extensions[i].empty(); ++i)
            text += std::string(i == 0 ? "" : " or ") + std::string(o.extensions[i]);
        text += std::string(" as ") + o.menu;
    }
    return text;
}

// The toolkit's option that `argument` names ("-style", "--style", "-style=fusion"); null when none.
const ToolkitOption* toolkitOption(std::string_view argument)
{
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    for (const ToolkitOption& option : kToolkitOptions) {
        if (name == option.name || (option.joined && equals == option.name.size() &&
                                    name.substr(0, equals) == option.name))
            return &option;
    }
    return nullptr;
}

CommandLine refuse(CommandLine line, std::string error)
{
    line.action = CommandLine::Action::Refuse;
    line.error = std::move(error);
    return line;
}

// The value `environment` gives `name`, empty too; nothing where it has none.
std::optional<std::string> valueOf(const std::vector<std::string>& environment, std::string_view name)
{
    for (const std::string& entry : environment)
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    return std::nullopt;
}

// Whether `environment` gives `name` a value; one set empty names nothing, for the toolkit too.
bool isSet(const std::vector<std::string>& environment, std::string_view name)
{
    return !valueOf(environment, name).value_or("").empty();
}

// The value the line last gave the toolkit's option `name` ("-platform xcb"); "" when none.
std::string toolkitValue(const std::vector<std::string>& toolkitArguments, std::string_view name)
{
    std::string value;
    for (std::size_t i = 1; i < toolkitArguments.size(); ++i) {
        const ToolkitOption* option = toolkitOption(toolkitArguments[i]);
        if (!option || !option->takesValue || toolkitArguments[i].find('=') != std::string::npos ||
            i + 1 == toolkitArguments.size())
            continue;
        if (option->name == name)
            value = toolkitArguments[i + 1];
        ++i;
    }
    return value;
}

// The display the toolkit's platform `name` connects to.
PlatformChoice choiceOf(std::string name, const std::vector<std::string>& toolkitArguments,
                        const std::vector<std::string>& environment)
{
    PlatformChoice choice{std::move(name), {}, {}};
    platform::Display& display = choice.display;
    if (platform::equalsNoCase(choice.name, kXPlatform)) {
        display.kind = platform::Display::Kind::X;
        display.name = toolkitValue(toolkitArguments, "display");
        if (display.name.empty())
            display.name = valueOf(environment, kDisplayVariables[0]).value_or("");
        if (display.name.empty())
            display.unnamed = std::string(kDisplayVariables[0]) + " is not set";
        choice.label = "the X display" + (display.name.empty() ? "" : " " + display.name);
    } else if (platform::startsWithNoCase(choice.name, kWaylandPlatform)) {
        display.kind = platform::Display::Kind::Wayland;
        if (const std::optional<std::string> socket = valueOf(environment, kWaylandSocketVariable)) {
            const std::optional<std::int64_t> fd = platform::parseInteger(*socket);
            display.socket = fd && *fd >= 0 && *fd <= INT_MAX ? int(*fd) : -1;
            if (display.socket < 0)
                display.unnamed = "not a descriptor's number";
            choice.label = "the Wayland socket " + std::string(kWaylandSocketVariable) + "=" + *socket;
            return choice;
        }
        const std::string named =
            valueOf(environment, kDisplayVariables[1]).value_or(std::string(kWaylandDefaultDisplay));
        const std::string folder = valueOf(environment, kRuntimeFolderVariable).value_or("");
        if (named.starts_with('/'))
            display.name = named;
        else if (folder.empty())
            display.unnamed = std::string(kRuntimeFolderVariable) + " is not set";
        else
            display.name = folder + "/" + named;
        choice.label = "the Wayland display " + named;
    }
    return choice;
}

// The platforms the toolkit tries, in its order: the last "-platform" named, else
// QT_QPA_PLATFORM, else its own choice.
std::vector<PlatformChoice> platformsOf(const std::vector<std::string>& toolkitArguments,
                                        const std::vector<std::string>& environment)
{
    std::string names = toolkitValue(toolkitArguments, "platform");
    if (names.empty())
        names = valueOf(environment, kPlatformVariable).value_or("");
    if (names.empty()) {
        const bool wayland = valueOf(environment, kDisplayVariables[1]) ||
                             valueOf(environment, kSessionVariable) == kWaylandSession;
        names = (wayland ? std::string(kWaylandPlatform) + ";" : std::string()) + std::string(kXPlatform);
    }
    std::vector<PlatformChoice> platforms;
    for (std::size_t start = 0; start <= names.size();) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        const std::string entry = names.substr(start, end - start);
        if (std::string name = entry.substr(0, entry.find(':')); !name.empty())
            platforms.push_back(choiceOf(std::move(name), toolkitArguments, environment));
        start = end + 1;
    }
    return platforms;
}

// How each line about a missing display begins.
std::string displayNeeded()
{
    return std::string(platform::kAppTitle) + ": the window needs a display, and ";
}

CommandLine::Opener openerOf(const std::string& file)
{
    const std::string extension = fs::path(file).extension().string();
    if (platform::equalsNoCase(extension, kAccessExtension))
        return CommandLine::Opener::OpenDB;
    for (const Opening& o : kOpenings)
        for (const std::string_view known : o.extensions)
            if (!known.empty() && platform::equalsNoCase(extension, known))
                return o.opener;
    return CommandLine::Opener::None;
}

// An option's line of the usage: its name, then what it does in a column of its own.
std::string usageLine(std::string_view name, const std::string& help)
{
    constexpr std::size_t kNameWidth = 12;
    return "  " + std::string(name) + std::string(kNameWidth - name.size(), ' ') + help + "\n";
}

// The line as its arguments give it; `namesDisplay` says whether a toolkit option among them names
// a platform or a display.
CommandLine readArguments(const std::vector<std::string>& arguments, bool& namesDisplay)
{
    CommandLine line;
    line.toolkitArguments.push_back(arguments.empty() ? std::string(platform::kAppTitle) : arguments[0]);
    std::vector<std::string> files;
    bool options = true;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!options || !argument.starts_with("-")) {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options = false;
            continue;
        }
        for (const Option& option : kOptions) {
            if (argument == option.name) {
                line.action = option.action;
                return line;
            }
        }
        const ToolkitOption* toolkit = toolkitOption(argument);
        if (!toolkit)
            return refuse(std::move(line), "unknown option '" + argument + "'");
        line.toolkitArguments.push_back(argument);
        for (const std::string_view named : kPlatformOptions)
            namesDisplay = namesDisplay || toolkit->name == named;
        if (toolkit->takesValue && argument.find('=') == std::string::npos) {
            if (i + 1 == arguments.size())
                return refuse(std::move(line), "option '" + argument + "' needs a value");
            line.toolkitArguments.push_back(arguments[++i]);
        }
    }
    if (files.size() > 1)
        return refuse(std::move(line), "one file at a time: '" + files[0] + "' and '" + files[1] + "' were given");
    if (files.empty())
        return line;
    line.opener = openerOf(files[0]);
    if (line.opener == CommandLine::Opener::None)
        return refuse(std::move(line), "'" + files[0] + "' is not a file the menus open (" + openings() + ")");
    // Absolute, as a dialog gives it; ".." stays, since the folder before it may be a link.
    std::error_code ec;
    fs::path absolute = fs::absolute(files[0], ec);
    if (ec)
        absolute = files[0];
    fs::path file;
    for (const fs::path& part : absolute)
        if (part != ".")
            file /= part;
    line.file = file.string();
    return line;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    bool namesDisplay = isSet(environment, kPlatformVariable);
    for (const std::string_view name : kDisplayVariables)
        namesDisplay = namesDisplay || isSet(environment, name);
    CommandLine line = readArguments(arguments, namesDisplay);
    if (line.action == CommandLine::Action::Run && !namesDisplay)
        line.action = CommandLine::Action::NoDisplay;
    if (line.action == CommandLine::Action::Run)
        line.platforms = platformsOf(line.toolkitArguments, environment);
    return line;
}

std::string usageText()
{
    std::string text = std::string("Usage: ") + platform::kAppTitle;
    for (const Option& option : kOptions)
        text += " [" + std::string(option.name) + "]";
    text += " [FILE]\nImports, corrects and exports notices of analogue broadcasting stations.\n\n";
    for (const Option& option : kOptions)
        text += usageLine(option.name, option.help);
    text += usageLine("FILE", "open FILE: " + openings());
    return text + "\nQt's own options (-platform, -display, -session ...) are left to Qt.\n";
}

std::string versionText()
{
    return std::string(platform::kAppTitle) + kVersionText + "\n";
}

std::string refusalText(const std::string& error)
{
    const std::string program = platform::kAppTitle;
    return program + ": " + error + "\nTry '" + program + " --help' for more information.\n";
}

std::string noDisplayText()
{
    return displayNeeded() + "neither " + std::string(kDisplayVariables[0]) + " nor " +
           std::string(kDisplayVariables[1]) + " is set\n";
}

std::string unreachableText(const std::vector<PlatformChoice>& platforms,
                            const std::function<std::string(const platform::Display&)>& unreachable)
{
    std::vector<std::pair<std::string, std::string>> tried;  // each display, and why it cannot be reached
    for (const PlatformChoice& choice : platforms) {
        if (choice.display.kind == platform::Display::Kind::None)
            return {};
        std::string why = unreachable(choice.display);
        if (why.empty())
            return {};
        std::pair<std::string, std::string> said{choice.label, std::move(why)};
        if (std::find(tried.begin(), tried.end(), said) == tried.end())
            tried.push_back(std::move(said));
    }
    if (tried.empty())
        return {};
    if (tried.size() == 1)
        return displayNeeded() + tried[0].first + " cannot be reached (" + tried[0].second + ")\n";
    std::string text = displayNeeded() + "none it may use can be reached: ";
    for (std::size_t i = 0; i < tried.size(); ++i)
        text += (i == 0 ? "" : ", ") + tried[i].first + " (" + tried[i].second + ")";
    return text + "\n";
}

std::string toolkitFailureText(const std::vector<PlatformChoice>& platforms, const std::string& words)
{
    std::string names;
    for (const PlatformChoice& choice : platforms)
        names += (names.empty() ? "" : ", ") + choice.name;
    const std::string what = platforms.size() == 1 ? "its platform " + names
                             : platforms.empty()   ? "a platform"
                                                   : "any of its platforms (" + names + ")";
    return displayNeeded() + "Qt could not start " + what + (words.empty() ? "" : ": " + words) + "\n";
}

}  // namespace app
