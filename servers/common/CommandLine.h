#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace servers {

// The whole of `text` as a whole number in [low, high]; throws std::invalid_argument otherwise.
long long Number(const std::string& text, long long low, long long high);

// The command line of a reference service. `--help` prints the usage on stdout (status 0); an
// unknown option, a missing value or a value its reader refuses prints the reason and the usage
// on stderr (status 2).
// The usage names the program as it was started (installed, it is jellybox-<name>).
class CommandLine {
public:
    // `synopsis` holds the lines of options after the program's name; `about` the lines under them.
    CommandLine(const char* argv0, std::vector<std::string> synopsis, std::string about);

    // An option with a value; `read` returns false, or throws std::exception, to refuse it.
    CommandLine& Value(std::string name, std::function<bool(const std::string&)> read);
    // An option without one.
    CommandLine& Flag(std::string name, std::function<void()> set);
    // Options whose value is stored as it stands, or as a whole number in [low, high].
    CommandLine& Text(std::string name, std::string& into) {
        return Value(std::move(name), [&into](const std::string& v) { return into = v, true; });
    }
    template <class T>
    CommandLine& Whole(std::string name, T& into, long long low, long long high) {
        return Value(std::move(name), [&into, low, high](const std::string& v) {
            into = static_cast<T>(Number(v, low, high));
            return true;
        });
    }

    // Nothing to go on with the options read; otherwise the status main returns.
    std::optional<int> Parse(int argc, char** argv) const;
    // The reason and the usage on stderr; returns 2. For refusals after Parse too (a missing option).
    int Refuse(const std::string& reason) const;
    const std::string& program() const { return program_; }
    std::string usage() const;

private:
    struct Option {
        std::string name;
        std::function<bool(const std::string&)> read;  // empty for a flag
        std::function<void()> set;
    };
    std::string program_;
    std::vector<std::string> synopsis_;
    std::string about_;
    std::vector<Option> options_;
};

// Blocks until the process gets SIGINT or SIGTERM.
void WaitForStopSignal();

}  // namespace servers
