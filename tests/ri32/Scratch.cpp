#include "Scratch.h"

#include "Database.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace ri32test {

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("ri32test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchDir::write(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = file(name);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
}

TableTexts PlantTables() {
    return {
        {"KIVDES", "type_name,par1,par2,par3,par4,description,alt_description\n"
                   "CaseCtl-2,1,1,0,0,Air temp.,Air\n"
                   "CaseCtl-2,1,2,0,0,Evap. temp.,\n"
                   "CaseCtl-2,2,1,0,0,Defrost,Defr.\n"
                   "PackCtl-4,2,1,0,0,Compressor 1,C1\n"
                   "PackCtl-4,255,254,253,252,Alarm,Alarm\n"},
        {"NETCNF", "address,type_name\n"
                   "001:001,CaseCtl-2\n"
                   "001:006,PackCtl-4\n"},
        {"TEXTS", "module,id,text\n"
                  "ZOREDUV,300,Error accessing database\n"
                  "ZOREDUV,-5,\"Two\nlines, and a \"\"quote\"\"\"\n"},
    };
}

void BuildDatabase(const ScratchDir& dir, const std::filesystem::path& dbPath, const TableTexts& tables) {
    const ri32db::Outcome created = ri32db::CreateDatabase(dbPath);
    ASSERT_TRUE(created.ok()) << created.errors.front();
    for (const auto& [table, text] : tables) {
        const std::filesystem::path csv = dir.write(dbPath.stem().string() + "-" + table + ".csv", text);
        const ri32db::Outcome imported = ri32db::ImportTable(dbPath, table, csv);
        ASSERT_TRUE(imported.ok()) << imported.errors.front();
    }
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ri32test
