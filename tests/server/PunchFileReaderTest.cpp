// The punch-file reader: line ends of every kind, a file fed in pieces, and the size cap counted
// while reading.
#include "server/PunchFile.h"
#include "server/ResultSet.h"

#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallora::server;

namespace {

std::vector<QStringList> Punches(const PunchFileContents& c)
{
    std::vector<QStringList> out;
    for (const FilePunch& p : c.punches) out.push_back({p.badge, p.when, p.type});
    return out;
}

const std::vector<QStringList> kThree = {{"1", "2027-01-05 07:55:12", "I"},
                                         {"1", "2027-01-05 17:02:00", "O"},
                                         {"2", "2027-01-05 08:20:00", "I"}};

QByteArray Attlog(const char* eol)
{
    const QByteArray e(eol);
    return "  1\t2027-01-05 07:55:12\t1\t0" + e + "  1\t2027-01-05 17:02:00\t1\t1" + e + e + "not a punch" + e +
           "  2\t2027-01-05 08:20:00\t1\t0" + e;
}

TEST(PunchFileReader, EveryLineEndReadsEveryLineWholeOrInPieces)
{
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        {"LF", Attlog("\n")},
        {"CRLF", Attlog("\r\n")},
        {"CR", Attlog("\r")},
        {"CR, no last line end", Attlog("\r").chopped(1)},
        {"mixed", "\xEF\xBB\xBF  1\t2027-01-05 07:55:12\t1\t0\r  1\t2027-01-05 17:02:00\t1\t1\r\n\nnot a punch\n"
                  "  2\t2027-01-05 08:20:00\t1\t0"},
        {"CSV, CR", "badge,datetime,status\r1,2027-01-05 07:55:12,0\r1,2027-01-05 17:02,1\rnot a punch\r"
                    "1,2027-01-05 17:02,1\r2,01/05/2027 08:20:00,I\r"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        std::vector<QStringList> want = kThree;
        if (QByteArray(f.name).startsWith("CSV")) want[1][1] = "2027-01-05 17:02:00";
        const PunchFileContents whole = ReadPunchFile(f.content);
        EXPECT_EQ(Punches(whole), want);
        EXPECT_EQ(whole.unreadable, 1);
        // byte by byte: a CRLF or the byte-order mark split between two pieces is still one
        PunchFileReader reader;
        for (qsizetype i = 0; i < f.content.size(); ++i) reader.Feed(QByteArrayView(f.content).sliced(i, 1));
        const PunchFileContents pieces = reader.Finish();
        EXPECT_EQ(Punches(pieces), want);
        EXPECT_EQ(pieces.unreadable, whole.unreadable);
        EXPECT_EQ(pieces.duplicates, whole.duplicates);
    }
}

// An attlog line as its fields say, whatever its place in the file: as a file's first line, and
// after another punch (where a line in the clocks' own form is read from its bytes).
TEST(PunchFileReader, AnAttlogLineReadsTheSameAnywhereInTheFile)
{
    const struct {
        const char* line;
        const char* type;   // the punch's type; null for an unreadable line
        const char* when = "2027-01-05 07:55:12";
    } lines[] = {
        {"  7\t2027-01-05 07:55:12\t1\t0", "I"},
        {"7\t2027-01-05 07:55:12\t1\t1\t1\t0", "O"},
        {"7\t2027-01-05 07:55:12\t1\t4", "I"},
        {"7\t2027-01-05 07:55:12\t1\t5", "O"},
        {"7\t2027-01-05 07:55:12\t1\t9", "X"},
        {"7\t2027-01-05 07:55:12\t1\t12", "X"},
        {"7\t2027-01-05 07:55:12\t1\t 1", "O"},
        {"7\t2027-01-05 07:55:12\t1\to", "O"},
        {"7 \t2027-01-05 07:55:12\t1\t0", "I"},
        {"7\t 2027-01-05 07:55:12 \t1\t0", "I"},
        {"7\t2027-01-05 07:55:12\t\xC3\xA9\t0", "I"},
        {"7\t2028-02-29 23:59:59\t1\t0", "I", "2028-02-29 23:59:59"},
        {"7\t2027-02-29 08:00:00\t1\t0", nullptr},
        {"7\t0000-01-05 07:55:12\t1\t0", nullptr},
        {"7\t2027-01-05 24:00:00\t1\t0", nullptr},
        {"7\t2027-01-05 07:60:00\t1\t0", nullptr},
        {"7\t2027-01-05 07:55:60\t1\t0", nullptr},
        {"7\t2027-01-05 07:55\t1\t0", nullptr},
        {"7\t2027-01-05T07:55:12\t1\t0", nullptr},
        {"7\t01/05/2027 07:55:12\t1\t0", nullptr},
        {"7a\t2027-01-05 07:55:12\t1\t0", nullptr},
        {"\t2027-01-05 07:55:12\t1\t0", nullptr},
        {"7\t2027-01-05 07:55:12\t1", nullptr},
        {"7\t2027-01-05 07:55:12\t1\t", nullptr},
        {"7\t2027-01-05 07:55:12\t1\tZ", nullptr},
    };
    const QByteArray before = "1\t2027-01-04 07:00:00\t1\t0\n";
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const std::vector<QStringList> want =
            l.type ? std::vector<QStringList>{{"7", l.when, l.type}} : std::vector<QStringList>{};
        const PunchFileContents first = ReadPunchFile(QByteArray(l.line) + "\n");
        EXPECT_EQ(Punches(first), want);
        EXPECT_EQ(first.unreadable, l.type ? 0 : 1);
        PunchFileContents after = ReadPunchFile(before + l.line + "\n");
        ASSERT_FALSE(after.punches.empty());
        after.punches.erase(after.punches.begin());
        EXPECT_EQ(Punches(after), want);
        EXPECT_EQ(after.unreadable, first.unreadable);
    }
}

TEST(PunchFileReader, ALineLongerThanAnyPunchIsOneUnreadableLine)
{
    const QByteArray content = QByteArray(100000, 'x') + "\n  2\t2027-01-05 08:20:00\t1\t0\n" + QByteArray(5000, '\0');
    const PunchFileContents c = ReadPunchFile(content);
    EXPECT_EQ(Punches(c), (std::vector<QStringList>{{"2", "2027-01-05 08:20:00", "I"}}));
    EXPECT_EQ(c.unreadable, 2);
}

// A punch is a duplicate when an earlier line of the file has its machine number, date-time and
// status, whatever lay between them: checked against a plain set of every line read, for files in
// time order, in reverse, and with lines of the past in between.
TEST(PunchFileReader, ADuplicateIsToldInAnyOrderOfTheLines)
{
    // three machine numbers, a few minutes, statuses 0, 1 and 3 (0 and 3 both read "I")
    std::vector<QByteArray> lines;
    for (int minute = 0; minute < 6; ++minute)
        for (const char* badge : {"5", "6", "7"})
            for (const char* status : {"0", "1", "3"})
                lines.push_back(QByteArray(badge) + "\t2027-01-05 08:0" + QByteArray::number(minute) + ":00\t1\t" + status);
    std::vector<QByteArray> reversed(lines.rbegin(), lines.rend());
    // each line again after the next few, and a later minute's lines before the earlier ones
    std::vector<QByteArray> mixed;
    for (size_t i = 0; i < lines.size(); ++i) {
        mixed.push_back(lines[i]);
        if (i >= 4) mixed.push_back(lines[i - 4]);
        if (i % 9 == 8) mixed.push_back(lines[lines.size() - 1 - i]);
    }
    const struct {
        const char* name;
        std::vector<QByteArray> lines;
    } files[] = {{"in time order, each line twice", [&] {
                      std::vector<QByteArray> twice;
                      for (const QByteArray& l : lines) twice.insert(twice.end(), {l, l});
                      return twice;
                  }()},
                 {"reversed, then in order", [&] {
                      std::vector<QByteArray> both = reversed;
                      both.insert(both.end(), lines.begin(), lines.end());
                      return both;
                  }()},
                 {"mixed", mixed}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        QByteArray content;
        QSet<QByteArray> seen;
        std::vector<QStringList> want;
        int duplicates = 0;
        for (const QByteArray& l : f.lines) {
            content += l + "\n";
            if (seen.contains(l)) {
                ++duplicates;
                continue;
            }
            seen.insert(l);
            const QList<QByteArray> parts = l.split('\t');
            want.push_back({QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]), parts[3] == "1" ? "O" : "I"});
        }
        ASSERT_GT(duplicates, 0);
        const PunchFileContents c = ReadPunchFile(content);
        EXPECT_EQ(Punches(c), want);
        EXPECT_EQ(c.duplicates, duplicates);
    }
}

TEST(PunchFileReader, TheSizeCapIsCountedWhileReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("attlog.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray content = Attlog("\n");
    file.write(content);
    file.close();
    EXPECT_EQ(ReadPunchFileAt(path, content.size()).punches.size(), 3u);
    EXPECT_THROW(ReadPunchFileAt(path, content.size() - 1), ServerError);
    // a file whose size reads as 0 and that goes on and on
    if (QFile::exists("/proc/self/pagemap")) {
        EXPECT_EQ(QFileInfo("/proc/self/pagemap").size(), 0);
        try {
            ReadPunchFileAt(QStringLiteral("/proc/self/pagemap"), 4 * 1024 * 1024);
            ADD_FAILURE() << "read without end";
        } catch (const ServerError& e) {
            // too large, or not readable for this process: either way it ends
            SUCCEED() << e.what();
        }
    }
}

// Only a regular file of a disk is read, and nothing the reader opens makes it wait: a pipe
// without a writer, or a file of the kernel's such as /proc/kmsg (which waits for the kernel's next
// message), is refused at once. Each read runs in a child process, so that a wait shows as one.
TEST(PunchFileReader, OnlyARegularFileIsReadAndNothingWaits)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("clock.pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList paths{fifo, QStringLiteral("/proc/self/status")};
    if (QFileInfo(QStringLiteral("/proc/kmsg")).isReadable()) paths << QStringLiteral("/proc/kmsg");
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                ReadPunchFileAt(path);
            } catch (const ServerError& e) {
                ::_exit(QString::fromUtf8(e.what()).contains(QStringLiteral("is not a file")) ? 0 : 2);
            }
            ::_exit(1);
        }
        ASSERT_GT(child, 0);
        int status = -1;
        for (int waited = 0; waited < 5000 && ::waitpid(child, &status, WNOHANG) == 0; waited += 10) ::usleep(10000);
        if (status == -1) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ADD_FAILURE() << "the read waited";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    }
}

} // namespace

