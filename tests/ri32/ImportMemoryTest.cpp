// How much memory an import takes: it streams the CSV, so what it holds depends on the longest row,
// not on the size of the file. Counted are the bytes in use on the heap: every operator new of this
// program and every allocation of SQLite goes through the counter below.
#include "Database.h"
#include "Scratch.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t now = g_inUse += malloc_usable_size(p);
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void Release(void* p) noexcept {
    if (p != nullptr) {
        g_inUse -= malloc_usable_size(p);
        std::free(p);
    }
}

// SQLite's allocations, through the same counter (set before anything uses SQLite).
struct CountSqliteAllocations {
    CountSqliteAllocations() {
        static const sqlite3_mem_methods methods = {
            [](int size) -> void* {
                try {
                    return Allocate(static_cast<std::size_t>(size));
                } catch (const std::bad_alloc&) {
                    return nullptr;
                }
            },
            [](void* p) { Release(p); },
            [](void* p, int size) -> void* {
                void* bigger = nullptr;
                try {
                    bigger = Allocate(static_cast<std::size_t>(size));
                } catch (const std::bad_alloc&) {
                    return nullptr;
                }
                std::memcpy(bigger, p, std::min(malloc_usable_size(p), static_cast<std::size_t>(size)));
                Release(p);
                return bigger;
            },
            [](void* p) { return static_cast<int>(malloc_usable_size(p)); },
            [](int size) { return (size + 7) & ~7; },
            [](void*) { return SQLITE_OK; },
            [](void*) {},
            nullptr,
        };
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        sqlite3_initialize();
    }
} g_countSqlite;

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}

namespace {

using ri32test::ScratchDir;

// The most bytes the import of the CSV file into TEXTS of a fresh database held beyond what was in
// use before it began.
std::size_t ImportPeak(const ScratchDir& dir, const std::string& name, const std::filesystem::path& csv) {
    const auto db = dir.file(name + ".sqlite");
    EXPECT_TRUE(ri32db::CreateDatabase(db).ok());
    const std::size_t before = g_inUse.load();
    g_peak = before;
    const ri32db::Outcome outcome = ri32db::ImportTable(db, "TEXTS", csv);
    EXPECT_TRUE(outcome.ok()) << outcome.errors.front();
    return g_peak.load() - before;
}

// A TEXTS file of rows with texts of the given length.
std::filesystem::path TextsFile(const ScratchDir& dir, const std::string& name, int rows,
                                std::size_t length) {
    std::string csv = "module,id,text\n";
    for (int id = 0; id < rows; ++id) {
        csv += "M," + std::to_string(id - 32768) + "," + std::string(length, 'a' + id % 26) + "\n";
    }
    return dir.write(name + ".csv", csv);
}

constexpr std::size_t kMiB = 1024 * 1024;

TEST(ImportMemory, DoesNotGrowWithTheFile) {
    ScratchDir dir;
    const std::size_t small = ImportPeak(dir, "small", TextsFile(dir, "small", 8000, 500));  // 4 MB
    const std::size_t large = ImportPeak(dir, "large", TextsFile(dir, "large", 32000, 500)); // 16 MB
    EXPECT_LT(large, small + kMiB) << "4 MB file: " << small << " bytes, 16 MB file: " << large << " bytes";
}

TEST(ImportMemory, StaysWithinASmallMultipleOfTheLongestRow) {
    ScratchDir dir;
    const std::size_t base = ImportPeak(dir, "short", TextsFile(dir, "short", 100, 500));
    const std::size_t row = 8 * kMiB;
    const std::size_t peak = ImportPeak(dir, "long", TextsFile(dir, "long", 1, row));
    EXPECT_LT(peak, base + 4 * row) << "rows of 500 bytes: " << base << " bytes, one of 8 MiB: " << peak;
}

} // namespace
