// A scene that writes what the application does to it into a shared call log, and a sound kit
// that succeeds where the silent kit would need sound files and logs focus and rendering calls.
// Used by the application and shell tests to see the real services' order from outside.
#pragma once

#include "audio/ZSilentSoundKit.h"
#include "render/ZRender.h"
#include "scene/ZScene.h"

#include <functional>
#include <string>
#include <vector>

namespace ztest
{
// The log every recorder writes to; tests clear it between steps.
std::vector<std::string>& CallLog();

class RecordingScene : public ZScene
{
public:
    explicit RecordingScene(std::string name = "RecordingScene") : ZScene(std::move(name)) {}

    void OnEnter() override { CallLog().push_back("scene enter"); }
    void Update(float dt) override
    {
        mDeltas.push_back(dt);
        CallLog().push_back("scene update");
    }
    void Draw() override;
    void Resize(int width, int height) override
    {
        mWidth = width;
        mHeight = height;
        CallLog().push_back("scene resize");
    }
    void OnMouseEvent(ZMouseEvent* event) override;
    void OnKeyboardEvent(ZKeyboardEvent* event) override;

    std::vector<float> mDeltas;
    int mWidth = 0;
    int mHeight = 0;
    // When set, the scene marks the input events it receives as handled.
    bool mHandlesInput = false;
    // When set, Draw clears the frame to this colour.
    bool mClear = false;
    float mClearColor[4] = { 0, 0, 0, 1 };

    bool Initialize() override
    {
        CallLog().push_back("scene initialize");
        mInitialized = true;
        return true;
    }
    void Deinitialize() override
    {
        CallLog().push_back("scene deinitialize");
        ZScene::Deinitialize();
        mInitialized = false;
    }
};

class RecordingSoundKit : public ZSilentSoundKit
{
public:
    ZSoundResult LoadFilePackage(const std::string& path) override;
    ZSoundResult Suspend() override;
    ZSoundResult WakeupFromSuspend() override;
    ZSoundResult RenderAudio() override;
};
} // namespace ztest
