/*
 * Tests how data files are located: a settings file in the Windows folder may name a data folder,
 * and otherwise a fixed search runs over folders that stand in for drive letters. It also covers
 * how GEOGETF reports paths against a usable length, the fatal message for a missing file, and the
 * rule that only regular files are opened. The fixture clears and later restores the environment
 * variables it touches, makes drive folders C, M, N and R under a temporary tree, and points
 * WINDIR and the C, M and R drive variables at them. Tests that expect printed prompts, fatal ends
 * or a possible hang run their code in a child process.
 */
#include "tavu32d.h"

#include "core/FixedText.h"
#include "core/Settings.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Drives C, M, N and R and the Windows folder in a temporary tree; the environment is put back
// afterwards.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each value is saved before the variable is cleared, and an absent variable is stored as
        // nullopt so that TearDown can tell it apart from an empty one.
        for (const char* name : kVariables) {
            const char* v = std::getenv(name);
            m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        // N gets a folder but no TAVU_DRIVE_N variable, so a path on N: counts as a drive that is
        // not there.
        for (const char drive : {'C', 'M', 'N', 'R'})
            fs::create_directories(dir.path() / std::string(1, drive));
        fs::create_directories(dir.path() / "windows");
        setenv("WINDIR", (dir.path() / "windows").c_str(), 1);
        setenv("TAVU_DRIVE_C", (dir.path() / "C").c_str(), 1);
        setenv("TAVU_DRIVE_M", (dir.path() / "M").c_str(), 1);
        setenv("TAVU_DRIVE_R", (dir.path() / "R").c_str(), 1);
    }

    void TearDown() override
    {
        // A saved nullopt unsets the variable instead of setting it to an empty string.
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // Creates the parent folders, then writes the placeholder contents through TempDir::write,
    // which takes a path relative to the temporary root. Returns the absolute path.
    fs::path file(const std::string& relative)
    {
        const fs::path p = dir.path() / relative;
        fs::create_directories(p.parent_path());
        dir.write(fs::relative(p, dir.path()).string(), "data");
        return p;
    }

    // The settings file goes into the folder that WINDIR points at.
    void settings(const std::string& text) { dir.write("windows/VINTAR_SOFT.INI", text); }

    // GEOGETF on a name, with the given usable length.
    std::pair<bool, std::string> getFile(const std::string& name, int32_t length = 124)
    {
        // GEOGETF takes a 124-character blank-padded field and writes the found path back into the
        // same buffer; the result is trimmed of that padding, and a found flag of -1 means the
        // file was found.
        char path[124];
        geo::toFixed(path, 124, name);
        int32_t found = 0;
        GEOGETF(&length, path, &found);
        return {found == -1, std::string(geo::trimRight(std::string(path, 124)))};
    }

    TempDir dir;

private:
    // TAVU_DRIVE_D is listed so that the one test that sets it leaves nothing behind.
    static constexpr const char* kVariables[] = {"WINDIR", "TAVU_DRIVE_C", "TAVU_DRIVE_M", "TAVU_DRIVE_N",
                                                 "TAVU_DRIVE_R", "TAVU_DRIVE_D"};
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

TEST_F(Settings, TheConfiguredFolderComesFirstWithOrWithoutItsSeparator)
{
    const fs::path data = file("data/MYFILE.DAT");
    file("C/GEO/MYFILE.DAT");
    for (const std::string& folder : {(dir.path() / "data").string(), (dir.path() / "data").string() + "\\",
                                     (dir.path() / "data").string() + "/"}) {
        // Only the [TAVU] section counts, so the same key under [Other] is ignored; the key is
        // matched regardless of case, blanks around the value are trimmed, CRLF line ends are
        // read, and the folder wins over the copy on drive C.
        settings("; maps\r\n[Other]\r\nTAVU_DataFileDir=/nowhere\r\n[TAVU]\r\n  tavu_datafiledir = " + folder +
                 "  \r\n");
        EXPECT_EQ(getFile("MYFILE.DAT"), std::make_pair(true, data.string())) << folder;
    }
}

TEST_F(Settings, AFolderWithoutTheFileFallsThroughToTheDriveSearch)
{
    // The configured folder exists in the settings but does not hold the file.
    settings("[TAVU]\nTAVU_DataFileDir=" + (dir.path() / "empty").string() + "\n");
    const fs::path onR = file("R/GEO/GEOPNT1.BIN");
    EXPECT_EQ(geo::locateFile("XP"), onR.string());
    const fs::path onC = file("C/TAVU/GEOPNT1.BIN");
    file("M/GEO/GEOPNT1.BIN");
    // With GEOPNT1.BIN on C, M and R, the copy on C is found even though it was written last.
    EXPECT_EQ(geo::locateFile("XP"), onC.string()) << "drive C comes before M and R";
    // Within drive C, VINTAR_SOFT/TAVU is searched before TAVU.
    const fs::path first = file("C/VINTAR_SOFT/TAVU/GEOPNT1.BIN");
    EXPECT_EQ(geo::locateFile("XP"), first.string()) << "folders in their order within a drive";
}

TEST_F(Settings, LocalFilesUseTheirOwnFolderOnly)
{
    file("main/LCLIDX1.BIN");
    settings("[TAVU]\nTAVU_DataFileDir=" + (dir.path() / "main").string() + "\n");
    // A local file placed only in the main data folder is not found, giving an empty path.
    EXPECT_EQ(geo::locateFile("XLI"), "") << "the main data folder is not for local files";
    const fs::path local = file("local/LCLIDX1.BIN");
    // The local folder value is quoted here, and the quotes are read as part of the syntax rather
    // than the path.
    settings("[TAVU]\nTAVU_DataFileDir=" + (dir.path() / "main").string() + "\nLocal_DataFileDir=\"" +
             (dir.path() / "local").string() + "\"\n");
    EXPECT_EQ(geo::locateFile("XLI"), local.string());
}

TEST_F(Settings, WindowsPathsAndLetterCaseAreFound)
{
    setenv("TAVU_DRIVE_D", (dir.path() / "D").c_str(), 1);
    const fs::path maps = file("D/Maps/Tavu/geoidx1.bin");
    // The drive letter maps through TAVU_DRIVE_D, and MAPS\TAVU\GEOIDX1.BIN still finds
    // Maps/Tavu/geoidx1.bin despite the different letter case.
    settings("[TAVU]\nTAVU_DataFileDir=D:\\MAPS\\TAVU\n");
    EXPECT_EQ(geo::locateFile("XI"), maps.string());
    EXPECT_EQ(geo::findFile("N:\\GEO\\GEOIDX1.BIN"), std::nullopt) << "a drive that is not there";
}

TEST_F(Settings, GetFileReportsOnlyPathsThatFit)
{
    const fs::path geo = file("R/GEO/NAMES.TXT");
    const std::size_t length = geo.string().size();
    // A usable length exactly equal to the path's length is enough; one character less reports not
    // found and leaves the given name in the buffer.
    EXPECT_EQ(getFile("NAMES.TXT", int32_t(length)), std::make_pair(true, geo.string()));
    EXPECT_EQ(getFile("NAMES.TXT", int32_t(length - 1)), std::make_pair(false, std::string("NAMES.TXT")));
    EXPECT_FALSE(getFile("NAMES.TXT", 0).first);
    EXPECT_EQ(getFile("MISSING.TXT"), std::make_pair(false, std::string("MISSING.TXT")));
}

TEST_F(Settings, AMissingDataFileIsFatal)
{
    const auto r = testing_support::runInChild([] { geo::locateFile("P"); });
    const std::string line = " Can not find the TAVU file: GEOPNT1.BIN";
    // The message line is padded with blanks to 60 characters before its newline.
    EXPECT_EQ(r.output, " --- Error in routine GEOFNM\n" + line + std::string(60 - line.size(), ' ') +
                            "\n >>>> CANCELR - ABNORMAL END\n");
    EXPECT_NE(r.status, 0);
}

TEST_F(Settings, NoSettingsFolderIsShownAndReadsAsNoSetting)
{
    const auto r = testing_support::runInChild([] {
        for (const char* name : {"WINDIR", "XDG_CONFIG_HOME", "HOME"})
            unsetenv(name);
        // The folder message and prompt are printed, the setting reads as empty, and the child
        // still exits with status 0.
        std::printf("[%s]\n", geo::readSetting(1, 128).c_str());
    });
    EXPECT_EQ(r.output, " GEOGID\n GetWindowsDirectory failed\n  Press return ...\n[]\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Settings, ASettingLongerThanTheFolderVariableIsShownAndReadsAsNoSetting)
{
    const fs::path onR = file("R/GEO/GEOPNT1.BIN");
    constexpr std::size_t kFolderVariable = 128;  // GEOFNM's folder, as long as its name
    for (const std::size_t length : {kFolderVariable, kFolderVariable + 1}) {
        const std::string base = dir.path().string() + "/";
        // Pads the folder with 'x' so that its full text is exactly `length` characters, which
        // puts one case on the limit and one just past it.
        const std::string folder = base + std::string(length - base.size(), 'x');
        const fs::path inFolder = file(fs::relative(fs::path(folder) / "GEOPNT1.BIN", dir.path()).string());
        settings("[TAVU]\nTAVU_DataFileDir=" + folder + "\n");
        const auto r = testing_support::runInChild([] { std::printf("[%s]\n", geo::locateFile("XP").c_str()); });
        const std::string shown = " TAVU_DataFileDir\n Value of entry name to long\n  Press return ...\n";
        // At 128 characters the configured folder is used; at 129 the message is printed and the
        // search falls back to the copy on drive R.
        EXPECT_EQ(r.output, length <= kFolderVariable ? "[" + inFolder.string() + "]\n" : shown + "[" + onR.string() + "]\n")
            << length;
    }
}

TEST_F(Settings, OnlyARegularFileIsOpenedAndNothingIsWaitedOn)
{
    const fs::path regular = file("data/GEOPNT1.BIN"), folder = dir.path() / "C", fifo = dir.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Row {
        fs::path path;
        bool opened;
    };
    // Only the regular file opens; the FIFO, a directory and a missing path are all refused.
    const Row rows[] = {{regular, true}, {fifo, false}, {folder, false}, {dir.path() / "missing", false}};
    for (const Row& row : rows) {
        const auto r = testing_support::runInChild([&row] {
            // If the open blocked, SIGALRM would end the child and its status check would fail.
            alarm(10);  // a FIFO that no one writes would hold an open for good
            std::FILE* f = geo::openRegularFile(row.path.string());
            std::printf("%s", f ? "opened" : "refused");
            if (f)
                std::fclose(f);
        });
        EXPECT_EQ(r.output, row.opened ? "opened" : "refused") << row.path;
        EXPECT_EQ(r.status, 0) << row.path;
    }
}
