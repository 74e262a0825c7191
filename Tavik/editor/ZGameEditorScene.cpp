#include "editor/ZGameEditorScene.h"

#include "core/NotificationManager.h"
#include "core/ObjectJson.h"
#include "core/Value.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZTaskManager.h"
#include "editor/ZEditorConfig.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScripts.h"
#include "physics/ZPhysicsManager.h"
#include "platform/ZPlatform.h"
#include "scene/ZBitmapFontCache.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"
#include "script/ZLayoutNodeLua.h"
#include "script/ZLua.h"
#include "script/ZUICanvasLua.h"
#include "widgets/ZUIManager.h"

#include <exception>
#include <memory>

namespace
{
// A key of another type than asked counts as missing.
template <typename T>
T ReadConfig(const ZConfig& config, const std::string& key, T fallback)
{
    if (!config.IsLoaded())
        return fallback;
    const Any value = config.GetAny(key);
    if (value.IsNull() || value.GetType() != GetMetaData<T>())
        return fallback;
    return AnyCast<T>(value);
}

constexpr int kTagDetachedOnStop = 1000;
} // namespace

ZGameEditorScene::ZGameEditorScene() : ZScene("ZGameEditorScene")
{
    mEditorMode = true;
}

ZGameEditorScene::~ZGameEditorScene() = default;

bool ZGameEditorScene::Initialize()
{
    // The scene's own configuration replaces the one the application loaded.
    SetEditorConfig(new ZEditorConfig());
    gEditorConfig->Load("editorConfig.json");
    mGameConfig.Load("gameConfig.json");
    ZBitmapFontCache::LoadFont("TavikBigFont", "fonts/TavikBigFont.fnt");
    RegisterScripts();

    mEditorView = new ZEditorView(this);
    SetView(mEditorView.get());
    ZUIManager::Instance()->AddWidget(mEditorView.get());
    if (gPlatform)
        Resize(gPlatform->GetWindowWidth(), gPlatform->GetWindowHeight());

    ApplyGameConfig();
    mInitialized = true;
    return true;
}

void ZGameEditorScene::RegisterScripts()
{
    ZLuaState* state = ZLua::Instance().GetState();
    if (!state)
        return;
    RegisterApplicationScripts(state->GetLuaState());
    RegisterNotificationScripts(state->GetLuaState());
    // The canvas and the layout node have no reflected binding of their own: they are bound here,
    // before the pass that binds every class that has one.
    RegisterUICanvasLua(state);
    RegisterLayoutNodeLua(state);
    try
    {
        ZComponentScript::RegisterLuaTypes();
    }
    catch (const std::exception& e)
    {
        LogError(std::string("LUA: ") + e.what());
    }
}

void ZGameEditorScene::ApplyGameConfig()
{
    const bool useDesign = ReadConfig<bool>(mGameConfig, "UseDesignResolution", false);
    const std::string mode = ReadConfig<std::string>(mGameConfig, "DesignResolutionMode", std::string());
    const int x = ReadConfig<int>(mGameConfig, "DesignResolutionX", 1920);
    const int y = ReadConfig<int>(mGameConfig, "DesignResolutionY", 1080);
    if (!useDesign)
    {
        mEditorView->SetDesignResolution(vec2(1920.0f, 1080.0f));
    }
    else
    {
        mEditorView->UseDesignResolution(true);
        mEditorView->SetResizeModeByName(mode);
        mEditorView->SetDesignResolution(vec2(static_cast<float>(x), static_cast<float>(y)));
    }

    const bool mobile = gPlatform && gPlatform->IsMobile();
    const bool autoStart = ReadConfig<bool>(mGameConfig, "AutoStart", mobile);
    const std::string scene = ReadConfig<std::string>(mGameConfig, "AutoStartScene", std::string());
    if (!autoStart || scene.empty())
        return;
    mEditorView->UpdateViewport();
    StartScene();
    LoadScene(scene);
}

void ZGameEditorScene::Deinitialize()
{
    if (mEditorView)
    {
        ZUIManager::Instance()->RemoveWidget(mEditorView.get());
        SetView(nullptr);
        mEditorView.reset();
    }
    mPlaying = false;
    ZScene::Deinitialize();
    mInitialized = false;
}

void ZGameEditorScene::Update(float dt)
{
    ZPhysicsManager::Instance()->GetWorld()->Update(dt);
    if (mRoot)
    {
        ptr<ZNode2D> root(mRoot);
        root->Update(dt);
    }
}

void ZGameEditorScene::Resize(int width, int height)
{
    if (!mEditorView)
        return;
    mEditorView->SetPosition(vec3(0.0f, 0.0f, 0.0f));
    mEditorView->SetSize(vec2(static_cast<float>(width), static_cast<float>(height)));
}

void ZGameEditorScene::StartScene()
{
    if (mPlaying)
        return;
    mPlaying = true;
    mEditorMode = false;
    NotificationManager::Instance().Notify("SceneStart");
    if (mRoot)
        mRoot->Start();
    ZPhysicsWorld* world = ZPhysicsManager::Instance()->GetWorld();
    world->SetTimeScale(1.0f);
    world->SetPaused(false);
}

void ZGameEditorScene::StopScene()
{
    if (!mPlaying)
        return;
    mPlaying = false;
    mEditorMode = true;
    NotificationManager::Instance().Notify("SceneStop");
    if (mRoot)
    {
        mRoot->Stop();
        for (ZNode2D* node : mRoot->FindNodes([](ZNode2D* n) { return n->GetTag() == kTagDetachedOnStop; }))
        {
            if (ZNode2D* parent = node->GetParent())
                parent->DetachChild(node);
        }
    }
    ZPhysicsWorld* world = ZPhysicsManager::Instance()->GetWorld();
    world->SetTimeScale(0.0f);
    world->SetPaused(true);
}

void ZGameEditorScene::LoadScene(const std::string& path)
{
    ptr<ZGameEditorScene> self(this);
    ZTaskManager::Instance().Add(std::make_shared<ZTask>(
        [self, path](ZTask* task) {
            self->LoadSceneNow(path);
            task->Finish();
        },
        0));
}

bool ZGameEditorScene::LoadSceneNow(const std::string& path)
{
    const bool wasPlaying = mPlaying;
    StopScene();
    std::string text;
    ptr<ZNode2D> root;
    if (ReadFile(path, text))
    {
        const Any loaded = DeserializeFromJson(text);
        if (!loaded.IsNull())
        {
            root = AnyCast<ZNode2D*>(loaded);
            if (!root)
                LogError("LoadScene: '" + path + "' does not hold a node tree");
        }
    }
    if (root)
    {
        root->SetParent(nullptr);
        SetRoot(root);
    }
    if (wasPlaying)
        StartScene();
    return root != nullptr;
}
