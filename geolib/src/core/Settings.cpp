/*
 * Reads folder settings from section TAVU of "VINTAR_SOFT.INI" and searches for the library's data
 * files. locateFile maps a code to a file name, asks readSetting for the folder that code uses,
 * and tries that folder first. It then tries each fixed drive-and-folder candidate in order, and
 * reports a fatal error if none is found, unless the code begins with X. readSetting finds the
 * settings file through windowsFolder and findFile and reads it with profileValue. Every file is
 * opened through openRegularFile, so a FIFO or device is never read.
 */
#include "core/Settings.h"

#include "core/Fatal.h"
#include "core/FixedText.h"
#include "core/Services.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace geo {
namespace {

namespace fs = std::filesystem;

// Longest settings-file folder accepted, and the size of the Windows folder buffer.
constexpr std::size_t kMaxFolder = 300;
constexpr std::size_t kProfileBuffer = 255;  // characters a setting may hold
constexpr std::size_t kNameLength = 128;
// Search order: each letter is joined with each entry of kSearchFolders. The first entry gives
// "C:name", which is relative to the drive's current folder.
constexpr char kDrives[] = {'C', 'M', 'N', 'R'};
constexpr const char* kSearchFolders[] = {":", ":\\VINTAR_SOFT\\TAVU\\", ":\\GEO\\", ":\\TAVU\\",
                                          ":\\HALVEK\\TAVU\\", ":\\PENDIX\\VINTAR_SOFT\\GEO\\"};

#ifndef _WIN32
std::string env(const char* name)
{
    // A variable that is set but empty reads the same as one that is not set.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast keeps bytes above 127 within tolower's domain.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isFile(const fs::path& p)
{
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of throwing.
    return fs::is_regular_file(p, ec);
}

// The path with each missing part matched without regard to case.
std::optional<fs::path> matchNoCase(const fs::path& path)
{
    fs::path found = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        std::error_code ec;
        const fs::path exact = found.empty() ? part : found / part;
        if (fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        std::optional<fs::path> match;
        // When several names match, the smallest is kept, so the choice does not depend on
        // directory order. For example, "GEO" is kept over "Geo", because 'E' sorts before 'e'. A
        // scan error ends the loop with no match.
        for (fs::directory_iterator it(found.empty() ? fs::path(".") : found, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path name = it->path().filename();
            if (equalsNoCase(name.string(), part.string()) && (!match || name < *match))
                match = name;
        }
        // A part with no match in any case makes the whole path missing.
        if (!match)
            return std::nullopt;
        found = found.empty() ? *match : found / *match;
    }
    return found;
}

#endif

std::string keyName(std::int32_t key)
{
    // Any other key gives "", which readSetting returns as no setting.
    return key == 1 ? "TAVU_DataFileDir" : key == 2 ? "Local_DataFileDir" : "";
}

// A value longer than the caller's variable is shown and reads as no setting.
std::string fitted(std::string value, const std::string& name, std::size_t length)
{
    // A value exactly `length` characters long still fits.
    if (value.size() <= length)
        return value;
    showMessage("Value of entry name to long", name);
    return {};
}

#ifndef _WIN32
// The value of `key` in section TAVU of an INI file, as the Windows profile reader gives it.
std::optional<std::string> profileValue(const fs::path& file, const std::string& key)
{
    std::string contents;
    // An unreadable file leaves the contents empty, so the key is not found.
    if (std::FILE* f = openRegularFile(file.string())) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            contents.append(buffer, n);
        std::fclose(f);
    }
    std::istringstream in(contents);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The min clamps npos for an all-blank line, so substr gives "" instead of throwing.
        const std::string text(trimRight(line.substr(std::min(line.find_first_not_of(" \t"), line.size()))));
        if (text.empty() || text[0] == ';')
            continue;
        if (text[0] == '[') {
            const auto close = text.find(']');
            // "[TAVU]" gives substr(1, 4), which is "TAVU". A header with no ']' leaves the
            // section.
            inSection = close != std::string::npos && equalsNoCase(text.substr(1, close - 1), "TAVU");
            continue;
        }
        const auto eq = text.find('=');
        if (!inSection || eq == std::string::npos)
            continue;
        std::string name(trimRight(text.substr(0, eq)));
        if (!equalsNoCase(name, key))
            continue;
        std::string value = text.substr(eq + 1);
        value.erase(0, std::min(value.find_first_not_of(" \t"), value.size()));
        // One pair of matching quotes is removed, so "C:\DATA" in double quotes reads as C:\DATA.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The first matching key in the section wins, cut to 255 characters.
        return value.substr(0, kProfileBuffer);
    }
    return std::nullopt;
}
#endif

}  // namespace

#ifdef _WIN32
// Windows itself resolves drive letters, "C:name" against the drive's current folder, and letter
// case: the path goes to it as it stands.
std::optional<std::string> findFile(std::string_view path)
{
    const std::string text(path);
    const DWORD attributes = GetFileAttributesA(text.c_str());
    constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    // INVALID_FILE_ATTRIBUTES covers a missing or unreachable path.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotAFile) != 0)
        return std::nullopt;
    return text;
}

std::FILE* openRegularFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A pipe or a device named where a file was found might never end.
    if (f && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != FILE_TYPE_DISK) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}
#else
std::FILE* openRegularFile(const std::string& path)
{
    // Opened without waiting: a FIFO with no writer would hold the open, and the caller, for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    std::FILE* f = nullptr;
    // Once the descriptor is known to be a regular file, its status flags are cleared so reads
    // block normally. O_CLOEXEC is a descriptor flag, so F_SETFL leaves it in place.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) == 0)
        f = fdopen(fd, "rb");
    // A descriptor that no FILE took is closed here. After fdopen succeeds, fclose closes it.
    if (!f)
        ::close(fd);
    return f;
}

fs::path windowsFolder()
{
    if (const std::string w = env("WINDIR"); !w.empty())
        return w;
    if (const std::string x = env("XDG_CONFIG_HOME"); !x.empty())
        return fs::path(x) / "tavu";
    if (const std::string home = env("HOME"); !home.empty())
        return fs::path(home) / ".config" / "tavu";
    return {};
}

std::optional<fs::path> driveFolder(char letter)
{
    // "c:" and "C:" both read TAVU_DRIVE_C.
    const char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    const std::string mapped = env((std::string("TAVU_DRIVE_") + upper).c_str());
    if (!mapped.empty())
        return fs::path(mapped);
    if (upper == 'C')
        return fs::path("/");
    return std::nullopt;
}

std::optional<std::string> findFile(std::string_view path)
{
    std::string text(path);
    // "C:\GEO\X.BIN" becomes "C:/GEO/X.BIN", so rest is "/GEO/X.BIN".
    std::replace(text.begin(), text.end(), '\\', '/');
    fs::path candidate;
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        const char drive = char(std::toupper(static_cast<unsigned char>(text[0])));
        const std::string rest = text.substr(2);
        const auto root = driveFolder(drive);
        if (!root)
            return std::nullopt;
        if (!rest.empty() && rest[0] == '/') {
            // Leading slashes are dropped because joining an absolute path would replace the
            // drive's folder. The root joined with "GEO/X.BIN" stays under the root.
            candidate = *root / rest.substr(rest.find_first_not_of('/') == std::string::npos
                                                ? rest.size()
                                                : rest.find_first_not_of('/'));
        } else {
            // "C:name" is relative to the drive's current folder.
            std::error_code ec;
            // A mapped C uses its folder even for "C:name".
            const bool unmappedC = drive == 'C' && env("TAVU_DRIVE_C").empty();
            candidate = (unmappedC ? fs::current_path(ec) : *root) / rest;
        }
    } else {
        candidate = text;
    }
    if (isFile(candidate))
        return candidate.string();
    // The case-insensitive search runs only when the exact path is not a regular file. A match may
    // be a folder, so it is checked again.
    const auto matched = matchNoCase(candidate);
    if (matched && isFile(*matched))
        return matched->string();
    return std::nullopt;
}
#endif

std::string readSetting(std::int32_t key, std::size_t variableLength)
{
    const std::string name = keyName(key);
    if (name.empty())
        return {};
#ifdef _WIN32
    char folder[kMaxFolder];
    const UINT length = GetWindowsDirectoryA(folder, UINT(kMaxFolder));
    if (length == 0) {
        showMessage("GetWindowsDirectory failed", "GEOGID");
        return {};
    }
    // GetWindowsDirectoryA returns the size it needs when the buffer is too small.
    if (length > kMaxFolder) {
        showMessage("Increase MAX_PATH", "GEOGID");
        return {};
    }
    std::string file(folder, length);
    if (file.back() != '\\')
        file += '\\';
    file += "VINTAR_SOFT.INI";
    char value[kProfileBuffer + 1];
    // A missing key returns the default " ", which callers trim to "". The count excludes the NUL,
    // and the buffer holds 255 characters plus the NUL.
    const DWORD read = GetPrivateProfileStringA("TAVU", name.c_str(), " ", value, DWORD(sizeof value), file.c_str());
    return fitted(std::string(value, read), name, variableLength);
#else
    const fs::path folder = windowsFolder();
    if (folder.empty()) {
        showMessage("GetWindowsDirectory failed", "GEOGID");
        return {};
    }
    // Applies the same length limit as the Windows build.
    if (folder.string().size() > kMaxFolder) {
        showMessage("Increase MAX_PATH", "GEOGID");
        return {};
    }
    const auto file = findFile((folder / "VINTAR_SOFT.INI").string());
    if (!file)
        return {};
    const auto value = profileValue(*file, name);
    if (!value)
        return {};
    return fitted(*value, name, variableLength);
#endif
}

std::string locateFile(std::string_view code)
{
    const std::string name = fromFixed(code.data(), long(std::min(code.size(), kNameLength)));
    // "XP2" gives a head of "XP2", which sets noFail and leaves "P2", so the file is GEOPNT12.BIN.
    // "GET MYFILE.BIN" takes the name from the fifth character, up to 64 characters. An unknown
    // code leaves the file name empty.
    std::string head(trimRight(name.substr(0, std::min<std::size_t>(4, name.size()))));
    const bool noFail = head.starts_with('X');
    if (noFail)
        head.erase(0, 1);
    std::string file;
    if (head == "I")
        file = "GEOIDX1.BIN";
    else if (head == "P")
        file = "GEOPNT1.BIN";
    else if (head == "P2")
        file = "GEOPNT12.BIN";
    else if (head == "C")
        file = "GEOCCD3.BIN";
    else if (head == "LI")
        file = "LCLIDX1.BIN";
    else if (head == "LP")
        file = "LCLPNT1.BIN";
    else if (head == "GET" && name.size() > 4)
        file = std::string(trimRight(name.substr(4, 64)));

    // The folder variable is as long as the name.
    const std::string folder(trimRight(readSetting(head == "LI" || head == "LP" ? 2 : 1, kNameLength)));
    // LI and LP use key 2, and every other code uses key 1. A folder without a trailing separator
    // gets a backslash, which findFile also accepts as a separator outside Windows.
    if (!folder.empty()) {
        const bool separated = folder.back() == '\\' || folder.back() == '/';
        if (const auto found = findFile(folder + (separated ? "" : "\\") + file))
            return *found;
    }
    for (const char drive : kDrives) {
        for (const char* place : kSearchFolders) {
            // Gives candidates such as "C:GEOIDX1.BIN" and "C:\GEO\GEOIDX1.BIN", cut to 128
            // characters.
            const std::string candidate = (drive + std::string(place) + file).substr(0, kNameLength);
            if (const auto found = findFile(candidate))
                return *found;
        }
    }
    if (!noFail)
        fatalMessage("GEOFNM", " Can not find the TAVU file: " + file.substr(0, 31));
    return {};
}

}  // namespace geo
