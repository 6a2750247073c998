// The CSV import of the record database: ri32db's import job into a fresh copy of a database that
// holds one row in every table. The table is the one whose first column the input's first field
// names (else one by the input's length), so the CSV files of the sample plant serve as seeds.
// An import either takes every row, and exporting and importing them again gives the same table, or
// reports each error with a reason and leaves the table as it was.
#include "support/Check.h"
#include "support/ScratchDirectory.h"

#include <Database.h>

#include <ri32/Schema.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const fuzz::ScratchDirectory& Scratch() {
    static fuzz::ScratchDirectory directory;
    return directory;
}

struct Template {
    std::vector<std::uint8_t> bytes;  // the database file
    std::vector<std::string> exports; // each table's export, in the order of ri32::Tables()
};

std::string Export(const std::string& dbPath, std::string_view table, int* pnRows = nullptr) {
    std::ostringstream out;
    const ri32db::Outcome outcome = ri32db::ExportTable(dbPath, std::string(table), out);
    FUZZ_CHECK(outcome.ok());
    if (pnRows)
        *pnRows = outcome.rows;
    return out.str();
}

void WriteText(const std::string& name, std::string_view text) {
    Scratch().WriteFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

const Template& TemplateDatabase() {
    static const Template made = [] {
        const std::string path = Scratch().PathOf("template.sqlite");
        FUZZ_CHECK(ri32db::CreateDatabase(path).ok());
        const std::pair<std::string_view, std::string_view> rows[] = {
            {"KIVDES", "type_name,par1,par2,par3,par4,description,alt_description\nCase,1,2,3,0,Air,A\n"},
            {"NETCNF", "address,type_name\n001:002,Case\n"},
            {"TEXTS", "module,id,text\nZOREDUV,300,Error accessing database\n"},
        };
        for (const auto& [table, csv] : rows) {
            WriteText("template.csv", csv);
            FUZZ_CHECK(ri32db::ImportTable(path, std::string(table), Scratch().PathOf("template.csv")).ok());
        }
        Template t;
        std::ifstream in(path, std::ios::binary);
        t.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        for (const ri32::Table& table : ri32::Tables())
            t.exports.push_back(Export(path, table.name));
        return t;
    }();
    return made;
}

std::string FreshDatabase(const std::string& name) {
    Scratch().RemoveFile(name + "-journal");
    Scratch().WriteFile(name, TemplateDatabase().bytes.data(), TemplateDatabase().bytes.size());
    return Scratch().PathOf(name);
}

std::size_t ChooseTable(std::string_view input) {
    if (input.starts_with("\xEF\xBB\xBF"))
        input.remove_prefix(3); // the byte-order mark the reader skips
    const std::string_view first = input.substr(0, input.find_first_of(",\r\n"));
    const auto tables = ri32::Tables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i].columns.front().name == first)
            return i;
    return input.size() % tables.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nTable = ChooseTable(input);
    const std::string table(ri32::Tables()[nTable].name);
    const std::string db = FreshDatabase("db.sqlite");
    Scratch().WriteFile("input.csv", data, size);

    const ri32db::Outcome outcome = ri32db::ImportTable(db, table, Scratch().PathOf("input.csv"));
    for (const std::string& error : outcome.errors)
        FUZZ_CHECK(!error.empty());
    if (!outcome.ok()) {
        FUZZ_CHECK(outcome.rows == 0);
        FUZZ_CHECK(Export(db, table) == TemplateDatabase().exports[nTable]);
        return 0;
    }
    int nRows = 0;
    const std::string exported = Export(db, table, &nRows);
    FUZZ_CHECK(nRows == outcome.rows);

    // What was exported imports again to the same table.
    WriteText("again.csv", exported);
    const std::string db2 = FreshDatabase("db2.sqlite");
    const ri32db::Outcome again = ri32db::ImportTable(db2, table, Scratch().PathOf("again.csv"));
    FUZZ_CHECK(again.ok() && again.rows == outcome.rows);
    FUZZ_CHECK(Export(db2, table) == exported);
    return 0;
}
