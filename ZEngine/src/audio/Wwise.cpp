/*
 * Forwards each audio request to one current sound kit, which is the silent kit until another is
 * installed. Init brings the kit up in layers, from memory, streaming and device to the sound and
 * music engines, then loads a file package and registers the listener; Term takes the layers down
 * in reverse. Between the two, the remaining functions pass banks, game objects, events and
 * parameters on. The kit pointer, the next identifier and the count of registered objects are
 * shared by the whole file, with no locking.
 */
#include "audio/Wwise.h"

#include "audio/ZSilentSoundKit.h"
#include "core/ZFileSystem.h"

#include <cstdio>

namespace
{
// The kit's message for each result code; null rows are codes the kit does not use.
const char* const kResultTexts[90] = {
    "This feature is not implemented.", // 0
    "The operation was successful.", // 1
    "The operation failed.", // 2
    "The operation succeeded partially.", // 3
    "Incompatible formats", // 4
    "The stream is already connected to another node.", // 5
    nullptr, // 6
    "An unexpected value causes the file to be invalid.", // 7
    "The file header is too large.", // 8
    "The maximum was reached.", // 9
    nullptr, // 10
    nullptr, // 11
    nullptr, // 12
    nullptr, // 13
    "The ID is invalid.", // 14
    "The ID was not found.", // 15
    "The InstanceID is invalid.", // 16
    "No more data is available from the source.", // 17
    nullptr, // 18
    nullptr, // 19
    "The StateGroup is not a valid channel.", // 20
    "The child already has a parent.", // 21
    "The language is invalid (applies to the Low-Level I/O).", // 22
    "It is not possible to add itself as its own child.", // 23
    nullptr, // 24
    nullptr, // 25
    nullptr, // 26
    nullptr, // 27
    nullptr, // 28
    nullptr, // 29
    nullptr, // 30
    "Something is not within bounds.", // 31
    nullptr, // 32
    nullptr, // 33
    nullptr, // 34
    "The item could not be added because it was already in the list.", // 35
    "This path is not known.", // 36
    "Stuff in vertices before trying to start it", // 37
    "Only a running path can be paused.", // 38
    "Only a paused path can be resumed.", // 39
    "This path is already there.", // 40
    "This path is not there.", // 41
    nullptr, // 42
    "The consumer needs more.", // 43
    "The consumer does not need more.", // 44
    "The provider has available data.", // 45
    "The provider does not have available data.", // 46
    nullptr, // 47
    nullptr, // 48
    nullptr, // 49
    nullptr, // 50
    nullptr, // 51
    "Memory error.", // 52
    "The requested action was cancelled (not an error).", // 53
    "Trying to load a bank using an ID which is not defined.", // 54
    nullptr, // 55
    "Error while reading a bank.", // 56
    "Invalid switch type (used with the switch container)", // 57
    nullptr, // 58
    nullptr, // 59
    nullptr, // 60
    nullptr, // 61
    nullptr, // 62
    "Source format not known yet.", // 63
    "The bank version is not compatible with the current bank reader.", // 64
    nullptr, // 65
    "File not found.", // 66
    "IO device not ready (may be because the tray is open)", // 67
    nullptr, // 68
    "The bank load failed because the bank is already loaded.", // 69
    nullptr, // 70
    "The effect on the node is rendered.", // 71
    "A routine needs to be executed on some CPU.", // 72
    "The executed routine has finished its execution.", // 73
    "The memory manager should have been initialized at this point.", // 74
    "The stream manager should have been initialized at this point.", // 75
    "The machine does not support SSE instructions (required on PC).", // 76
    "The system is busy and could not process the request.", // 77
    "Channel configuration is not supported in the current execution context.", // 78
    "Plugin media is not available for effect.", // 79
    "Sound was Not Allowed to play.", // 80
    "SDK command is too large to fit in the command queue.", // 81
    "A play request was rejected due to the MIDI filter parameters.", // 82
    "Detecting incompatibility between Custom platform of banks and custom platform of connected application", // 83
    "DLL could not be loaded, either because it is not found or one dependency is missing.", // 84
    "Plugin DLL search path could not be found.", // 85
    "No Java VM provided in AkInitSettings.", // 86
    "OpenSL returned an error.  Check error log for more details.", // 87
    "Plugin is not registered.  Make sure to implement a AK::PluginRegistration class for it and use AK_STATIC_LINK_PLUGIN in the game binary.", // 88
    "A pointer to audio data was not aligned to the platform's required alignment (check AkTypes.h in the platform-specific folder)", // 89
};

// Borrowed and not deleted here. Null means that the next call to Kit picks the silent kit.
ZSoundKit* sKit = nullptr;
bool sCommunication = false;
// Identifiers are handed out in increasing order from 2 and never reused, across restarts too.
ZSoundObjectId sNextId = 2;
int32_t sRegisteredCount = 0;

ZSoundKit& Kit()
{
    // The silent kit is built on first need and lives until the program ends, so the stored
    // pointer stays valid.
    if (!sKit)
    {
        static ZSilentSoundKit silent;
        sKit = &silent;
    }
    return *sKit;
}

// The content folder's path as the file system's "content" root holds it (with its trailing slash).
std::string ContentFolder()
{
    // Without a "content" root the result is empty, and Init then has no package to try and fails.
    const ZSearchPath* root = ZFileSystem::Instance()->FindSearchPath("content");
    return root ? root->path : std::string();
}
} // namespace

namespace Wwise
{
ZSoundKit* GetSoundKit()
{
    return &Kit();
}

void SetSoundKit(ZSoundKit* kit)
{
    // Takes effect on the next call, with no start or stop of either kit. Install a kit before
    // Init and keep it until after Term, or Term would shut down a kit that was not started.
    sKit = kit;
}

const char* GetResultText(int32_t result)
{
    // Codes index the table directly, so the range check must come before the lookup. Codes -1 and
    // 90 are out of range and code 6 has a null row; all three give the fallback text, so the
    // result is never null and can go straight to printf.
    if (result < 0 || result >= 90 || !kResultTexts[result])
        return "Unknown Wwise result!";
    return kResultTexts[result];
}

bool Init(bool communication)
{
    // The same kit is used for the whole start, including the undo steps, which hold it by
    // reference.
    ZSoundKit& kit = Kit();
    sCommunication = communication;

    // A failing step leaves nothing running: what was started so far is stopped again, in reverse.
    if (kit.InitMemory() != SoundResult::Success)
        return false;
    if (!kit.CreateStreamManager())
    {
        kit.TermMemory();
        return false;
    }
    // The undo helpers nest: each stops its own layer and then calls the one before it, so a
    // failing step calls just the newest helper. A new layer needs its own undo in the same place
    // in the chain.
    auto undoStreaming = [&kit] {
        if (kit.HasStreamManager())
            kit.DestroyStreamManager();
        kit.TermMemory();
    };
    if (kit.InitDevice() != SoundResult::Success)
    {
        undoStreaming();
        return false;
    }
    auto undoDevice = [&kit, &undoStreaming] {
        kit.TermDevice();
        undoStreaming();
    };
    // The language and base path are set before any package or bank is requested.
    kit.SetCurrentLanguage("English(US)");
    kit.AddBasePath("/");
    if (kit.InitSoundEngine() != SoundResult::Success)
    {
        undoDevice();
        return false;
    }
    if (kit.InitMusicEngine() != SoundResult::Success)
    {
        // The sound engine is outside the undo helpers, so it is stopped by hand before the device
        // goes.
        kit.TermSoundEngine();
        undoDevice();
        return false;
    }
    // Communication is optional: a failure is printed and the start goes on. The flag lets the
    // package failure path below stop it only if it really started.
    bool communicationStarted = false;
    if (communication)
    {
        ZSoundResult result = kit.InitCommunication("Zorvane");
        if (result == SoundResult::Success)
            communicationStarted = true;
        else
            std::printf("Could not initialize communication: '%s'", GetResultText(result));
    }

    const std::string content = ContentFolder();
    // Starts as a failure, so an empty content folder takes the same path as a package that did
    // not load.
    ZSoundResult result = SoundResult::Fail;
    if (!content.empty())
    {
        // The first package that loads ends the search. If neither does, the result holds the
        // second one's code, and that is the one printed.
        for (const std::string& candidate : {content + "sounds/ios/sound.pck", content + "/sound.pck"})
        {
            result = kit.LoadFilePackage(candidate);
            if (result == SoundResult::Success)
                break;
        }
    }
    std::printf("Wwise: '%s'\n", GetResultText(result));
    if (result != SoundResult::Success)
    {
        std::printf("Failed to load one of sound pack: '%s'\n", GetResultText(result));
        if (communicationStarted)
            kit.TermCommunication();
        // Music stops before the sound engine it was started after, and packages are unloaded
        // while the device still exists.
        kit.TermMusicEngine();
        kit.TermSoundEngine();
        kit.UnloadAllFilePackages();
        undoDevice();
        return false;
    }
    // Registered straight with the kit, so the listener is not included in the registered count.
    // It must exist before it is named as the default listener.
    kit.RegisterGameObject(kListenerId, "Listener (Default)");
    kit.SetDefaultListeners(kListenerId);
    return true;
}

void Term()
{
    ZSoundKit& kit = Kit();
    if (sRegisteredCount != 0)
        kit.UnregisterAllGameObjects();
    if (sCommunication)
        kit.TermCommunication();
    // Mirrors the order of Init: both engines stop before their packages, device and streaming go,
    // and memory goes last because everything else was started after it.
    kit.TermMusicEngine();
    kit.TermSoundEngine();
    kit.UnloadAllFilePackages();
    kit.TermDevice();
    // The kit is asked first, so a stream manager that no longer exists is not destroyed again.
    if (kit.HasStreamManager())
        kit.DestroyStreamManager();
    kit.TermMemory();
}

ZSoundResult RenderAudio()
{
    return Kit().RenderAudio();
}

bool LoadBank(const std::string& name)
{
    ZSoundResult result = Kit().LoadBank(name);
    std::printf("Bank '%s' load result: '%s'", name.c_str(), GetResultText(result));
    // Only plain success counts as loaded. Even the code for an already loaded bank (69) gives
    // false, so callers must count uses themselves instead of loading twice.
    return result == SoundResult::Success;
}

ZSoundResult UnloadBank(const std::string& name)
{
    return Kit().UnloadBank(name);
}

ZSoundObjectId RegisterGameObject()
{
    // The identifier is used up even if the kit refuses it, and it is returned either way; only
    // the count shows whether registration worked. The first call gives 2, the next 3.
    const ZSoundObjectId id = sNextId++;
    if (Kit().RegisterGameObject(id, std::string()) == SoundResult::Success)
        ++sRegisteredCount;
    return id;
}

ZSoundResult UnregisterGameObject(ZSoundObjectId id)
{
    ZSoundResult result = Kit().UnregisterGameObject(id);
    // A refused call leaves the count as it was, so it follows only what the kit accepted.
    if (result == SoundResult::Success)
        --sRegisteredCount;
    return result;
}

ZSoundResult SetPosition(ZSoundObjectId id, const ZSoundTransform& transform)
{
    return Kit().SetPosition(id, transform);
}

ZSoundResult SetListenerPosition(const ZSoundTransform& transform)
{
    // The listener is an ordinary game object to the kit, so it must have been registered by Init
    // first.
    return Kit().SetPosition(kListenerId, transform);
}

bool PostEvent(const std::string& event, ZSoundObjectId id)
{
    // The kit answers 0 when it did not start the event; any other value counts as posted.
    if (Kit().PostEvent(event, id) == 0)
    {
        std::printf("Wwise::PostEvent error: '%s'\n", event.c_str());
        return false;
    }
    return true;
}

ZSoundResult SetRTPCValue(const std::string& parameter, ZSoundObjectId id, float value)
{
    // Only here is 0 turned into the invalid identifier. PostEvent, SetSwitch and StopAll pass the
    // identifier unchanged, so their callers must give kInvalidSoundObject themselves when they
    // mean no particular object.
    return Kit().SetRTPCValue(parameter, value, id == 0 ? kInvalidSoundObject : id);
}

ZSoundResult SetState(const std::string& group, const std::string& state)
{
    return Kit().SetState(group, state);
}

ZSoundResult SetSwitch(const std::string& group, const std::string& value, ZSoundObjectId id)
{
    return Kit().SetSwitch(group, value, id);
}

void StopAll(ZSoundObjectId id)
{
    Kit().StopAll(id);
}

ZSoundResult Suspend()
{
    return Kit().Suspend();
}

ZSoundResult WakeupFromSuspend()
{
    return Kit().WakeupFromSuspend();
}

int32_t GetRegisteredObjectCount()
{
    return sRegisteredCount;
}
} // namespace Wwise
