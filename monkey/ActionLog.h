#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the monkey did last, kept for the report of a run that ends badly: the seed, how long the run ran
// (seconds from the start of the log, and the monkey's actions), and the last 50
// actions, printed with a backtrace on a crash (a fatal signal or a sanitizer's report), on a hang (the
// event loop silent for the watchdog's limit) and on a failed check, so that the run can be repeated
// with the same seed.
namespace monkey {

// Remembers the seed for the report and installs the sanitizer death callback; every action is written
// to `file` too (the whole stream of the run, to compare with another run of the seed).
void StartActionLog(std::uint64_t seed, const char* file = nullptr);
// Adds one action to the ring of the last 50 and to the file (and prints it at once when MONKEY_TRACE
// is set).
void LogAction(const std::string& text);
// The monkey's actions so far (Monkey::Actions), for the report.
void CountActions(std::uint64_t actions);
// The last action added, with its number ("#12 click …"); empty before the first.
std::string LastAction();
// How many actions were added so far, and one of the last 50 by its number from 0 (empty when it left
// the ring or is not there yet).
std::uint64_t ActionsLogged();
std::string LoggedAction(std::uint64_t i);
// Prints the seed and the last actions to stderr (async-signal-tolerant: no allocation).
void PrintActionLog(const char* why);
// The event loop is alive: called from the GUI thread's timer.
void Heartbeat();
// Starts the watchdog thread: when no heartbeat came for `limitSeconds`, it prints the report and
// aborts the GUI thread, whose backtrace the address sanitizer prints.
void StartWatchdog(int limitSeconds);
// Figures printed when a run fails, before its last actions (the routes taken so far, say).
void SetFailFigures(std::function<std::string()> figures);
// Prints the report with the reason and the current backtrace, then ends the process with status 1.
[[noreturn]] void Fail(const std::string& reason);

}  // namespace monkey
