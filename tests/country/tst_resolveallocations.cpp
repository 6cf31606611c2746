#include "country/CountryFile.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

} // namespace

// Counts every allocation of this program, so that a test can see Resolve make none.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

class TestResolveAllocations : public QObject {
    Q_OBJECT
private slots:
    void resolveAllocatesNothing();
};

// Resolve runs for every contact of a log: one allocation each would cost more than the walk.
void TestResolveAllocations::resolveAllocatesNothing() {
    const CountryTable table = LoadCountryTable(TESSERIN_TEST_DATA "/cty_small.csv");
    QVERIFY(allocations > 0); // the count sees the program's allocations at all
    static constexpr std::string_view Calls[] = {
        "W1AW",     "  dl1abc ",
        "KH6XX",    "4X6TT/JY1",
        "KH6/W1AW", "W1AW/KH6",
        "UA1ABC/9", "R100ABC/9",
        "W1AW/P",   "W1AW/MM",
        "XX9ABC",   "",
        "/",        "W1AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"};
    int found = 0;
    const long before = allocations;
    for (const std::string_view call : Calls)
        found += table.Resolve(call).Outcome == CallOutcome::Found;
    const long made = allocations - before;
    QCOMPARE(made, 0L);
    QCOMPARE(found, 9);
}

QTEST_APPLESS_MAIN(TestResolveAllocations)
#include "tst_resolveallocations.moc"
