#pragma once

// What the benchmarks share: a user who answers Yes and sees nothing, and notice files and
// databases of television notices with full antenna lists.
#include "database/DbConnection.h"
#include "database/NoticeStore.h"
#include "notice/NoticeFileReader.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

/// Seconds that `work` takes.
template <class Work>
double timed(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class SilentPrompter : public platform::Prompter {
public:
    int shown = 0;
    void message(const std::string&, const std::string&, platform::Icon) override { ++shown; }
    bool askYesNo(const std::string&, const std::string&, Default) override { return true; }
    void beep() override {}
    void showTextFile(const std::string&, std::function<void()>) override {}
    std::optional<std::string> pickOpenFile(const std::string&) override { return std::nullopt; }
};

/// 13 coordinating administrations, 36 heights and 36 attenuations of each polarisation,
/// as notice file lines ending in `eol`.
inline std::string antennaSections(const std::string& eol)
{
    std::string text = "<COORDINATION>" + eol;
    for (int i = 0; i < 13; ++i)
        text += "t_adm = A" + std::to_string(i) + eol;
    text += "</COORDINATION>" + eol;
    for (const char* s : {"ANT_HGT", "ANT_DIAGR_H", "ANT_DIAGR_V"}) {
        text += std::string("<") + s + ">" + eol;
        for (int k = 0; k < 36; ++k)
            text += std::string(s[4] == 'H' ? "t_eff_hgt@azm" : "t_attn@azm") + std::to_string(k * 10) + " = " +
                    std::to_string(k % 9) + eol;
        text += std::string("</") + s + ">" + eol;
    }
    return text;
}

/// Two digits of `n`, with a leading zero.
inline std::string twoDigits(int n)
{
    return std::string(n < 10 ? "0" : "") + std::to_string(n);
}

/// A notice file of `notices` television notices with the lists of `antennaSections`, no two
/// alike: frequencies 470.00 to 869.99, and a place of its own for each (up to 648,000 notices),
/// so that the duplicate check finds none.
inline void writeNoticeFile(const std::filesystem::path& path, int notices)
{
    const std::string antenna = antennaSections("\r\n");
    std::ofstream out(path, std::ios::binary);
    out << "<HEAD>\r\nt_adm = F\r\nt_email_addr = bench@example.org\r\n</HEAD>\r\n";
    for (int i = 0; i < notices; ++i) {
        const std::string degrees = std::to_string(i / 3600 % 180);
        out << "<NOTICE>\r\nt_remarks = generated notice " << i << "\r\nt_notice_type = T02\r\nt_action = MODIFY\r\n"
            << "t_fragment = GE89\r\nt_adm_ref_id = TV-" << i << "\r\nt_site_name = SITE " << i
            << "\r\nt_ctry = F\r\nt_freq_assgn = " << 470 + i % 400 << "." << twoDigits(i / 400 % 100)
            << "\r\nt_long = +" << std::string(3 - degrees.size(), '0') << degrees << twoDigits(i / 60 % 60)
            << twoDigits(i % 60) << "\r\nt_lat = +45" << twoDigits(i / 7 % 60) << "30\r\nt_polar = M\r\n"
            << "t_erp_h_dbw = 40\r\nt_erp_v_dbw = 37\r\nt_op_hh_fr = 06:00\r\nt_op_hh_to = 23:30\r\n"
            << "t_trg_freq_assgn = 471.25\r\n" << antenna << "</NOTICE>\r\n";
    }
}

/// Stores the notices of a notice file in one transaction, as the import stores them but without
/// its checks; false, saying why on stderr, when one cannot be stored.
inline bool storeNoticeFile(const std::filesystem::path& file, db::Connection& conn, platform::Prompter& prompter)
{
    notice::NoticeFileReader reader;
    notice::NoticeRecord rec;
    std::string error;
    if (!reader.openNtcTxtFile(file.string(), rec, error) || !conn.exec("BEGIN")) {
        std::fprintf(stderr, "cannot store %s: %s\n", file.string().c_str(), error.c_str());
        return false;
    }
    notice::NoticeRead read;
    database::ContourOutcome outcome;
    while (reader.readNextNotice(rec, read)) {
        if (!database::storeNtc(rec, conn, outcome, false, prompter.report())) {
            std::fprintf(stderr, "cannot store notice %d\n", int(read.number));
            return false;
        }
    }
    return conn.exec("COMMIT");
}

/// A television notice with 127 rows: the notice, its target, operating period, three remark
/// rows and the lists of `antennaSections`.
inline notice::NoticeRecord televisionNotice()
{
    const std::string text = "<HEAD>\nt_adm = F\n</HEAD>\n<NOTICE>\nt_notice_type = T02\nt_action = MODIFY\n"
                             "t_fragment = GE89\nt_adm_ref_id = TV-1\nt_ctry = F\nt_site_name = LYON\n"
                             "t_freq_assgn = 479.25\nt_long = +0044930\nt_lat = +454530\nt_polar = M\n"
                             "t_erp_h_dbw = 40\nt_erp_v_dbw = 37\nt_op_hh_fr = 06:00\nt_op_hh_to = 23:30\n"
                             "t_trg_freq_assgn = 471.25\nt_remarks = " + std::string(200, 'r') + "\n" +
                             antennaSections("\n") + "</NOTICE>\n";
    notice::NoticeFileReader reader;
    notice::NoticeRecord rec;
    reader.openNtcBytes(text, rec);
    notice::NoticeRead read;
    reader.readNextNotice(rec, read);
    return rec;
}

/// The path of a benchmark's database of `notices` notices, in a folder of the temporary folder.
inline std::string databasePath(const char* folderName, int notices)
{
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    return (folder / ("bench" + std::to_string(notices) + ".mdb")).string();
}

/// Copies the template beside the program to `path` and opens it; says why on stderr when it cannot.
inline bool freshDatabase(const std::string& path, db::Connection& conn, platform::Prompter& prompter)
{
    if (database::copyTemplateDB(path, prompter.report()) && database::OpenDB(path, conn, prompter.report()))
        return true;
    std::fprintf(stderr, "cannot make %s (is the template beside the program?)\n", path.c_str());
    return false;
}

/// A database of `notices` notices of writeNoticeFile, made beside its notice file in a folder of
/// the temporary folder; "" (saying why on stderr) when it cannot be made.
inline std::string noticeDatabase(const char* folderName, int notices, platform::Prompter& prompter)
{
    const std::string path = databasePath(folderName, notices);
    const std::filesystem::path file = std::filesystem::path(path).replace_extension(".txt");
    writeNoticeFile(file, notices);
    db::Connection conn;
    const bool made = freshDatabase(path, conn, prompter) && storeNoticeFile(file, conn, prompter) && conn.close();
    std::filesystem::remove(file);
    return made ? path : std::string();
}

/// The batch sizes named on the command line, else `defaults`.
inline std::vector<int> batchSizes(int argc, char* argv[], std::vector<int> defaults = {10000, 40000})
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    return sizes.empty() ? defaults : sizes;
}

}  // namespace bench
