// hartlyn-bare-pass DB SQL...: runs each statement on one read-only
// connection, reading every cell of every row as what it holds, and prints
// the number of rows. The bare reference of a command-line pass: a process
// of its own, as the exporter is, that does nothing but read.

#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hartlyn-bare-pass DB SQL...\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    long long rows = 0;
    long long sum = 0;
    double real = 0;
    for (int i = 2; i < argc; ++i) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, argv[i], -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return 1;
        }
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_FLOAT)
                    real += sqlite3_column_double(stmt, c);
                else
                    sum += sqlite3_column_int64(stmt, c);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    std::printf("%lld rows (%lld, %g)\n", rows, sum, real);
    return 0;
}
