#pragma once

#include "MainThreadHandOver.h"

#include <functional>

// Runs `task` on the main thread and waits for it: at once when called there, through the thread's
// hand-over when it has one (see MainThreadHandOver::Scope), else handed over plainly.
void runOnMainThread(const std::function<void()>& task);
