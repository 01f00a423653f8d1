// The administrator's password never has to stay on the command line.
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

StartOptions Read(const QStringList& args, const QString& input = {}, const QString& environment = {})
{
    QCommandLineParser parser;
    AddStartOptions(parser, "/home/u/tallora.db");
    EXPECT_TRUE(parser.parse(QStringList{"tallora"} + args)) << parser.errorText().toStdString();
    QString text = input;
    QTextStream in(&text);
    return ReadStartOptions(parser, in, environment);
}

} // namespace

TEST(StartOptions, ThePasswordComesFromStandardInputOrTheEnvironment)
{
    const StartOptions piped = Read({"--demo", "--admin-password-stdin"}, "from stdin\nsecond line\n", "from env");
    EXPECT_EQ(piped.adminPassword, "from stdin");
    EXPECT_FALSE(piped.createOnly);
    EXPECT_TRUE(piped.demo);

    const StartOptions env = Read({"--demo"}, {}, "from env");
    EXPECT_EQ(env.adminPassword, "from env");
    EXPECT_FALSE(env.createOnly);
    EXPECT_EQ(env.database, "/home/u/tallora.db");
}

TEST(StartOptions, APasswordOnTheCommandLineOnlyCreatesTheDatabase)
{
    const StartOptions o = Read({"--demo", "--admin-password", "on the line", "--database", "/tmp/t.db"}, {}, "from env");
    EXPECT_EQ(o.adminPassword, "on the line");
    EXPECT_TRUE(o.passwordOnCommandLine);
    EXPECT_TRUE(o.createOnly);   // the program ends once the database is made
    EXPECT_EQ(o.database, "/tmp/t.db");
}
