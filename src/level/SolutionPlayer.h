#pragma once
#include "level/LevelSolution.h"
#include "platform/runtime/Input.h"

/// Plays a solution's strokes as pointer input, on the level frames they were recorded on: the press at a
/// stroke's first point, drags through the rest, the release at its last point (in the same frame). World
/// points become screen pixels through the main camera of the frame they are delivered on.
class SolutionPlayer : public InputSource {
public:
    explicit SolutionPlayer(const LevelSolution& solution) : _solution(solution) {}
    void Poll(int frame) override;
    bool finished() const { return _stroke >= _solution.strokes.size(); }

private:
    const LevelSolution& _solution;
    size_t _stroke = 0;
    size_t _point = 0;
};
