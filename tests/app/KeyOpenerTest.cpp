// Every command key of the dispatcher has an opener once the program has registered its areas,
// except the keys listed below, whose screens or reports are not built yet. The list shrinks as
// they land: a listed key that has an opener fails too, so the list stays true.
#include "app/Screens.h"
#include "core/MainWindowHost.h"
#include "core/CommandTable.h"

#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

const QSet<QString> kNotBuiltYet = {
};

} // namespace

TEST(KeyOpeners, EveryKeyHasAnOpenerUnlessListedAsNotBuiltYet)
{
    ClearCommandRegistrations();
    RegisterScreensAndActions();

    QStringList missing;
    for (const CommandInfo& c : CommandTable::Rows()) {
        const bool has = HasOpener(c);
        if (!has)
            missing << c.key;
        if (kNotBuiltYet.contains(c.key))
            EXPECT_FALSE(has) << c.key.toStdString() << " has an opener now: take it off the not-built-yet list";
        else
            EXPECT_TRUE(has) << c.key.toStdString() << " has no opener and is not on the not-built-yet list";
    }
    for (const QString& key : kNotBuiltYet)
        EXPECT_TRUE(CommandTable::Find(key)) << key.toStdString() << " is no command key";

    std::printf("keys without an opener: %d\n%s\n", int(missing.size()), qPrintable(missing.join(QLatin1Char(' '))));
    std::fflush(stdout);

    ClearCommandRegistrations();
    SetMainWindowHost(nullptr);
}
