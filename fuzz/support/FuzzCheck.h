#pragma once
// What the fuzz targets assert. A broken rule prints what broke and aborts, so
// that libFuzzer keeps the input as a crash and the replay of it fails.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                                                  \
    do {                                                                                                             \
        if (!(condition)) {                                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s\n  %s\n  at %s:%d\n", what, #condition, __FILE__, __LINE__); \
            std::abort();                                                                                            \
        }                                                                                                            \
    } while (0)
