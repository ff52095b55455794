#include "level/SolutionPlayer.h"
#include "level/Game.h"
#include "platform/render/Camera.h"

void SolutionPlayer::Poll(int) {
    Game* game = Game::Instance;
    Camera* camera = Camera::main();
    // Strokes go to a level being played; one standing still under a menu gets them when it runs again.
    if (!game || !camera || game->CurrentState == GameState::LevelIsLoading || game->held()) return;
    const int frame = game->levelFrame();
    // Every point due by this frame, in order: points recorded in one frame arrive together, as they did.
    while (!finished()) {
        const LevelSolution::Stroke& stroke = _solution.strokes[_stroke];
        const LevelSolution::Point& p = stroke.points[_point];
        if (p.frame > frame) return;
        const Vec3 screen = camera->WorldToScreenPoint({p.position.x, p.position.y, 0});
        const Vec2 pixel{screen.x, screen.y};
        Input::Push({_point == 0 ? PointerEvent::Kind::Press : PointerEvent::Kind::Drag, pixel});
        if (++_point == stroke.points.size()) {
            Input::Push({PointerEvent::Kind::Release, pixel});
            _point = 0;
            ++_stroke;
        }
    }
}
