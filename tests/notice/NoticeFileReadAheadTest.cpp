// The notice file read ahead on a thread of its own gives what the reader gives one notice after
// another: the same records, reports, refusals of the HEAD sections and line numbers, whatever
// the file holds, and it lets go of its thread at any point. Where no thread can be started, it
// gives the same, read on the caller's thread.
#include "notice/NoticeFileReadAhead.h"
#include "support/ProcessLimit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using notice::NoticeRead;
using notice::NoticeRecord;

// What a reader had to say after a notice.
struct Seen {
    bool more = false;
    NoticeRecord rec;
    NoticeRead read;
    std::string headReport;
    std::int64_t lineNo = 0;
    bool readFailed = false;
    std::string readError;
    bool operator==(const Seen& o) const
    {
        return more == o.more && rec == o.rec && read.number == o.read.number && read.complete == o.read.complete &&
               read.report == o.read.report && headReport == o.headReport && lineNo == o.lineNo &&
               readFailed == o.readFailed && readError == o.readError;
    }
};

// The notices of `text` after its first, read one by one.
std::vector<Seen> readAlone(const std::string& text)
{
    notice::NoticeFileReader reader;
    NoticeRecord rec;
    reader.openNtcBytes(text, rec);
    NoticeRead read;
    std::vector<Seen> seen;
    if (!reader.readNextNotice(rec, read))
        return seen;
    for (bool more = true; more;) {
        more = reader.readNextNotice(rec, read);
        seen.push_back({more, rec, read, reader.headReport(), reader.lineNo(), reader.readFailed(), reader.readError()});
    }
    return seen;
}

// The same, read ahead from the first notice on.
std::vector<Seen> readAhead(const std::string& text)
{
    notice::NoticeFileReader reader;
    NoticeRecord first;
    reader.openNtcBytes(text, first);
    NoticeRead read;
    std::vector<Seen> seen;
    if (!reader.readNextNotice(first, read))
        return seen;
    notice::NoticeFileReadAhead ahead(reader, first);
    auto rec = std::make_unique<NoticeRecord>(first);
    for (bool more = true; more;) {
        more = ahead.readNextNotice(rec, read);
        seen.push_back({more, *rec, read, ahead.headReport(), ahead.lineNo(), ahead.readFailed(), ahead.readError()});
    }
    return seen;
}

std::string notices(int count, int from = 0)
{
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += "<NOTICE>\nt_notice_type = T01\nt_action = ADD\nt_freq_assgn = " + std::to_string(88 + i) +
                "\nt_site_name = SITE " + std::to_string(i) + "\n</NOTICE>\n";
    return text;
}

}  // namespace

TEST(NoticeFileReadAhead, GivesWhatTheReaderGivesNoticeByNotice)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string head = "<HEAD>\nt_adm = F\nt_email_addr = a@b.fr\n</HEAD>\n";
    const Case cases[] = {
        Case{"more notices than are read ahead", head + notices(60)},
        Case{"a HEAD between notices, one refused line in it, and one after the last",
             head + notices(20) + "<HEAD>\nt_adm = D\nt_adm = E\n</HEAD>\n" + notices(20, 20) +
                 "<HEAD>\nt_adm = I\n</HEAD>\n"},
        Case{"a notice cut short by the next one, and one by the end of the file",
             head + notices(3) + "<NOTICE>\nt_notice_type = T02\n<COORDINATION>\nt_adm = F\n" + notices(2, 3) +
                 "<NOTICE>\nt_notice_type = T01\n"},
        Case{"lines the reader refuses in a notice", head + notices(2) +
                                                        "<NOTICE>\nt_notice_type = T01\nt_long = +0AB4900\n"
                                                        "t_long = +0010203\n</NOTICE>\n" + notices(2, 5)},
        Case{"a file of one notice", head + notices(1)},
    };
    testing_support::checkWithAndWithoutThreads([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<Seen> alone = readAlone(c.text);
            const std::vector<Seen> ahead = readAhead(c.text);
            ASSERT_EQ(ahead.size(), alone.size());
            for (std::size_t i = 0; i < alone.size(); ++i)
                EXPECT_TRUE(ahead[i] == alone[i])
                    << "after notice " << alone[i].read.number << ", the " << i << "th read";
        }
    });
}

// Its thread waits for room while notices are stored; ended at any point, or closed, it lets go
// of the thread and of the file, as it does of the file where it had no thread.
TEST(NoticeFileReadAhead, EndsAtAnyPointWhileItsThreadWaitsForRoom)
{
    testing_support::checkWithAndWithoutThreads([] {
        for (const int taken : {0, 1, 30, 200}) {
            SCOPED_TRACE(std::to_string(taken) + " notices taken");
            for (const bool closed : {false, true}) {
                notice::NoticeFileReader reader;
                NoticeRecord first;
                reader.openNtcBytes(notices(101), first);
                NoticeRead read;
                ASSERT_TRUE(reader.readNextNotice(first, read));
                auto rec = std::make_unique<NoticeRecord>(first);
                {
                    notice::NoticeFileReadAhead ahead(reader, first);
                    int got = 0;
                    while (got < taken && ahead.readNextNotice(rec, read))
                        ++got;
                    EXPECT_EQ(got, std::min(taken, 100));
                    if (closed) {
                        ahead.close();
                        EXPECT_FALSE(ahead.readNextNotice(rec, read)) << "nothing after the close";
                    }
                }
                if (closed) {
                    EXPECT_FALSE(reader.readNextNotice(first, read)) << "the file was closed";
                }
            }
        }
    });
}
