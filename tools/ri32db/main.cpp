// ri32db: makes and fills the plant database that libri32 reads (see ri32/README.md).
#include "Database.h"
#include "HostTableChecks.h"

#include <ri32/Schema.h>

#include <iostream>
#include <span>
#include <string>

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage:\n"
           "  ri32db create DATABASE               make the file and every table it lacks\n"
           "  ri32db import DATABASE TABLE FILE    replace the table's rows by those of a CSV file\n"
           "  ri32db export DATABASE TABLE [FILE]  write the table as CSV (to standard output without FILE)\n"
           "  ri32db tables                        list the tables and their CSV columns\n";
}

void PrintTables() {
    for (const ri32::Table& t : ri32::Tables()) {
        std::cout << t.name << ": " << t.purpose << "\n ";
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            std::cout << (i == 0 ? " " : ",") << t.columns[i].name;
        }
        std::cout << "\n";
    }
}

int Finish(const ri32db::Outcome& outcome, const std::string& done) {
    for (const std::string& w : outcome.warnings) {
        std::cerr << "ri32db: warning: " << w << "\n";
    }
    for (const std::string& e : outcome.errors) {
        std::cerr << "ri32db: " << e << "\n";
    }
    if (!outcome.ok()) {
        return 1;
    }
    if (!done.empty()) {
        std::cerr << "ri32db: " << done << "\n";
    }
    return 0;
}

int Run(std::span<const std::string> args) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "create" && args.size() == 2) {
        return Finish(ri32db::CreateDatabase(args[1]), "");
    }
    if (command == "import" && args.size() == 4) {
        const ri32db::Outcome outcome =
            ri32db::ImportTable(args[1], args[2], args[3], ri32db::HostTableRules());
        const std::string rows = std::to_string(outcome.rows) + (outcome.rows == 1 ? " row" : " rows");
        return Finish(outcome, "imported " + rows + " into " + args[2]);
    }
    if (command == "export" && args.size() == 3) {
        return Finish(ri32db::ExportTableToStandardOutput(args[1], args[2]), "");
    }
    if (command == "export" && args.size() == 4) {
        return Finish(ri32db::ExportTableToFile(args[1], args[2], args[3]), "");
    }
    if (command == "tables" && args.size() == 1) {
        PrintTables();
        return 0;
    }
    if (command == "-h" || command == "--help") {
        PrintUsage(std::cout);
        return 0;
    }
    PrintUsage(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Run(args);
}
