// ZTTFText: a block of true-type text in the scene. It keeps one text mesh laid out by the font cache,
// sizes itself to the laid-out text, takes the node's displayed colour and can take its string from
// the localisation tables by identifier, re-reading it when the language changes.
#pragma once

#include "resources/ZTextMesh.h"
#include "scene/ZNode2D.h"

#include <string>

class ZTTFText : public ZNode2D
{
public:
    ZTTFText();
    ~ZTTFText() override;
    ZMetaData* GetMetaData() const override;

    void OnUpdateColor() override;
    void Draw() override;

    std::string GetString() const;
    void SetString(const std::string& text);
    const std::string& GetFontName() const { return mFontName; }
    void SetFontName(const std::string& name);
    int GetFontSize() const { return mFontSize; }
    // Kept within 1..256.
    void SetFontSize(int size);
    const std::string& GetLocalizationId() const { return mLocalizationId; }
    void SetLocalizationId(const std::string& id);
    // "Left", "Right" or "Center"; empty for any other stored value.
    std::string GetAligmentName() const;
    void SetAligmentName(const std::string& name);
    int GetAligment() const { return mAlignment; }
    void SetAligment(int alignment);
    void ApplyLocalization();

    const ZTextMesh& GetTextMesh() const { return mTextMesh; }

    static void Reflect(ZMetaData& meta);

private:
    void RebuildText();
    void TakeBoundsSize();

    ZTextMesh mTextMesh;
    std::string mFontName = "tavik";
    std::string mLocalizationId;
    int32_t mFontSize = 16;
    int32_t mAlignment = 0;
};
