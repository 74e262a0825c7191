// ZResource: the base of everything read from a file that may load on the resource loader's thread.
// A load has two halves: Load (read and decode; may run on the loader thread) and FinishLoad (main thread).
#pragma once

#include "core/ZObject.h"
#include "core/ZSignal.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ZResource : public ZObject
{
public:
    ZResource();
    ~ZResource() override;

    ZResource(const ZResource&) = delete;
    ZResource& operator=(const ZResource&) = delete;

    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    virtual bool CanBeSaved() const;
    // {description, extension} pairs for the editor's file dialogs.
    virtual std::vector<std::pair<std::string, std::string>> GetFileFilters() const;
    virtual std::string GetTypeName() const;
    virtual void ReservedHook();
    virtual void Load();
    virtual void FinishLoad();

    const std::string& GetSourcePath() const { return mSourcePath; }
    void SetSourcePath(const std::string& path);

    void SetDirty(bool dirty);
    bool IsDirty() const { return CanBeSaved() && mDirty; }
    // The load's outcome, read on the main thread: while a load is in flight the resource is neither loaded
    // nor failed, and its flags are not read, since the loader thread may be writing them.
    bool IsLoaded() const { return !mLoadInFlight && mLoaded; }
    bool IsFailed() const { return !mLoadInFlight && mFailed; }
    int32_t GetUniqueId() const { return mUniqueId; }
    int32_t GetLoadState() const { return mLoadInFlight ? 0 : mLoadState; }

    // True from the moment an asynchronous load is queued until the main thread has finished it.
    // Main thread only: while it is set, the loader thread may be writing this resource's data.
    bool IsLoadInFlight() const { return mLoadInFlight; }

protected:
    std::string mSourcePath;
    bool mLoaded = false;
    bool mFailed = false;
    int32_t mUniqueId = 0;
    bool mDirty = false;
    int32_t mLoadState = 0;
    // Emitted by images and textures when a load finishes, with the resource as the sender.
    ZSignal mListeners;

public:
    ZSignal& GetListeners() { return mListeners; }

private:
    friend class ZResourceManager;
    bool mLoadInFlight = false;
};
