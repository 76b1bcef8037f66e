// Drives a fuzz target without libFuzzer: every file of its corpus, then seeded mutations of them
// (bit flips, interesting bytes, insertions, deletions, copies and splices) until the time is up.
// Usage: <target> SECONDS CORPUS_DIR... A crash or a sanitizer report fails the run; the input
// that caused it is left in "crash-<target>" in the current folder.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/parsers/FuzzTarget.h"

#if defined(__SANITIZE_ADDRESS__)
#define JELLYBOX_HAS_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested rather than joined with &&, because a compiler without __has_feature cannot parse the
// call even behind a defined() test.
#define JELLYBOX_HAS_SANITIZER_HOOKS 1
#endif
#endif
#if JELLYBOX_HAS_SANITIZER_HOOKS
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The input being run, written out by whatever ends the process while it runs.
const std::string* current = nullptr;
int crashFd = -1;

// Runs from a signal handler or the sanitizer's death callback, so it uses plain write(), which a
// handler may call, and no stdio. The loop carries on after a short write and gives up on an
// error.
extern "C" void WriteCurrentInput() {
    if (crashFd < 0 || !current) return;
    size_t done = 0;
    while (done < current->size()) {
        ssize_t n = write(crashFd, current->data() + done, current->size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void OnCrash(int signal) {
    WriteCurrentInput();
    // Back to the default action before raising again, so the process still dies of the original
    // signal and the run counts as failed.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::vector<std::string> ReadCorpus(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no entries instead of throwing; main
    // complains if the corpus stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

void Run(const std::string& input) {
    // Borrowed, not copied: a mutation passed as a temporary lives until Run has returned, and by
    // then current is null again.
    current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    current = nullptr;
}

std::string Mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937& rng) {
    static const char interesting[] = {'\0', '\xff', '\x7f', '\x80', '-', '9',  '.', 'e', '"',  '{',
                                       '}',  '[',    ']',    ',',    ':', '\n', ' ', '#', '\\', 's'};
    // Uniform in 0 to n - 1, and 0 for n = 0, where the upper bound n - 1 would wrap around.
    auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
    int steps = 1 + static_cast<int>(pick(6));
    for (int i = 0; i < steps; ++i) {
        // The + 1 lets at equal the length, so insertions can append; erase and substr accept that
        // position too.
        size_t at = pick(s.size() + 1);
        switch (pick(7)) {
            case 0:
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1:
                if (!s.empty()) s[pick(s.size())] = interesting[pick(sizeof interesting)];
                break;
            case 2: s.insert(at, 1, interesting[pick(sizeof interesting)]); break;
            case 3: s.erase(at, pick(16) + 1); break;
            case 4:
                if (!s.empty()) {
                    size_t from = pick(s.size());
                    s.insert(at, s.substr(from, pick(64) + 1));
                }
                break;
            case 5: {
                const std::string& other = corpus[pick(corpus.size())];
                s = s.substr(0, at) + other.substr(pick(other.size() + 1));
                break;
            }
            // A 32-bit draw moved to the signed range: 0 becomes "-2147483648e3", a number with an
            // exponent.
            case 6: s.insert(at, std::to_string(static_cast<long long>(rng()) - (1LL << 31)) + "e3"); break;
        }
        // Caps growth at 65536 bytes, since one splice can append a whole corpus entry.
        if (s.size() > (1 << 16)) s.resize(1 << 16);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SECONDS CORPUS_DIR...\n", argv[0]);
        return 2;
    }
    double seconds = std::atof(argv[1]);
    std::vector<std::string> corpus;
    for (int i = 2; i < argc; ++i)
        for (std::string& input : ReadCorpus(argv[i])) corpus.push_back(std::move(input));
    if (corpus.empty()) {
        std::fprintf(stderr, "%s: no corpus in the folders given\n", argv[0]);
        return 2;
    }
    const std::string crashFile = "crash-" + std::filesystem::path(argv[0]).filename().string();
    // Opened before the first run so the handler needs nothing but write(); the empty file is
    // removed once the time is up.
    crashFd = open(crashFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGTRAP}) std::signal(signal, OnCrash);
#if JELLYBOX_HAS_SANITIZER_HOOKS
    __sanitizer_set_death_callback(WriteCurrentInput);
#endif
    for (const std::string& input : corpus) Run(input);
    // The fixed seed repeats the same draws on each run. SECONDS decides how many are used, and
    // the corpus pass above is not counted in it.
    std::mt19937 rng(20261224);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        Run(Mutate(corpus[rng() % corpus.size()], corpus, rng));
        ++runs;
    }
    close(crashFd);
    std::filesystem::remove(crashFile);
    std::printf("%zu corpus inputs and %ld mutations ran clean\n", corpus.size(), runs);
    return 0;
}
