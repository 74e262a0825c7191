// ZImageButton: a button showing a picture, stretched over it, instead of a caption. Besides its click
// callback it tells further listeners of each click, in the order they were added.
#pragma once

#include "widgets/ZButton.h"

#include <functional>
#include <string>
#include <vector>

class ZImageBox;

class ZImageButton : public ZButton
{
public:
    using Listener = std::function<void(ZImageButton*)>;

    ZImageButton(const std::string& name, const std::string& imagePath, ClickHandler onClick);

    void Draw() override;
    void OnMouseEvent(ZMouseEvent* event) override;

    void AddClickListener(Listener listener) { mClickListeners.push_back(std::move(listener)); }
    ZImageBox* GetImageBox() const { return mImageBox; }
    const std::string& GetImagePath() const { return mImagePath; }

private:
    std::string mImagePath;
    // A child: the node tree holds it.
    ZImageBox* mImageBox = nullptr;
    std::vector<Listener> mClickListeners;
};
