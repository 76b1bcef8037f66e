/*
 * Turns argv into a CommandLine in one pass from left to right, stopping at the first bad option
 * with a reason that the caller prints above the usage text. Options that take a value consume the
 * following argument as well. Nothing is acted on here, so --help still fails if a bad option
 * accompanies it.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <string_view>

namespace {

// stoll throws when there are no digits or the number overflows, which becomes false. Comparing
// used with the length refuses trailing text: "12x" uses 2 of 3 characters. out may already be
// written by then, so read it only after true.
bool ParseNumber(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: jellybox [--headless] [--data-dir DIR] [--assets DIR] [--seed N] [--window WxH]\n"
           "                [--frames N] [--screenshot FILE] [--input FILE] [--report FILE]\n"
           "                [--autoplay classic|timeattack|infinite] [--developer] [--skip-consent]\n"
           "                [--quit-at-lobby]\n"
           "       jellybox --help | --version\n";
}

platform::Result<CommandLine> CommandLine::Parse(int argc, char** argv) {
    CommandLine c;
    auto fail = [](std::string why) { return platform::Failure{std::move(why)}; };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i, so the loop does not see the value as an option of its own. It fails only at
        // the end of argv; the next argument is taken whatever it looks like.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--developer") {
            c.developer = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--data-dir") {
            if (!value(c.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(c.assetsDir)) return fail("--assets needs a folder");
        } else if (a == "--seed") {
            long long n;
            // The order matters: n has no value until ParseNumber succeeds. Seed 0 is accepted and
            // differs from no seed, since the field is optional.
            if (!value(v) || !ParseNumber(v, n) || n < 0) return fail("--seed needs a non-negative number");
            c.seed = static_cast<unsigned long long>(n);
        } else if (a == "--window") {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three conversions must succeed: "450x800" gives 3, "450" gives 1, and
            // "450x800p" fills extra and gives 4.
            if (!value(v) || std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--window needs WIDTHxHEIGHT, for example 450x800");
            c.windowWidth = w;
            c.windowHeight = h;
            // Tells an explicit 450x800 from the default, which a headless run replaces with its
            // own size.
            c.windowGiven = true;
        } else if (a == "--frames") {
            // 0 is refused here; running until quit is asked for by leaving the option out.
            if (!value(v) || !ParseNumber(v, c.frames) || c.frames <= 0)
                return fail("--frames needs a positive number");
        } else if (a == "--screenshot") {
            if (!value(c.screenshot)) return fail("--screenshot needs a file");
        } else if (a == "--input") {
            if (!value(c.input)) return fail("--input needs a file");
        } else if (a == "--report") {
            if (!value(c.report)) return fail("--report needs a file");
        } else if (a == "--skip-consent") {
            c.skipConsent = true;
        } else if (a == "--quit-at-lobby") {
            c.quitAtLobby = true;
        } else if (a == "--autoplay") {
            // The assignment inside the test stores the mode and fails on an empty optional, so an
            // unknown name is refused.
            if (!value(v) || !(c.autoplay = AutoPlayer::ParseMode(v)))
                return fail("--autoplay needs classic, timeattack or infinite");
        } else {
            return fail("unknown option " + a);
        }
    }
    return c;
}
