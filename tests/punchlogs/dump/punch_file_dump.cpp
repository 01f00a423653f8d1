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
    tallora::server::PunchFileContents c;
    try {
        // the server's own road: read in pieces, up to the size cap
        c = tallora::server::ReadPunchFileAt(QString::fromLocal8Bit(argv[1]));
    } catch (const tallora::server::ServerError& e) {
        std::fprintf(stderr, "punch_file_dump: %s\n", e.what());
        return 1;
    }
    QTextStream out(stdout);
    for (const auto& p : c.punches)
        out << p.badge << '\t' << p.when << '\t' << p.type << '\n';
    out << c.punches.size() << " punches, " << c.duplicates << " duplicates, " << c.unreadable << " unreadable\n";
    return 0;
}
