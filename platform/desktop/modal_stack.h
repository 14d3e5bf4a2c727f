// The modal loops running now, innermost last. Ctrl-C or SIGTERM closes them all as Cancel
// would, so that the main window's close can follow at once.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform::desktop {

class ModalStack {
public:
    // Registers a modal loop's way to close itself for as long as the scope lives.
    class Scope {
    public:
        Scope(ModalStack& modal_stack, std::function<void()> cancel) : stack(modal_stack) {
            stack.cancels.push_back(std::move(cancel));
        }
        ~Scope() { stack.cancels.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ModalStack& stack;
    };

    void cancel_all() const {
        const std::vector<std::function<void()>> open = cancels;
        for (auto cancel = open.rbegin(); cancel != open.rend(); ++cancel) (*cancel)();
    }

private:
    std::vector<std::function<void()>> cancels;
};

}  // namespace platform::desktop
