// The executable from outside: start-up to the first drawn frame and to the lobby, and the peak
// resident memory of a 10-minute scripted Classic game. The first frame: `jellybox --headless
// --frames 1 --screenshot`, timed from the spawn to the moment the screenshot file is closed (the
// first frame of the boot scene drawn and written, PNG encoding included). The lobby: `jellybox
// --headless --quit-at-lobby` over a store where the consent was given, timed from the spawn to the
// exit (the boot scene, its two-second logo on the manual clock, the consent check and the play
// scene's build included). Memory is the peak resident set of the whole game process, with its
// resident set sampled along the way to show growth. Prints one table.
// Usage: startup_bench [--runs N] [--minutes M] [--jellybox PATH]
#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/game/BenchSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double firstFrameMs = -1;  // spawn to the screenshot written; -1 when none was
    double exitMs = 0;
    double cpuMs = 0;           // user + system of the child
    double peakMb = 0;          // maximum resident set
    std::vector<double> rssMb;  // sampled every 100 ms
    int status = 0;
};

double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Spawns the executable with `args`, watching `dir` for `shot` being written.
Run Spawn(const std::string& exe, const std::vector<std::string>& args, const fs::path& dir,
          const std::string& shot) {
    Run r;
    int watch = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(watch, dir.c_str(), IN_CLOSE_WRITE);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double t0 = bench::WallMs();
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    double nextSample = t0;
    for (;;) {
        int status;
        rusage usage;
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        double now = bench::WallMs();
        if (done == pid) {
            r.exitMs = now - t0;
            r.status = status;
            r.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            r.peakMb = usage.ru_maxrss / 1024.0;
            break;
        }
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (r.firstFrameMs < 0 && e->len && shot == e->name) r.firstFrameMs = now - t0;
                p += sizeof(inotify_event) + e->len;
            }
        if (now >= nextSample) {
            r.rssMb.push_back(ResidentMb(pid));
            nextSample += 100;
        }
        usleep(1000);
    }
    close(watch);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::string exe = JELLYBOX_EXE;
    int runs = 5, minutes = 10;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (a == "--minutes" && i + 1 < argc) {
            minutes = std::atoi(argv[++i]);
        } else if (a == "--jellybox" && i + 1 < argc) {
            exe = argv[++i];
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    char tmpl[] = "/tmp/jellybox-startup-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    const std::string shot = "first.png";
    auto startup = [&] {
        fs::remove(dir / shot);
        return Spawn(exe,
                     {"--headless", "--data-dir", dir.string(), "--seed", "7", "--frames", "1",
                      "--screenshot", (dir / shot).string()},
                     dir, shot);
    };

    auto toLobby = [&] {
        return Spawn(exe, {"--headless", "--data-dir", dir.string(), "--seed", "7", "--quit-at-lobby"}, dir,
                     shot);
    };

    std::printf("%s, headless\n", exe.c_str());
    std::printf("%-44s %10s %8s %8s %8s %8s\n", "", "1st frame", "lobby", "exit", "CPU", "peak MB");
    Run first = startup();  // makes the store
    std::printf("%-44s %8.0f ms %8s %5.0f ms %5.0f ms %8.1f\n", "start-up, new store", first.firstFrameMs,
                "-", first.exitMs, first.cpuMs, first.peakMb);
    // The consent as an adult gave it, so that later starts go through to the lobby.
    Spawn(exe, {"--headless", "--data-dir", dir.string(), "--skip-consent", "--frames", "1"}, dir, shot);
    std::vector<double> frame, lobby, exit, cpu, peak;
    for (int i = 0; i < runs; ++i) {
        Run r = startup();
        frame.push_back(r.firstFrameMs);
        exit.push_back(r.exitMs);
        cpu.push_back(r.cpuMs);
        peak.push_back(r.peakMb);
        lobby.push_back(toLobby().exitMs);
    }
    char label[64];
    std::snprintf(label, sizeof label, "start-up, existing store (median of %d)", runs);
    std::printf("%-44s %8.0f ms %5.0f ms %5.0f ms %5.0f ms %8.1f\n", label, bench::Median(frame),
                bench::Median(lobby), bench::Median(exit), bench::Median(cpu), bench::Median(peak));

    Run game = Spawn(exe,
                     {"--headless", "--data-dir", dir.string(), "--seed", "7", "--skip-consent", "--autoplay",
                      "classic", "--frames", std::to_string(minutes * 3600)},
                     dir, shot);
    std::snprintf(label, sizeof label, "%d-minute scripted Classic game", minutes);
    std::printf("%-44s %10s %8s %6.1f s %6.1f s %8.1f\n", label, "", "", game.exitMs / 1e3, game.cpuMs / 1e3,
                game.peakMb);
    // Resident set through the game, at tenths of its run (the first tenth includes start-up).
    std::printf("resident MB at tenths of the game:");
    for (int t = 1; t <= 10; ++t) {
        size_t i =
            std::min(game.rssMb.size() - 1, game.rssMb.size() * static_cast<size_t>(t) / 10 - (t == 10));
        std::printf(" %.0f", game.rssMb.empty() ? 0.0 : game.rssMb[i]);
    }
    std::printf("\n");
    if (WIFEXITED(game.status) == 0 || WEXITSTATUS(game.status) != 0)
        std::printf("the game exited with status %d\n", game.status);
    fs::remove_all(dir);
    return 0;
}
