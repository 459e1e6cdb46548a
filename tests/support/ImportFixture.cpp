/*
 * Runs the application's text import on files written into a temporary folder, then reads back
 * what it left. import() turns LF into CR LF and hands the text to importBytes(), which writes the
 * file, fills ImportOptions from the fixture's fields and keeps the result. reports() and scalar()
 * then read the duplicate reports in the folder and the database that the import left open in the
 * state. The free functions build the texts the tests feed in and compare with.
 */
#include "ImportFixture.h"

#include "app/core/NoticeImport.h"
#include "database/sqlite/Statement.h"
#include "support/NoticeDb.h"

#include <fstream>
#include <sstream>

namespace testing_support {

bool ImportFixture::import(const std::string& name, const std::string& text)
{
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return importBytes(name, crlf);
}

bool ImportFixture::importBytes(const std::string& name, const std::string& bytes)
{
    // Makes the folders of a name such as "sub/x.txt" before the file is written.
    std::filesystem::create_directories((dir.path() / name).parent_path());
    const auto path = dir.write(name, bytes);
    app::ImportOptions options;
    options.caption = " ZEL Ostrel KOLV Analog Version 1.03 / 02.11.2005";
    options.templateFile = templateDb();
    // The options are filled again on each call, so a test may change these fields between
    // imports.
    options.ended = ended;
    options.later = later;
    options.batchTime = batchTime;
    result = app::importTextFile(path.string(), state, status, prompter, options);
    // Only whether the file was opened is returned; everything else stays in result.
    return result.opened;
}

std::vector<std::string> ImportFixture::reports() const
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // Reports are told apart only by this piece of their file name. The directory iterator
        // gives no set order, so neither does the list.
        if (entry.path().filename().string().find("_duplicat_report_") == std::string::npos)
            continue;
        out.push_back(readFile(entry.path()));
    }
    return out;
}

std::string ImportFixture::scalar(const std::string& sql)
{
    db::Statement st(state.dbConnection, sql);
    return st.step() == db::Step::Row ? st.text(0) : std::string();
}

std::string stoppedByFiles(const std::string& database, const std::string& cause, int stored, int cut,
                           const std::string& nor)
{
    // stored 0 gives "No notice was stored", 1 the singular sentence, and 5 gives "5 notices were
    // stored and stay in it".
    const std::string kept = stored == 0   ? std::string("No notice was stored")
                             : stored == 1 ? std::string("1 notice was stored and stays in it")
                                           : std::to_string(stored) + " notices were stored and stay in it";
    return "The import into " + database + " was stopped because the database cannot be written any more: " +
           cause + ". " + kept + "; the notices of the file from No " + std::to_string(cut) + " on were not stored" +
           (nor.empty() ? std::string() : ", nor " + nor) + ".";
}

std::string noticeFile(const std::vector<std::string>& bodies)
{
    // Each body must end with its own line end, since "</NOTICE>" follows it directly.
    std::string text = "<HEAD>\nt_adm = F\n</HEAD>\n";
    for (const std::string& body : bodies)
        text += "<NOTICE>\n" + body + "</NOTICE>\n";
    return text;
}

}  // namespace testing_support
