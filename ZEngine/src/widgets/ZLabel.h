// ZLabel: one line of text in the default font, opaque black. Its size is the measured text; it draws
// only the text (no background fill) and never clips.
#pragma once

#include "resources/ZTextMesh.h"
#include "widgets/ZWidget.h"

#include <string>

class ZFont;

class ZLabel : public ZWidget
{
public:
    ZLabel();
    explicit ZLabel(const std::wstring& text);

    vec2 GetSize() override;
    void Draw() override;

    // The mesh is rebuilt only when the text changes.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return mTextMesh.GetText(); }
    void SetFont(ZFont* font);
    void SetTextColor(const ZColor& color);
    ZTextMesh& GetTextMesh() { return mTextMesh; }

private:
    ZTextMesh mTextMesh;
};
