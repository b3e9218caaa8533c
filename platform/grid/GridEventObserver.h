#pragma once

#include <functional>

// Watching the grid's event handlers run, for the GUI's fuzzer, which counts the handlers its input
// reached. None is installed in the program.
namespace grid {

class SpreadGrid;

// Told of every handler a grid raises: the grid and the event's name ("Change").
using EventObserver = std::function<void(const SpreadGrid& grid, const char* event)>;
void SetEventObserver(EventObserver observer);

}  // namespace grid
