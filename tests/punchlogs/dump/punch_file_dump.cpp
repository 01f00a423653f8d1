// punch_file_dump FILE: reads one punch file with the server's reader and prints one line per
// accepted punch in file order (badge, TAB, "yyyy-MM-dd HH:mm:ss", TAB, type), then
// "N punches, D duplicates, U unreadable".
#include "server/PunchFile.h"
#include "server/ResultSet.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: punch_file_dump FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "punch_file_dump: cannot read %s\n", argv[1]);
        return 1;
    }
    const tallora::server::PunchFileContents c = tallora::server::ReadPunchFile(file.readAll());
    QTextStream out(stdout);
    for (const auto& p : c.punches)
        out << p.badge << '\t' << p.when << '\t' << p.type << '\n';
    out << c.punches.size() << " punches, " << c.duplicates << " duplicates, " << c.unreadable << " unreadable\n";
    return 0;
}
