#pragma once
// A fuzz target: one parser of outside or stored data fed arbitrary bytes. Built with libFuzzer
// (JELLYBOX_FUZZ=ON, clang) it is a fuzzer; otherwise Replay.cpp drives it over its corpus and
// seeded mutations of it as a short test.
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
