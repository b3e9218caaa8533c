/*
 * Keeps the latest actions in fixed buffers and writes them to stderr when a run ends badly.
 * LogAction fills a slot and then publishes it through an atomic count, which the readers load
 * first. The sanitizer's death callback, the watchdog thread and Fail all lead to PrintActionLog.
 * StartActionLog has to run on the GUI thread and before StartWatchdog, because it records the
 * thread that the watchdog will signal.
 */
#include "monkey/ActionLog.h"

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sanitizer/common_interface_defs.h>
#include <thread>
#include <unistd.h>

namespace monkey {
namespace {

constexpr int kRing = 50;
// Holds the number, the text and the closing zero, so an entry is cut after 239 bytes.
constexpr int kTextSize = 240;

// count is the total ever added, not the number held. Action i, from 0, sits in slot i % 50:
// action 120 goes into slot 20 and replaces action 70.
struct Ring {
    std::array<std::array<char, kTextSize>, kRing> texts{};
    std::atomic<std::uint64_t> count{0};
};

Ring ring;
std::uint64_t runSeed = 0;
int actionsFile = -1;
std::atomic<std::int64_t> lastBeat{0};
std::int64_t startedMs = 0;                  // when the log was started, the run's start
std::atomic<std::uint64_t> actionsDone{0};   // the monkey's actions so far (CountActions)
std::atomic<bool> reported{false};
pthread_t guiThread;

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Calls write directly, with no stdio buffer and no allocation, so it still works while the
// process is dying.
void Write(const char* text) { [[maybe_unused]] auto n = ::write(2, text, std::strlen(text)); }

void OnSanitizerDeath() { PrintActionLog("the sanitizer ended the run (its report is above)"); }

}  // namespace

void StartActionLog(std::uint64_t seed, const char* file)
{
    runSeed = seed;
    startedMs = NowMs();
    // If the open fails, the descriptor stays negative and LogAction skips the file.
    if (file)
        actionsFile = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    guiThread = pthread_self();
    __sanitizer_set_death_callback(OnSanitizerDeath);
}

void CountActions(std::uint64_t actions) { actionsDone.store(actions, std::memory_order_relaxed); }

void LogAction(const std::string& text)
{
    // The count is read and later stored in separate steps, so only one thread may log.
    const std::uint64_t n = ring.count.load(std::memory_order_relaxed);
    auto& slot = ring.texts[n % kRing];
    std::snprintf(slot.data(), slot.size(), "#%llu %s", static_cast<unsigned long long>(n + 1), text.c_str());
    // The release store comes after the text is complete, so a reader that acquires the new count
    // also sees the text.
    ring.count.store(n + 1, std::memory_order_release);
    // (one write a line: the file holds every action up to a crash)
    std::string line = std::string(slot.data()) + "\n";
    if (actionsFile >= 0)
        [[maybe_unused]] auto n = ::write(actionsFile, line.data(), line.size());
    static const bool trace = std::getenv("MONKEY_TRACE") != nullptr;
    if (trace)
        Write(line.c_str());
}

std::string LastAction()
{
    const std::uint64_t n = ring.count.load(std::memory_order_acquire);
    return n == 0 ? std::string() : std::string(ring.texts[(n - 1) % kRing].data());
}

std::uint64_t ActionsLogged() { return ring.count.load(std::memory_order_acquire); }

std::string LoggedAction(std::uint64_t i)
{
    const std::uint64_t n = ring.count.load(std::memory_order_acquire);
    // With 120 actions logged, 70 to 119 can be read. Testing i >= n first keeps the unsigned n -
    // i from wrapping.
    return i >= n || n - i > kRing ? std::string() : std::string(ring.texts[i % kRing].data());
}

void PrintActionLog(const char* why)
{
    // Only the first caller prints. The watchdog's abort can bring in the sanitizer callback
    // afterwards, which would otherwise repeat the report.
    if (reported.exchange(true))
        return;
    char line[128];
    Write("\n==== monkey: ");
    Write(why);
    std::snprintf(line, sizeof line, "\n==== seed %llu; repeat with: bash scripts/monkey SECONDS %llu\n",
                  static_cast<unsigned long long>(runSeed), static_cast<unsigned long long>(runSeed));
    Write(line);
    // Shown in whole seconds and tenths, cut off rather than rounded: 12345 ms gives 12.3.
    const std::int64_t ranMs = NowMs() - startedMs;
    std::snprintf(line, sizeof line, "==== it ran %lld.%lld s and %llu actions\n", static_cast<long long>(ranMs / 1000),
                  static_cast<long long>(ranMs % 1000 / 100),
                  static_cast<unsigned long long>(actionsDone.load(std::memory_order_relaxed)));
    Write(line);
    const std::uint64_t n = ring.count.load(std::memory_order_acquire);
    const std::uint64_t first = n > kRing ? n - kRing : 0;
    std::snprintf(line, sizeof line, "==== the last %llu of %llu actions:\n",
                  static_cast<unsigned long long>(n - first), static_cast<unsigned long long>(n));
    Write(line);
    for (std::uint64_t i = first; i < n; ++i) {
        Write("  ");
        Write(ring.texts[i % kRing].data());
        Write("\n");
    }
    Write("==== end of the actions\n");
}

void Heartbeat() { lastBeat.store(NowMs(), std::memory_order_relaxed); }

void StartWatchdog(int limitSeconds)
{
    // lastBeat begins at 0, so without this first beat the silence would be counted from the
    // clock's epoch.
    Heartbeat();
    std::thread([limitSeconds] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::int64_t silent = NowMs() - lastBeat.load(std::memory_order_relaxed);
            if (silent < limitSeconds * 1000LL)
                continue;
            char why[96];
            std::snprintf(why, sizeof why, "hang: no event processed for %lld s", static_cast<long long>(silent / 1000));
            PrintActionLog(why);
            Write("==== the GUI thread's backtrace follows (abort signal)\n");
            // The address sanitizer handles the abort (handle_abort=1) and prints the thread's stack.
            pthread_kill(guiThread, SIGABRT);
            // Leaves time for the stack to be printed; if the process is still alive after that,
            // it is ended here.
            std::this_thread::sleep_for(std::chrono::seconds(20));
            _exit(1);
        }
    }).detach();
}

std::function<std::string()>& FailFigures()
{
    static std::function<std::string()> figures;
    return figures;
}

void SetFailFigures(std::function<std::string()> figures) { FailFigures() = std::move(figures); }

void Fail(const std::string& reason)
{
    // An empty std::function throws when called, hence the test. The figures come before
    // PrintActionLog, so they appear even if a report was already printed.
    if (FailFigures())
        Write(("==== " + FailFigures()() + "\n").c_str());
    PrintActionLog(("failed check: " + reason).c_str());
    Write("==== backtrace:\n");
    __sanitizer_print_stack_trace();
    // _exit runs no exit handlers and flushes no stdio buffers, so stderr is flushed by hand.
    std::fflush(stderr);
    _exit(1);
}

}  // namespace monkey
