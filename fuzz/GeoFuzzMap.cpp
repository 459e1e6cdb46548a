#include "GeoFuzzMap.h"

#include "geolib/tools/MapFileBuilder.h"
#include "core/Fatal.h"
#include "state/LibraryState.h"
#include "tavu32d.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <unistd.h>

namespace geofuzz {
namespace {

namespace fs = std::filesystem;

// Both the stored map files and damagedPointFile build their maps from this value, so the line
// that damagedPointFile edits matches the one in the valid files.
constexpr std::int32_t kFirstIsland = kIslandLine - 1;

// The folder: "windows" holds the settings, "data" and "local" the files, "nodrive" stands for
// every drive of the search.
struct Folder {
    fs::path root;

    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "geofuzz-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in pattern itself, so afterwards pattern names the created
        // folder. If it fails, root is empty and the subfolders below are made relative to the
        // working directory.
        root = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        for (const char* sub : {"windows", "data", "local", "nodrive"})
            fs::create_directories(root / sub);
        write(root / "windows" / "VINTAR_SOFT.INI",
              mapfiles::settingsFile((root / "data").string(), (root / "local").string()));
        // The overwrite flag 1 replaces any value already set in the environment, so every run
        // points at this folder.
        setenv("WINDIR", (root / "windows").c_str(), 1);
        for (const char* drive : {"TAVU_DRIVE_C", "TAVU_DRIVE_M", "TAVU_DRIVE_N", "TAVU_DRIVE_R"})
            setenv(drive, (root / "nodrive").c_str(), 1);
        // Each file goes to the local or data subfolder according to path().
        for (const auto& [name, bytes] : mapFiles())
            write(path(name), bytes);
    }
    // Runs at program exit, because the only instance is the static in folder().
    ~Folder() { fs::remove_all(root); }

    // Names starting with LCL go to the local folder and every other name goes to data;
    // writeDataFile relies on the same split.
    fs::path path(const std::string& name) const { return root / (name.starts_with("LCL") ? "local" : "data") / name; }

    static void write(const fs::path& file, const std::string& bytes)
    {
        // The temporary stream truncates any earlier content and closes at the end of the
        // statement.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    }
};

}  // namespace

const std::map<std::string, std::string>& mapFiles()
{
    // Built once, and shared by the folder setup and by the seed writer, so both use identical
    // bytes.
    static const std::map<std::string, std::string> files = mapfiles::smallMapFiles(kFirstIsland);
    return files;
}

std::string damagedPointFile(float value, bool onLongitude)
{
    // The map is rebuilt rather than copied from the stored files, and only the second point of
    // line kIslandLine changes. For example, value -1e9 with onLongitude false sets that point's
    // latitude.
    mapfiles::MapData map = mapfiles::smallMap(kFirstIsland);
    for (auto& line : map.lines)
        if (line.id == kIslandLine)
            (onLongitude ? line.points[1].lon : line.points[1].lat) = value;
    return mapfiles::mainPointFile(map.lines);
}

namespace {

const Folder& folder()
{
    static const Folder made;
    return made;
}

}  // namespace

void useValidMap()
{
    // Only forces the folder, and with it the environment variables, into existence.
    folder();
}

void writeDataFile(const std::string& name, const std::string& bytes)
{
    Folder::write(folder().path(name), bytes);
}

void mapIslands()
{
    float place[4] = {kIslandsWindow[0], kIslandsWindow[1], kIslandsWindow[2], kIslandsWindow[3]};
    std::int32_t kind = 2, dist = 0;
    // Kind 2 selects the window form (1 would be a circle), with radius 0.
    GEOMAP(&kind, place, &dist);
}

void walkIslandLines()
{
    constexpr std::int32_t kCapacity = 7001;
    float w = kIslandsWindow[0], s = kIslandsWindow[1], e = kIslandsWindow[2], n = kIslandsWindow[3], thin = 5;
    std::int16_t count = 0;
    char codes[3] = {' ', ' ', ' '};
    GEODWD(&w, &s, &e, &n, &thin, &count, codes);
    std::vector<float> points(2 * std::size_t(kCapacity));
    // Reads lines until bit 0 of end is set; the cap of 600 calls bounds the loop if it never is.
    for (int call = 0; call < 600; ++call) {
        std::int16_t unit = 1;
        std::int32_t capacity = kCapacity, id = 0, got = 0, end = 0;
        char lineKind = ' ';
        GEOLIW(&unit, points.data(), &capacity, &id, &got, &lineKind, &end);
        if (end & 1)
            return;
    }
}

void runFresh(const std::function<void()>& calls)
{
    geo::LibraryState& state = geo::libraryState();
    // The state is reset in place, so references to the singleton held elsewhere stay valid while
    // its contents return to their defaults.
    std::destroy_at(&state);
    std::construct_at(&state);
    geo::errorRecord() = geo::ErrorRecord();
    try {
        std::int32_t unit = 20;
        // The unit is set before the batch, so every call starts from the same unit setting.
        WDBUNIT(&unit);
        calls();
    } catch (const geo::FatalEnd&) {
        // the library's fatal report: the process would end here
    }
}

}  // namespace geofuzz
