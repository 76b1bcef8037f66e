#pragma once
// Valgrind's client requests, so that callgrind counts only the measured part of a benchmark
// (`--instr-atstart=no`); without valgrind's headers they do nothing and JB_HAVE_CALLGRIND is 0.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define JB_HAVE_CALLGRIND 1
#else
#define JB_HAVE_CALLGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label)
#endif
