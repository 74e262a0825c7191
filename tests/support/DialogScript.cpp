/*
 * Drives a modal dialog from a queue of scripted actions, one for each call of `Step`. The
 * constructor hands `Step` to the widget dialogs as a callback, and `Install` makes the Linux
 * platform use them. Actions find widgets in the current modal dialog and send mouse or key events
 * to them. The callback holds a plain `this`, so the destructor takes the dialogs out of the
 * platform again.
 */
#include "support/DialogScript.h"

#include "platform/ZPlatformLinux.h"
#include "render/ZRender.h"
#include "support/UITest.h"
#include "widgets/ZFileDialog.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZTreeViewItem.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

namespace ztest
{
DialogScript::DialogScript(std::function<void()> frame) : mFrame(std::move(frame))
{
    dialogs = std::make_shared<ZWidgetDialogs>([this] { return Step(); });
}

DialogScript::~DialogScript()
{
    if (auto* platform = dynamic_cast<ZPlatformLinux*>(gPlatform))
        platform->SetDesktopDialogs({});
}

void DialogScript::Install()
{
    if (auto* platform = dynamic_cast<ZPlatformLinux*>(gPlatform))
        platform->SetDesktopDialogs(dialogs);
}

// The frame runs before the action, so an action sees an updated dialog and its own effect is
// drawn by the next call. With three actions queued, a fourth call records a test failure and
// returns false.
bool DialogScript::Step()
{
    ++frames;
    if (mFrame)
    {
        mFrame();
    }
    else
    {
        ZUIManager::Instance()->Update();
        ZUIManager::Instance()->Draw();
        gRender.Flush();
    }
    if (script.empty())
    {
        ADD_FAILURE() << "the dialog is still open when the script ends";
        return false;
    }
    // The action leaves the queue before it runs, so it can add further actions itself.
    Action next = std::move(script.front());
    script.pop_front();
    next();
    return true;
}

ZWidget* DialogScript::Dialog()
{
    return ZUIManager::Instance()->GetModalWidget();
}

ZWidget* DialogScript::FindPart(const std::string& name)
{
    ZWidget* dialog = Dialog();
    if (!dialog)
        return nullptr;
    // Returns in the first pass, so only the first match counts; the result is null if that node
    // is not a `ZWidget`.
    for (ZNode2D* node : dialog->FindNodes([&name](ZNode2D* n) { return n->GetName() == name; }))
        return dynamic_cast<ZWidget*>(node);
    return nullptr;
}

void DialogScript::ClickOn(ZWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    const ZRectF rect = widget->GetWorldRect();
    // Aims at the centre: a position of (10, 20) and a size of (100, 30) give (60, 35).
    const vec2 at = rect.mPosition + rect.mSize * 0.5f;
    RouteMouse(ZMouseEventType::MouseMove, ZMouseButton::None, at.x, at.y);
    RouteMouse(ZMouseEventType::MouseDown, ZMouseButton::Left, at.x, at.y);
    RouteMouse(ZMouseEventType::MouseUp, ZMouseButton::Left, at.x, at.y);
}

void DialogScript::ClickRow(const std::wstring& text)
{
    ZTreeView* list = Part<ZTreeView>("files");
    ASSERT_NE(list, nullptr);
    ZTreeViewItem* found = nullptr;
    // The walk does not stop at a match, so the last row with this text wins. Without a match,
    // `ClickOn` fails on null.
    list->ForEachItem([&](ZTreeViewItem* row) {
        if (row->GetLabel() && row->GetLabel()->GetText() == text)
            found = row;
    });
    ClickOn(found);
}

void DialogScript::TypeText(const std::wstring& text)
{
    for (wchar_t c : text)
        RouteKey(ZKeyboardEventType::Char, 0, c);
}

void DialogScript::KeyPress(int key)
{
    RouteKey(ZKeyboardEventType::KeyDown, key);
    RouteKey(ZKeyboardEventType::KeyUp, key);
}

std::vector<std::string> DialogScript::Listed()
{
    std::vector<std::string> names;
    if (auto* dialog = dynamic_cast<ZFileDialog*>(Dialog()))
    {
        for (const ZFileDialog::Entry& entry : dialog->GetEntries())
            names.push_back(entry.mName);
    }
    return names;
}
} // namespace ztest
