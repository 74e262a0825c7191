/*
 * Shows a reflected container as a table with a text box and an erase button for each element,
 * inside a window that can also append. The grid finds the container's operations by name through
 * its metadata, runs the changes in Edit, and emits mSignal after a committed text or an erase.
 * The window answers that signal by rebuilding the grid, which renews the element indices held by
 * the row handlers. PushBackDefault emits nothing, so the window's add button asks for the rebuild
 * itself.
 */
#include "editor/panels/ZArrayEditorView.h"

#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZClassMember.h"
#include "editor/panels/ZPropertyGrid.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "widgets/ZButton.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZTable.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZUIManager.h"

#include <cstdio>
#include <exception>

namespace
{
const bool sArrayEditorRegistered = [] {
    RegisterType<ZArrayEditorView>("ZArrayEditorView", &ZArrayEditorView::Reflect);
    return true;
}();

// A second handle on the same box: copying an Any would evaluate a property reference into a temporary.
Any SameBox(const Any& value)
{
    return Any(value.GetBox());
}

// Makes the width a share of the parent, 1.0 being all of it, and keeps the height the grid
// already has.
void FitToContent(ZArrayPropertyGrid* grid)
{
    grid->mSizePercent.x = true;
    grid->SetSize(vec2(1.0f, grid->GetSize().y));
}
} // namespace

ZArrayPropertyGrid::ZArrayPropertyGrid(const Any& array) : mArray(SameBox(array))
{
    Update();
}

ZArrayPropertyGrid::~ZArrayPropertyGrid()
{
    mSignal.Clear();
}

ZMetaData* ZArrayPropertyGrid::GetMetaData() const
{
    return ::GetMetaData<ZArrayPropertyGrid>();
}

// If the edit throws, the exception leaves before the write-back, so a computed reference is not
// assigned a half-made change. Other containers need no write-back, because the edit reaches them
// directly.
template <typename F>
void ZArrayPropertyGrid::Edit(F&& edit)
{
    Any value = mArray.GetValue();
    edit(value);
    if (mArray.GetBox() && mArray.GetBox()->IsComputed())
        mArray = value;
}

void ZArrayPropertyGrid::Update()
{
    if (mTable)
    {
        // Taking this table lets go of the one retired before it. The hold must come before
        // DetachChild, which could otherwise free the table while one of its buttons is still in
        // its handler.
        mRetiredTable = mTable;
        DetachChild(mTable);
    }
    DetachAllChilds();
    mTable = nullptr;
    mElementType = nullptr;
    const Any value = mArray.GetValue();
    ZMetaData* type = value.GetType();
    if (!value.HasBox() || !type)
        return;
    ZClassMember* at = type->FindMember("At");
    ZClassMember* size = type->FindMember("Size");
    if (!at || !size)
        return;
    // Set before the size is asked for, so an empty container still has an element type and
    // PushBackDefault can add the first element.
    mElementType = at->GetType();
    int count = 0;
    try
    {
        count = AnyCast<int>(size->Bind(value).Invoke());
    }
    catch (const std::exception& e)
    {
        std::printf("%s\n", e.what());
        return;
    }
    if (count <= 0)
        return;

    mTable = MakeInspectorTable(this, count);

    int row = 0;
    for (int k = 0; k < count; ++k)
    {
        try
        {
            // Read before any cell is filled, so an element that throws here leaves its row free
            // for the next one. The handlers keep k, not row: if element 1 of 3 fails, element 2
            // stands in row 1 but still edits index 2.
            const std::string text = AnyToString(at->Bind(value).InvokeWithArgs({ Any(k) }));
            mTable->GetCell(row, 0)->SetChild(MakeRowLabel(IntToString(k)));
            ZTextBox* box = new ZTextBox();
            box->SetMargins(1, 1, 1, 1);
            box->SetDockType(ZDockType::Fill);
            box->SetUniqueName(IntToString(k));
            box->SetTextUtf8(text);
            box->mOnKeyUp = [this, k](ZTextBox* edited, ZKey key) {
                if (key == ZPropertyGrid::kCommitKey)
                    CommitElement(edited, k);
            };
            mTable->GetCell(row, 1)->SetChild(box);
            ZButton* erase = new ZButton("-", L"-", [this, type, k](ZButton*) { EraseElement(type, k); });
            erase->SetDockType(ZDockType::Fill);
            mTable->GetCell(row, 2)->SetChild(erase);
            ++row;
        }
        catch (const std::exception& e)
        {
            std::printf("%s\n", e.what());
        }
    }
    FinishInspectorTable(mTable);
    // Only filled rows count towards the height: two of them give 10 plus twice kRowHeight.
    SetSize(vec2(GetSize().x, 10.0f + ZPropertyGrid::kRowHeight * static_cast<float>(row)));
}

// Passes the typed text to Set together with the index. A failure is shown in a message box and
// ends without a signal, so the grid is not rebuilt and the typed text stays in the box.
void ZArrayPropertyGrid::CommitElement(ZTextBox* box, int index)
{
    try
    {
        const std::string text = WideToUTF8(box->GetText());
        Edit([&](Any& value) {
            ZClassMember* set = value.GetType() ? value.GetType()->FindMember("Set") : nullptr;
            if (!set)
                throw std::runtime_error("The container has no Set");
            set->Bind(value).InvokeWithArgs({ Any(index), Any(text) });
        });
    }
    catch (const std::exception& e)
    {
        if (gPlatform)
            gPlatform->ShowMessageBox("Exception", e.what());
        return;
    }
    mSignal.Emit(Any(static_cast<ZWidget*>(this)));
}

void ZArrayPropertyGrid::EraseElement(ZMetaData* containerType, int index)
{
    ZClassMember* erase = containerType ? containerType->FindMember("Erase") : nullptr;
    if (!erase)
        return;
    try
    {
        Edit([&](Any& value) { erase->Bind(value).InvokeWithArgs({ Any(index) }); });
    }
    catch (const std::exception& e)
    {
        std::printf("%s\n", e.what());
        return;
    }
    // A subscriber may rebuild the table during this call, so nothing belonging to the row is used
    // after it.
    mSignal.Emit(Any(static_cast<ZWidget*>(this)));
}

bool ZArrayPropertyGrid::PushBackDefault()
{
    ZMetaData* type = mArray.GetType();
    ZClassMember* pushBack = type ? type->FindMember("PushBack") : nullptr;
    if (!pushBack || !mElementType)
        return false;
    Any element = mElementType->CreateInstance();
    if (!element.HasBox())
        return false;
    try
    {
        Edit([&](Any& value) { pushBack->Bind(value).InvokeWithArgs({ element }); });
    }
    catch (const std::exception& e)
    {
        std::printf("%s\n", e.what());
        return false;
    }
    return true;
}

ZArrayEditorView::ZArrayEditorView() = default;

ZArrayEditorView::ZArrayEditorView(Any array) : mArray(SameBox(array))
{
    SetSize(vec2(600.0f, 300.0f));
    // Half the window's size is taken off the viewport's centre: a viewport of 1280 by 720 puts
    // the corner at (340, 210).
    const float width = static_cast<float>(gRender.GetViewportWidth());
    const float height = static_cast<float>(gRender.GetViewportHeight());
    SetPosition(vec3(width / 2.0f - 300.0f, height / 2.0f - 150.0f, 0.0f));

    ZTable* layout = new ZTable();
    layout->SetColsCount(1);
    layout->SetRowsCount(3);
    layout->mSizePercent.x = true;
    layout->mSizePercent.y = true;
    layout->SetSize(vec2(1.0f, 1.0f));
    layout->GetRow(0)->SetHeight(false, 25.0f);
    layout->GetRow(1)->SetHeight(true, 100.0f);
    layout->GetRow(2)->SetHeight(false, 25.0f);
    layout->SetCellsBorderColor(ZColor(0.5f, 0.5f, 0.5f, 1.0f));

    ZScrollBox* scroll = new ZScrollBox();
    scroll->HideHScrollBar();
    scroll->SetVScrollBarWidth(10.0f);
    scroll->SetDockType(ZDockType::Fill);
    layout->GetCell(1, 0)->SetChild(scroll);

    mGrid = new ZArrayPropertyGrid(SameBox(mArray));
    scroll->GetContent()->AttachChild(mGrid);
    FitToContent(mGrid);
    mGrid->mSignal.Subscribe(this, [this](Any, const ZSignal::Arguments&) { Rebuild(); });

    ZButton* add = new ZButton("add", L"+", [this](ZButton*) {
        if (mArray.GetType() && mGrid->PushBackDefault())
            Rebuild();
    });
    add->SetDockType(ZDockType::Fill);
    layout->GetCell(0, 0)->SetChild(add);

    ZButton* ok = new ZButton("ok", L"OK", [this](ZButton*) {
        // Deferred: the window goes while its own button's handler still runs.
        if (ZUIManager* ui = ZUIManager::InstanceIfAlive())
            ui->CloseWidget(this, false);
    });
    ok->SetSize(vec2(100.0f, 1.0f));
    ok->mSizePercent.y = true;
    ok->mPositionPercent.x = ok->mPositionPercent.y = true;
    ok->mAnchorPercent.x = ok->mAnchorPercent.y = true;
    ok->SetPosition(vec3(0.5f, 0.5f, 0.0f));
    ok->SetAnchor(vec2(0.5f, 0.5f));
    layout->GetCell(2, 0)->SetChild(ok);

    GetContent()->AttachChild(layout);
    ZMetaData* element = mGrid->GetElementType();
    SetTitle(L"Array editor: " + UTF8ToWide(element ? element->GetTypeName() : std::string()));
    SetMovable(true);
    SetResizable(true);
}

ZArrayEditorView::~ZArrayEditorView() = default;

ZMetaData* ZArrayEditorView::GetMetaData() const
{
    return ::GetMetaData<ZArrayEditorView>();
}

void ZArrayEditorView::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZWidget, ZArrayEditorView>().AddConstructor<ZArrayEditorView>();
}

// Update sets the width it has just read together with the new height, so the full width is asked
// for again afterwards. The handlers that call this are installed by the constructor that takes an
// array, after it has made mGrid.
void ZArrayEditorView::Rebuild()
{
    mGrid->Update();
    FitToContent(mGrid);
}
