#pragma once
#include <memory>
#include <string>

/// The handle of work that completes on a later frame (a scene load or unload). Copies share one state.
class AsyncOperation {
public:
    AsyncOperation() : _state(std::make_shared<State>()) {}
    bool isDone() const { return _state->done; }
    /// Empty on success; the reason when the work failed (it is still done).
    const std::string& error() const { return _state->error; }
    void Complete(std::string error = {}) {
        _state->done = true;
        _state->error = std::move(error);
    }

private:
    struct State {
        bool done = false;
        std::string error;
    };
    std::shared_ptr<State> _state;
};
