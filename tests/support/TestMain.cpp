#include "platform/ui/ScriptedMessages.h"
#include "tests/support/ClockReaders.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // An unexpected message box fails the test that raised it.
    tallora::ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    // Which tests read the clock (scripts/test.sh), or only those (scripts/test-dates.sh).
    if (const QString dir = qEnvironmentVariable("TALLORA_CLOCK_READERS"); !dir.isEmpty()) tallora::test::WatchClockReaders(dir);
    if (const QString dir = qEnvironmentVariable("TALLORA_ONLY_CLOCK_READERS"); !dir.isEmpty()) tallora::test::OnlyClockReaders(dir);
    return RUN_ALL_TESTS();
}
