/*
 * Reads a service's options and lets it wait for a signal to stop. Value and Flag register
 * handlers, and Parse calls them as it walks argv, so options ahead of a bad one have already
 * taken effect when it returns 2.
 */
#include "servers/common/CommandLine.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace servers {

CommandLine::CommandLine(const char* argv0, std::vector<std::string> synopsis, std::string about)
    : synopsis_(std::move(synopsis)), about_(std::move(about)) {
    std::string name = argv0 ? argv0 : "";
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    program_ = name.substr(name.find_last_of('/') + 1);
}

CommandLine& CommandLine::Value(std::string name, std::function<bool(const std::string&)> read) {
    options_.push_back({std::move(name), std::move(read), {}});
    return *this;
}

CommandLine& CommandLine::Flag(std::string name, std::function<void()> set) {
    options_.push_back({std::move(name), {}, std::move(set)});
    return *this;
}

std::string CommandLine::usage() const {
    std::string text = "usage: " + program_;
    // 7 is the length of "usage: ", so later synopsis lines start under the first.
    std::string pad(program_.size() + 7, ' ');
    for (size_t i = 0; i < synopsis_.size(); ++i) text += (i == 0 ? " " : "\n" + pad + " ") + synopsis_[i];
    return text + "\n" + about_;
}

int CommandLine::Refuse(const std::string& reason) const {
    std::cerr << program_ << ": " << reason << "\n" << usage();
    return 2;
}

std::optional<int> CommandLine::Parse(int argc, char** argv) const {
    // Only as the sole argument; elsewhere --help is looked up like any other option.
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << usage();
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const Option* option = nullptr;
        // The search runs to the end, so of two options with the same name the later one is used.
        for (const Option& o : options_)
            if (o.name == arg) option = &o;
        if (!option) return Refuse("unknown option " + arg);
        if (!option->read) {
            option->set();
            continue;
        }
        if (i + 1 >= argc) return Refuse(arg + " needs a value");
        // Taken whatever it looks like, even when it starts with dashes.
        std::string value = argv[++i];
        bool taken = false;
        // A reader that throws, as Number does, leaves `taken` false and is refused like one that
        // returns false.
        try {
            taken = option->read(value);
        } catch (const std::exception&) {
        }
        if (!taken) return Refuse("bad value for " + arg + ": " + value);
    }
    return std::nullopt;
}

long long Number(const std::string& text, long long low, long long high) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: "80x" stops at the "x". Overflow is reported in `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw std::invalid_argument("not a number in range: " + text);
    return value;
}

namespace {
// A type a signal handler may write; volatile makes the waiting loop read it each time.
volatile std::sig_atomic_t stopRequested = 0;
}  // namespace

void WaitForStopSignal() {
    // The handlers only set the flag, so the caller regains control within about 100 ms and can
    // shut down in order.
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace servers
