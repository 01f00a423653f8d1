#include "tests/support/ClockReaders.h"
#include "server/Clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace tallora::test {

namespace {

// The tests that read the program's clock, in the program that reads it or in a program of ours
// it starts: only those can give another result on another day (the program reads today through
// that clock alone, and the tests through the program). TALLORA_CLOCK_READERS=DIR writes their
// names, one a line, to DIR/<test program>.txt when the program ends; a test suite whose set-up
// or tear-down outside its tests reads the clock is written whole ("Suite.*"), and a program that
// reads it outside every suite (a static's start, an environment's set-up) is written whole ("*").
class ClockReaders : public ::testing::EmptyTestEventListener {
public:
    explicit ClockReaders(const QString& dir) : m_dir(dir)
    {
        QDir().mkpath(dir);
        m_list = QDir(dir).filePath(Program() + QStringLiteral(".txt"));
        m_mark = QDir(dir).filePath(QStringLiteral("%1.%2.mark").arg(Program()).arg(QCoreApplication::applicationPid()));
        QFile::remove(m_mark);
        qputenv("TALLORA_CLOCK_READ_MARK", QFile::encodeName(m_mark));
        // (m_reads stays 0: a read before the first suite is one outside every suite)
    }
    // The list's name: the program's, and the filter it was started with when it runs a part of
    // its tests (a shard of ctest's), so that each part has a list of its own.
    static QString Program()
    {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString filter = QString::fromStdString(GTEST_FLAG_GET(filter));
        if (filter == QLatin1String("*")) return program;
        return program + QLatin1Char('.') +
               QString::fromLatin1(QCryptographicHash::hash(filter.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    }

    void OnTestSuiteStart(const ::testing::TestSuite& suite) override
    {
        if (Read()) m_readers << QStringLiteral("*");
        m_suite = QString::fromUtf8(suite.name());
        Begin();
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (Read()) m_readers << m_suite + QStringLiteral(".*");
        Begin();
    }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (Read()) m_readers << QStringLiteral("%1.%2").arg(QString::fromUtf8(test.test_suite_name()), QString::fromUtf8(test.name()));
        Begin();
    }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override
    {
        if (Read()) m_readers << m_suite + QStringLiteral(".*");
        Begin();
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        if (Read()) m_readers << QStringLiteral("*");
        QFile::remove(m_mark);
        QFile out(m_list);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        QStringList names(m_readers.begin(), m_readers.end());
        names.sort();
        QTextStream(&out) << names.join(QLatin1Char('\n')) << '\n';
    }

private:
    void Begin()
    {
        QFile::remove(m_mark);
        qputenv("TALLORA_CLOCK_READ_MARK", QFile::encodeName(m_mark));
        m_reads = tallora::server::ClockReads();
    }
    bool Read() const { return tallora::server::ClockReads() != m_reads || QFileInfo::exists(m_mark); }

    QString m_dir, m_list, m_mark, m_suite;
    quint64 m_reads = 0;
    QSet<QString> m_readers;
};

} // namespace

// Only the tests the list names (a run at another day need not repeat the others); every test
// when the program has no list, or one older than the program.
void OnlyClockReaders(const QString& dir)
{
    QFile list(QDir(dir).filePath(ClockReaders::Program() + QStringLiteral(".txt")));
    // (the tests the list names passed the program's own filter when it was written)
    // (a list older than the program was made by another build of it: its tests may have changed)
    if (QFileInfo(list).lastModified() < QFileInfo(QCoreApplication::applicationFilePath()).lastModified()) return;
    if (!list.open(QIODevice::ReadOnly)) return;
    QStringList names;
    for (const QByteArray& line : list.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) names << QString::fromUtf8(line.trimmed());
    // (with none, a filter that no test passes)
    const QString filter = names.isEmpty() ? QStringLiteral("-*") : names.join(QLatin1Char(':'));
    GTEST_FLAG_SET(filter, filter.toStdString());
}

void WatchClockReaders(const QString& dir) { ::testing::UnitTest::GetInstance()->listeners().Append(new ClockReaders(dir)); }

} // namespace tallora::test
