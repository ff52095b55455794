/*
 * Drives the start-up screen in two phases. Until the kit is ready and the minimum time has
 * passed, Update shows the kit's progress; then it starts the scene load once and follows that
 * instead.
 */
#include "level/LoadingScene.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "publisher/OrvexApp.h"

void LoadingScene::ReadFields(FieldReader& f) {
    f.ReadRef("LoadingBar", LoadingBar);
    f.Read("minimumSeconds", minimumSeconds);
}

void LoadingScene::Start() {
    _startTime = Time::time;
    OrvexApp::Kit().ShowBanner();
}

void LoadingScene::Update() {
    PublisherKit& kit = OrvexApp::Kit();
    if (!_loadPending) {
        // Kit start-up owns the first half of the bar: progress 0.6 gives a fill of 0.3.
        _fill = 0.5f * kit.InitializationProgress();
        // The splash stays up for its minimum time without holding the frame loop up.
        if (kit.IsInitialized() && Time::time - _startTime >= minimumSeconds) {
            loading = SceneManager::LoadSceneAsync("MasterScene", LoadSceneMode::Single);
            // Sends later frames to the other branch, so the load is requested only once.
            _loadPending = true;
        }
    } else {
        _fill = loading.isDone() ? 1.0f : 0.5f;
    }
    if (LoadingBar) {
        Vec3 s = LoadingBar->transform()->localScale();
        LoadingBar->transform()->SetLocalScale({_fill, s.y, s.z});
    }
}
