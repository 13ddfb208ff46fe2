#include "shell/gtk/main_thread.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using qurel::shell::gtk::run_on_main;

void drain_main_context() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Nobody runs the main loop here, as after the application has quit: a worker's task must wait for
// the loop instead of running on the worker.
TEST(RunOnMain, AWorkerNeverRunsTheTaskItselfWhenNoLoopRuns) {
    std::thread::id ran_on;
    std::thread worker([&] { run_on_main([&] { ran_on = std::this_thread::get_id(); }); });
    const std::thread::id worker_id = worker.get_id();
    worker.join();
    EXPECT_NE(ran_on, worker_id);
    EXPECT_EQ(ran_on, std::thread::id());

    drain_main_context();
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(RunOnMain, OnTheLoopsThreadTasksRunAtOnceAndWorkersTasksInTheOrderSent) {
    ASSERT_TRUE(g_main_context_acquire(nullptr));
    std::vector<int> order;
    run_on_main([&] { order.push_back(0); });
    EXPECT_EQ(order, std::vector<int>{0});

    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i) run_on_main([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_EQ(order, std::vector<int>{0});
    drain_main_context();
    g_main_context_release(nullptr);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
