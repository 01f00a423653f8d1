// The committed list of the schema scripts (server/schema/SCRIPTS.sha256, in the format of
// sha256sum) against the scripts the server embeds: a script once listed is never edited, and a
// new script appends its line.
#include "server/SchemaScripts.h"
#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstring>
#include <utility>
#include <vector>

using namespace tallora::server;

namespace {

struct Listed {
    QString name;
    QString sha256;
};

// The lines "<sha256>  <name>" of the list; a line of another shape is kept with an empty sum.
std::vector<Listed> ReadList(const QString& text)
{
    std::vector<Listed> listed;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        const int blank = trimmed.indexOf(QLatin1Char(' '));
        if (blank != 64) {
            listed.push_back({trimmed, QString()});
            continue;
        }
        QString name = trimmed.mid(blank).trimmed();
        if (name.startsWith(QLatin1Char('*'))) name.remove(0, 1);   // sha256sum's binary mark
        listed.push_back({name, trimmed.left(64).toLower()});
    }
    return listed;
}

QString Sha256(const char* text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(text, static_cast<qsizetype>(std::strlen(text))), QCryptographicHash::Sha256)
            .toHex());
}

// What is wrong between the list and the scripts, one line per fault; empty when they agree.
QStringList Mismatches(const std::vector<Listed>& listed, const std::vector<SchemaScript>& scripts)
{
    QStringList faults;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const QString name = QString::fromLatin1(scripts[i].name);
        const QString sum = Sha256(scripts[i].sql);
        if (i >= listed.size()) {
            faults << QStringLiteral("%1 is not in server/schema/SCRIPTS.sha256: append its line \"%2  %1\"").arg(name, sum);
            continue;
        }
        if (listed[i].name != name) {
            faults << QStringLiteral("line %1 of server/schema/SCRIPTS.sha256 names %2 where the scripts have %3: "
                                     "a listed script is never renamed or removed, a new one appends its line")
                          .arg(i + 1)
                          .arg(listed[i].name, name);
            continue;
        }
        if (listed[i].sha256 != sum)
            faults << QStringLiteral("%1 was changed after it was listed (SHA-256 %2, listed %3): a script once "
                                     "applied is never edited; put the change in a new numbered script")
                          .arg(name, sum, listed[i].sha256);
    }
    for (std::size_t i = scripts.size(); i < listed.size(); ++i)
        faults << QStringLiteral("%1 is listed in server/schema/SCRIPTS.sha256 but is no schema script").arg(listed[i].name);
    return faults;
}

} // namespace

TEST(SchemaList, NamesEveryEmbeddedScriptWithItsSha256)
{
    QFile file(QStringLiteral(TALLORA_SCHEMA_LIST));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << TALLORA_SCHEMA_LIST;
    const std::vector<Listed> listed = ReadList(QString::fromUtf8(file.readAll()));
    ASSERT_FALSE(listed.empty());
    const QStringList faults = Mismatches(listed, SchemaScripts());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(SchemaList, TellsAnEditedARenamedAnUnlistedAndAVanishedScriptApart)
{
    const std::vector<SchemaScript> scripts = {{"001_a.sql", "CREATE TABLE a (x);"}, {"002_b.sql", "CREATE TABLE b (y);"}};
    const QString a = Sha256(scripts[0].sql);
    const QString b = Sha256(scripts[1].sql);
    const struct {
        const char* what;
        std::vector<Listed> listed;
        const char* says;   // empty: no fault
    } cases[] = {
        {"the list as sha256sum writes it", {{"001_a.sql", a}, {"002_b.sql", b}}, ""},
        {"an edited script", {{"001_a.sql", Sha256("CREATE TABLE a (x, z);")}, {"002_b.sql", b}},
         "001_a.sql was changed after it was listed"},
        {"a new script not appended", {{"001_a.sql", a}}, "002_b.sql is not in server/schema/SCRIPTS.sha256: append its line"},
        {"a renamed script", {{"001_a.sql", a}, {"002_c.sql", b}}, "line 2 of server/schema/SCRIPTS.sha256 names 002_c.sql"},
        {"a listed script gone", {{"001_a.sql", a}, {"002_b.sql", b}, {"003_c.sql", b}}, "003_c.sql is listed"},
    };
    for (const auto& c : cases) {
        const QStringList faults = Mismatches(c.listed, scripts);
        if (!*c.says) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << c.what << ": " << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.front().startsWith(QLatin1String(c.says))) << c.what << ": " << faults.front().toStdString();
    }
    // The appended line is the one sha256sum writes, so it can be pasted as it stands.
    const QStringList unlisted = Mismatches({{"001_a.sql", a}}, scripts);
    ASSERT_EQ(unlisted.size(), 1);
    EXPECT_TRUE(unlisted.front().endsWith(QStringLiteral("\"%1  002_b.sql\"").arg(b))) << unlisted.front().toStdString();
    // sha256sum's binary mark before the name is read as well.
    EXPECT_TRUE(Mismatches(ReadList(QStringLiteral("%1 *001_a.sql\n%2  002_b.sql\n").arg(a, b)), scripts).isEmpty());
}
