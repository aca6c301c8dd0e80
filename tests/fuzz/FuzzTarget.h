#pragma once

#include <cstddef>
#include <cstdint>

// What every fuzz target defines: one input, answered with 0. libFuzzer calls it with its own inputs; the
// replay main calls it once per saved input. A fault is a sanitizer report or an abort, never an answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
