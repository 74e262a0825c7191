/*
 * Appends a short text entry to one shared log for scene and sound calls alike, so a test can
 * compare their order across both objects. Package loads are the exception: they go to the kit's
 * own lists and stay out of the shared log.
 */
#include "support/RecordingScene.h"

#include "platform/ZEventBase.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"

namespace ztest
{
std::vector<std::string>& CallLog()
{
    // Built on the first call, so the log exists however early in the program a recorder runs.
    static std::vector<std::string> sLog;
    return sLog;
}

void RecordingScene::Draw()
{
    CallLog().push_back("scene draw");
    if (mClear)
    {
        gRender.SetClearColor(mClearColor[0], mClearColor[1], mClearColor[2], mClearColor[3]);
        gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void RecordingScene::OnMouseEvent(ZMouseEvent* event)
{
    CallLog().push_back("scene mouse");
    // The entry above is written before this test, so a null event still counts as a call.
    if (mHandlesInput && event)
        event->SetHandled(true);
}

void RecordingScene::OnKeyboardEvent(ZKeyboardEvent* event)
{
    CallLog().push_back("scene keyboard");
    if (mHandlesInput && event)
        event->SetHandled(true);
}

ZSoundResult RecordingSoundKit::LoadFilePackage(const std::string& path)
{
    mCalls.push_back("LoadFilePackage");
    mPackages.push_back(path);
    return SoundResult::Success;
}

ZSoundResult RecordingSoundKit::Suspend()
{
    CallLog().push_back("sound suspend");
    return ZSilentSoundKit::Suspend();
}

ZSoundResult RecordingSoundKit::WakeupFromSuspend()
{
    CallLog().push_back("sound wake");
    return ZSilentSoundKit::WakeupFromSuspend();
}

ZSoundResult RecordingSoundKit::RenderAudio()
{
    CallLog().push_back("sound render");
    return ZSilentSoundKit::RenderAudio();
}
} // namespace ztest
