#pragma once
// Pictures of screens for looking at them: saved when TALLORA_SCREENSHOTS names a folder
// (outside the sources), skipped otherwise.
#include <QDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace tallora::test {

inline void SaveScreenshot(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QTest::qWait(20);
    EXPECT_TRUE(w->grab().save(QDir(folder).filePath(name))) << name.toStdString();
}

} // namespace tallora::test
