// The array editor: ZArrayPropertyGrid lists the elements of a reflected container (a type answering
// "At" and "Size", and "Set", "Erase" and "PushBack" where it can) as rows of index, text box and "-"
// button; ZArrayEditorView is the movable, resizable window around it with "+" above and "OK" below.
// Edits go straight into the container; a container reached through a property setter is written
// back through it after every change. Main thread only.
#pragma once

#include "core/Any.h"
#include "core/ZSignal.h"
#include "widgets/ZWindow.h"

class ZTable;
class ZTextBox;

class ZArrayPropertyGrid : public ZWidget
{
public:
    explicit ZArrayPropertyGrid(const Any& array);
    ~ZArrayPropertyGrid() override;
    ZMetaData* GetMetaData() const override;

    void Update();
    ZTable* GetTable() const { return mTable; }
    ZMetaData* GetElementType() const { return mElementType; }
    // Appends a default element; false when the container or its element type cannot.
    bool PushBackDefault();

    ZSignal mSignal;

private:
    void CommitElement(ZTextBox* box, int index);
    void EraseElement(ZMetaData* containerType, int index);
    // The container's current value; after `edit` a computed reference gets it back through its setter.
    template <typename F>
    void Edit(F&& edit);

    ZTable* mTable = nullptr;
    // The table of the previous build, kept until the next one: a rebuild runs from the callback of one
    // of its own widgets, which must outlive the call.
    ptr<ZWidget> mRetiredTable;
    Any mArray;
    ZMetaData* mElementType = nullptr;
};

class ZArrayEditorView : public ZWindow
{
public:
    ZArrayEditorView();
    explicit ZArrayEditorView(Any array);
    ~ZArrayEditorView() override;
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    ZArrayPropertyGrid* GetGrid() const { return mGrid; }

private:
    void Rebuild();

    // Lives inside the window.
    ZArrayPropertyGrid* mGrid = nullptr;
    Any mArray;
};
