// ZImageBox: shows a texture at its natural size (0), stretched (1) or fitted with its aspect kept (2),
// centred, over the widget's background.
#pragma once

#include "widgets/ZWidget.h"

#include <functional>
#include <string>

class ZTexture;

class ZImageBox : public ZWidget
{
public:
    ZImageBox();
    ~ZImageBox() override;

    void Draw() override;

    void SetTexture(ZTexture* texture);
    ZTexture* GetTexture() const { return mTexture.get(); }
    // Loads asynchronously through the texture manager.
    void SetImage(const std::string& path);
    void SetFitMode(int mode) { mFitMode = mode; }
    int GetFitMode() const { return mFitMode; }
    // The quad the texture covers in the widget's own space for the current size and mode; false when
    // nothing would be drawn.
    bool GetImageRect(ZRectF& rect);

    ptr<ZTexture> mTexture;
    int mFitMode = 2;
    // Together they replace the default shader save, set and restore.
    std::function<void(ZImageBox*)> mBeforeDraw;
    std::function<void(ZImageBox*)> mAfterDraw;
};
