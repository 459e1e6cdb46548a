/*
 * Sets up temporary folders that a map library reads and points the library at them through
 * environment variables. The constructor makes four subfolders and writes a settings file naming
 * the data and local ones. placeOf() routes a file name to its subfolder for write() and
 * writeFifo(). use() changes the environment, and runWithMaps calls it only inside the child, so
 * the test process's variables stay as they were.
 */
#include "MapFolder.h"

#include "geolib/tools/MapFileBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

MapFolder::MapFolder()
{
    for (const char* folder : {"windows", "data", "local", "nodrive"})
        fs::create_directories(m_dir.path() / folder);
    m_dir.write("windows/VINTAR_SOFT.INI",
                mapfiles::settingsFile((m_dir.path() / "data").string(), (m_dir.path() / "local").string()));
}

fs::path MapFolder::placeOf(const std::string& name) const
{
    // "VINTAR_SOFT.INI" goes to windows, any name starting "LCL" (such as "LCLPNT1.BIN") to local,
    // and every other name, such as "X.BIN", to data.
    const char* folder = name == "VINTAR_SOFT.INI" ? "windows" : name.starts_with("LCL") ? "local" : "data";
    return m_dir.path() / folder / name;
}

void MapFolder::write(const std::string& name, const std::string& bytes) const
{
    // The routed place is turned back into a path relative to the folder for TempDir::write.
    m_dir.write(fs::relative(placeOf(name), m_dir.path()).string(), bytes);
}

void MapFolder::writeFifo(const std::string& name) const
{
    const fs::path place = placeOf(name);
    // mkfifo fails on an existing name, so any earlier file is removed first. A failure is only
    // printed, not thrown.
    fs::remove(place);
    if (mkfifo(place.c_str(), 0600) != 0)
        std::perror(place.c_str());
}

void MapFolder::writeOnDrives(const std::string& name, const std::string& bytes) const
{
    m_dir.write("nodrive/" + name, bytes);
}

void MapFolder::use() const
{
    setenv("WINDIR", (m_dir.path() / "windows").c_str(), 1);
    // Every search drive points at the same folder, which holds only what writeOnDrives put there.
    for (const char* drive : {"TAVU_DRIVE_C", "TAVU_DRIVE_M", "TAVU_DRIVE_N", "TAVU_DRIVE_R"})
        setenv(drive, (m_dir.path() / "nodrive").c_str(), 1);
}

ChildResult runWithMaps(const MapFolder& folder, const std::function<std::string()>& body, unsigned limitSeconds)
{
    return runInChild([&folder, &body, limitSeconds] {
        alarm(limitSeconds);  // a reader caught in a loop ends the child, not the test run
        folder.use();
        const std::string findings = body();
        // The findings go to stdout, the channel the parent reads as the child's output.
        std::fwrite(findings.data(), 1, findings.size(), stdout);
    });
}

std::string fatalOutput(const std::string& routine, const std::string& lines)
{
    return " --- Error in routine " + routine + "\n" + lines + " >>>> CANCELR - ABNORMAL END\n";
}

std::string messageLine(const std::string& line)
{
    // The line is padded with spaces to 60 characters: "ABC" gets 57 of them.
    return line + std::string(60 - line.size(), ' ') + "\n";
}

}  // namespace testing_support
