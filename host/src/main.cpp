/*
 * Starts the program with the pool-based download runner as its downloader.
 */
#include "app/launch.h"
#include "bridge/download_runner.h"

int main(int argc, char** argv) { qurel::launch(argc, argv, qurel::bridge::run_download_on_pool); }
