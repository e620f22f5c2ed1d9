#pragma once

#include <functional>

// Runs `task` on the main thread and waits for it: at once when called there, else handed over.
void runOnMainThread(const std::function<void()>& task);
