#pragma once

// What every fuzz target shares: a hard check that libFuzzer reports as a
// crash, a byte reader for targets that decode a script of operations, and
// the Qt application some core classes need to exist.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// abort() rather than assert(): the check must hold in release builds too.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Reads an input front to back; past the end it yields zeros and empty runs, so
// every input decodes to some script.
class FuzzReader {
public:
    FuzzReader(const std::uint8_t* data, std::size_t size)
        : data(data)
        , size(size)
    {
    }

    bool AtEnd() const { return at >= size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Up to count bytes; fewer when the input runs out.
    const std::uint8_t* Take(std::size_t count, std::size_t& taken)
    {
        taken = count < size - at ? count : size - at;
        const std::uint8_t* run = data + at;
        at += taken;
        return run;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// Creates the QCoreApplication once, for targets whose classes need an event
// dispatcher on the main thread.
void EnsureFuzzApplication();
