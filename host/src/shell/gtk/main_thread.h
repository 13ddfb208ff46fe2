#pragma once

#include <functional>

namespace qurel::shell::gtk {

// Runs a task on the thread that runs the application's main loop: at once when called there, otherwise
// queued for the loop. A worker never runs it itself, not even once the loop has ended (the application
// has quit): then the task stays queued and is never run.
void run_on_main(std::function<void()> task);

}  // namespace qurel::shell::gtk
