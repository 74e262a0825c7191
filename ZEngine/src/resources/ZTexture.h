// ZTexture: a GL texture resource. The image part holds decoded pixels or compressed blocks until the
// main thread uploads them; then the CPU copy is dropped. Loads go through a chain of converted forms
// (packed PKM, packed ASTC, DDS, packed or plain ETC containers) before the source image itself.
//
// Threads: Load may run on the resource loader's thread and touches only this texture's image part and
// flags; FinishLoad, CreateId, GetId and every GL call run on the main thread.
#pragma once

#include "math/ZRectF.h"
#include "render/ZMesh.h"
#include "resources/ZImageData.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>

class ZTexture : public ZImageData
{
public:
    ~ZTexture() override;

    static ptr<ZTexture> Create();
    static ptr<ZTexture> CreateFromFile(const std::string& path, int loadMode, int maskMode);
    static ptr<ZTexture> CreateFromPixels(GLenum internalFormat, GLenum format, int width, int height,
                                          const void* data);
    static ptr<ZTexture> CreateFromId(GLuint name, int width, int height, int channels);

    void Init(const std::string& path, int loadMode, int maskMode);
    void CreateFromPixelsInPlace(GLenum internalFormat, GLenum format, int width, int height, const void* data);
    void CreateFromIdInPlace(GLuint name, int width, int height, int channels);

    void ReservedHook() override;
    void Load() override;
    void FinishLoad() override;
    // The GL name, uploading pending data first (unless an asynchronous load is still in flight).
    virtual GLuint GetId();

    void CreateId();
    void Unload();
    void Reload(int loadMode);

    ZRectF& GetUVRect() { return mUVRect; }
    // Kind 1 gives the polygon mesh when there is one; anything else the quad.
    const ZMesh& GetMesh(int kind) const;
    bool HitTest(int x, int y) const;
    bool IsPremultiplied() const { return mPremultiplied; }
    int64_t GetMemorySize() const;
    uint64_t GetLastUsedFrame() const { return mLastUsedFrame; }
    bool IsCompressed() const { return mCompressed; }
    GLenum GetCompressedFormat() const { return static_cast<GLenum>(mCompressedFormat); }
    bool GetFlipOnUpload() const { return mFlipOnUpload; }
    bool GetPremultiplyOnUpload() const { return mPremultiplyOnUpload; }
    int GetMaskMode() const { return mMaskMode; }
    void SetPolygonMesh(std::shared_ptr<ZMesh> mesh) { mPolygonMesh = std::move(mesh); }

protected:
    ZTexture();

    ZRectF mUVRect;
    GLuint mId = 0;
    std::unique_ptr<uint8_t[]> mHitMask;
    int32_t mMaskMode = 0;
    int32_t mUploadWidth = 0;
    int32_t mUploadHeight = 0;
    bool mCompressed = false;
    int32_t mCompressedSize = 0;
    bool mPremultiplied = false;
    bool mPremultiplyOnUpload = true;
    int32_t mCompressedFormat = 0;
    bool mFlipOnUpload = true;
    uint64_t mLastUsedFrame = 0;
    ZMesh mQuadMesh;
    std::shared_ptr<ZMesh> mPolygonMesh;

private:
    bool TryPackedPKM(const std::string& path);
    bool TryASTC(const std::string& path);
    bool TryDDS(const std::string& path);
    bool TryETCContainer(const std::string& path);
    bool TryImage(const std::string& path);
    void TakeBlocks(std::vector<uint8_t>& blocks, GLenum format, int width, int height, int uploadWidth,
                    int uploadHeight);
    void BuildHitMask();
    void SubscribeContextRecreated();
};

// P with the extension of its file name replaced by "." + extension (appended when the name has none).
std::string ReplaceTextureExtension(const std::string& path, const std::string& extension);
