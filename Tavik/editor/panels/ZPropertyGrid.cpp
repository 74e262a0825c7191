/*
 * Shows the fields of one object as rows of label, editor and optional button, and writes what the
 * user enters back into it. SetObject only stores the object; Update then builds the table, first
 * from the reflected members and then from the fields of a dynamic object, if there is one.
 * Editors of reflected members look the member up by name in mObject when they are used, and a
 * successful edit ends in Announce. RefreshValues rereads values into the existing editors. mRows
 * mirrors the table and is cleared with it, because its entries point at the table's cells and
 * widgets.
 */
#include "editor/panels/ZPropertyGrid.h"

#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZClassMember.h"
#include "core/ZDynamicObject.h"
#include "platform/ZPlatform.h"
#include "widgets/ZButton.h"
#include "widgets/ZCheckBox.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTextBox.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace
{
const bool sPropertyGridRegistered = [] {
    RegisterType<ZPropertyGrid>("ZPropertyGrid", &ZPropertyGrid::Reflect);
    return true;
}();

constexpr const char* kConvertError = "Unable to convert value!";

bool IsShownMember(const ZClassMember* member)
{
    if (!member)
        return false;
    const ZMemberKind kind = member->GetKind();
    return (kind == ZMemberKind_Field || kind == ZMemberKind_Property) && !member->HasAttribute("Hidden");
}

// Floats read text leniently (letters give 0), which files rely on; a person typing letters into a
// number field has made a mistake, so the grid refuses text that is not one whole number.
bool IsFloatText(const std::string& text)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    // The end pointer must reach the terminator: 1.5 passes, 1.5x stops at the x, and abc stops
    // where it started. Trim comes first because strtod skips leading blanks but not trailing
    // ones.
    char* end = nullptr;
    std::strtod(trimmed.c_str(), &end);
    return end && *end == '\0';
}

void ShowConvertError()
{
    if (gPlatform)
        gPlatform->ShowMessageBox("Exception", kConvertError);
}
} // namespace

bool AnyToBool(const Any& value)
{
    return AnyCast<bool>(value);
}

std::string AnyToString(const Any& value)
{
    return AnyCast<std::string>(value);
}

// Tries the conversion before the cast, so a value that is no dynamic object gives a printed line
// and null. Callers must check for null.
ptr<ZDynamicObject> AnyToDynamicObject(const Any& value)
{
    if (!value.ConvertTo(::GetMetaData<ZDynamicObject>()).HasBox())
    {
        std::printf("Bad cast!\n");
        return nullptr;
    }
    return ptr<ZDynamicObject>(AnyCast<ZDynamicObject*>(value));
}

ZClassMember* AnyToClassMember(const Any& value)
{
    return AnyPointerCast<ZClassMember>(value);
}

ZWidget* MakeRowLabel(const std::string& text)
{
    ZLabel* label = new ZLabel(UTF8ToWide(text));
    label->mAnchorPercent.x = true;
    label->mAnchorPercent.y = true;
    // Anchor and position are both one half in y, which centres the label vertically in its cell.
    label->SetAnchor(vec2(0.0f, 0.5f));
    label->mPositionPercent.y = true;
    label->SetPosition(vec3(3.0f, 0.5f, 0.0f));
    return label;
}

// Attaches the table to the parent before returning it, so the caller gets a borrowed pointer. The
// first two columns take a percentage of the width and the last keeps 25 for a button. Row heights
// are left to FinishInspectorTable, called once the cells are filled.
ZTable* MakeInspectorTable(ZWidget* parent, int rows)
{
    ZTable* table = new ZTable();
    parent->AttachChild(table);
    table->SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
    table->SetColor(ZColor(1.0f, 1.0f, 1.0f, 1.0f));
    table->SetMargins(2, 2, 2, 2);
    table->SetDockType(ZDockType::Fill);
    table->SetColsCount(3);
    // An object without rows still gets one empty row.
    table->SetRowsCount(rows > 0 ? rows : 1);
    table->GetCol(0)->SetWidth(true, 35.0f);
    table->GetCol(1)->SetWidth(true, 55.0f);
    table->GetCol(2)->SetWidth(false, 25.0f);
    return table;
}

void FinishInspectorTable(ZTable* table)
{
    for (int i = 0; i < table->GetRowsCount(); ++i)
        table->GetRow(i)->SetHeight(false, ZPropertyGrid::kRowHeight);
    table->UpdateLayout();
}

ZPropertyGrid::ZPropertyGrid() = default;

ZPropertyGrid::~ZPropertyGrid()
{
    mSignal.Clear();
    mRows.clear();
    mObject.Reset();
}

ZMetaData* ZPropertyGrid::GetMetaData() const
{
    return ::GetMetaData<ZPropertyGrid>();
}

void ZPropertyGrid::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZWidget, ZPropertyGrid>().AddConstructor<ZPropertyGrid>();
}

// Does not touch the rows: those on show still belong to the earlier object until Update is
// called.
void ZPropertyGrid::SetObject(const Any& object)
{
    // Emptied first: assigning into a held value would write the new object into the old one.
    mObject.Reset();
    mObject = object;
}

void ZPropertyGrid::Update()
{
    DetachAllChilds();
    mTable = nullptr;
    mRows.clear();
    ZMetaData* type = mObject.GetType();
    if (!mObject.HasBox() || !type)
        return;

    ptr<ZDynamicObject> container;
    std::vector<std::string> dynamicNames;
    // Only types with the dynamic object protocol are asked for their container. It may be null,
    // and then just the reflected rows are built.
    if (type->DerivesFrom(::GetMetaData<ZDynamicObjectProtocol>()))
    {
        container = AnyToDynamicObject(mObject.GetMember("DynamicObject"));
        if (container)
            dynamicNames = container->GetFieldNames();
    }
    // Collected before the table is made, because its row count must be known first. Three shown
    // members and two dynamic fields give five rows, 0 to 2 for the members and 3 to 4 for the
    // fields.
    std::vector<ZClassMember*> members;
    for (size_t i = 0; i < type->GetMemberCount(); ++i)
    {
        ZClassMember* member = type->GetMemberByIndex(i);
        if (IsShownMember(member))
            members.push_back(member);
    }
    mTable = MakeInspectorTable(this, static_cast<int>(members.size() + dynamicNames.size()));

    int row = 0;
    for (ZClassMember* member : members)
        AddReflectedRow(member, row++);
    for (const std::string& name : dynamicNames)
        AddDynamicRow(container, name, row++);

    FinishInspectorTable(mTable);
    if (row == 0)
        SetSize(vec2(0.0f, 5.0f));
    else
        SetSize(vec2(kWidth, 10.0f + kRowHeight * static_cast<float>(row)));
}

// The label and the record are made even when the value cannot be read. The row then has no editor
// and no file button, and mRows keeps the same order as the table.
void ZPropertyGrid::AddReflectedRow(ZClassMember* member, int row)
{
    const std::string name = member->GetName();
    mTable->GetCell(row, 0)->SetChild(MakeRowLabel(name));
    ZPropertyRow record;
    record.mName = name;
    record.mMember = member;
    record.mType = member->GetType();
    record.mValueCell = mTable->GetCell(row, 1);
    record.mButtonCell = mTable->GetCell(row, 2);

    // Held: an editor whose value cannot be shown is never attached and goes with this reference.
    ptr<ZWidget> editor;
    try
    {
        if (member->GetType() == ::GetMetaData<bool>())
        {
            ZCheckBox* check = new ZCheckBox();
            editor = check;
            check->mChecked = AnyCast<bool>(mObject.GetMember(name));
            check->SetUniqueName(name);
            check->SetText(L"");
            check->mOnChanged.Subscribe(this, [this, check, name](Any, const ZSignal::Arguments&) {
                Any object = mObject;
                // This Any refers to the member, so the assignment below writes into the object
                // rather than replacing a local value.
                Any value = object.GetMember(name);
                if (!value.HasBox())
                    return;
                value = Any(check->mChecked);
                Announce(name);
            });
        }
        else
        {
            ZTextBox* box = new ZTextBox();
            editor = box;
            if (member->HasAttribute("ReadOnly"))
            {
                box->SetEditable(false);
                box->SetColor(ZColor(0.9f, 0.9f, 0.9f, 1.0f));
            }
            box->SetMargins(1, 1, 1, 1);
            box->SetUniqueName(name);
            box->SetTextUtf8(AnyToString(mObject.GetMember(name)));
            if (box->IsEditable())
            {
                box->mOnKeyUp = [this, name](ZTextBox* edited, ZKey key) {
                    if (key == kCommitKey && !name.empty())
                        Commit(edited, name);
                };
            }
        }
    }
    catch (const std::exception& e)
    {
        std::printf("%s\n", e.what());
        editor.reset();
    }
    PlaceEditor(record, editor.get());
    if (record.mEditor)
    {
        if (member->HasAttribute("FilePath"))
        {
            ZTableCell* valueCell = record.mValueCell;
            ZButton* button = new ZButton("OpenFileDialog", L"...",
                                          [this, name, valueCell](ZButton*) { OpenFile(name, valueCell); });
            button->SetDockType(ZDockType::Fill);
            record.mButtonCell->SetChild(button);
            record.mButton = button;
        }
    }
    mRows.push_back(record);
}

// The handlers hold their own reference to the container, so it stays alive for them if mObject
// changes. The type is the one the field had when the row was built, and CommitDynamic converts
// text to it.
void ZPropertyGrid::AddDynamicRow(const ptr<ZDynamicObject>& container, const std::string& name, int row)
{
    mTable->GetCell(row, 0)->SetChild(MakeRowLabel(name));
    const Any value = container->GetField(name);
    ZMetaData* type = value.GetType();
    ZPropertyRow record;
    record.mName = name;
    record.mMember = AnyToClassMember(value);
    record.mType = type;
    record.mValueCell = mTable->GetCell(row, 1);
    record.mButtonCell = mTable->GetCell(row, 2);

    // Held: an editor whose value cannot be shown is never attached and goes with this reference.
    ptr<ZWidget> editor;
    try
    {
        if (type == ::GetMetaData<bool>())
        {
            ZCheckBox* check = new ZCheckBox();
            editor = check;
            check->mChecked = AnyCast<bool>(value);
            check->SetUniqueName("D_" + name);
            check->SetText(L"");
            check->mOnChanged.Subscribe(this, [this, check, container, name](Any, const ZSignal::Arguments&) {
                container->SetField(name, Any(check->mChecked));
                Announce(name);
            });
        }
        else
        {
            ZTextBox* box = new ZTextBox();
            editor = box;
            box->SetMargins(1, 1, 1, 1);
            box->SetUniqueName(name);
            box->SetTextUtf8(AnyToString(value));
            box->mOnKeyUp = [this, container, name, type](ZTextBox* edited, ZKey key) {
                if (key == kCommitKey)
                    CommitDynamic(edited, container, name, type);
            };
        }
    }
    catch (const std::exception& e)
    {
        std::printf("%s\n", e.what());
        editor.reset();
    }
    PlaceEditor(record, editor.get());
    mRows.push_back(record);
}

// A null editor leaves mEditor in the record unset, which AddReflectedRow then takes as a row
// without an editor.
void ZPropertyGrid::PlaceEditor(ZPropertyRow& record, ZWidget* editor)
{
    if (!editor)
        return;
    editor->SetDockType(ZDockType::Fill);
    record.mValueCell->SetChild(editor);
    record.mEditor = editor;
}

// Turns the text of the box into the member's type and stores it. Whatever throws on the way, the
// user sees the same message and nothing is announced.
void ZPropertyGrid::Commit(ZTextBox* box, const std::string& name)
{
    try
    {
        Any object = mObject;
        Any member = object.GetMember(name);
        if (!member.HasBox())
            throw std::runtime_error(kConvertError);
        const std::string text = WideToUTF8(box->GetText());
        ZMetaData* type = member.GetType();
        const bool isFloat = type == ::GetMetaData<float>() || type == ::GetMetaData<double>();
        // Checked before ConvertTo, which would turn letters into 0 and let that be stored.
        if (isFloat && !IsFloatText(text))
            throw std::runtime_error(kConvertError);
        Any converted = Any(text).ConvertTo(type);
        if (!converted.HasBox())
            throw std::runtime_error(kConvertError);
        member = converted;
        // Read back rather than echoed, so the box shows what the object now holds, for instance
        // after a setter adjusted the value.
        box->SetTextUtf8(AnyToString(object.GetMember(name)));
    }
    catch (const std::exception&)
    {
        ShowConvertError();
        return;
    }
    // Outside the try block, so an exception from a listener is not shown as a conversion error.
    Announce(name);
}

void ZPropertyGrid::CommitDynamic(ZTextBox* box, const ptr<ZDynamicObject>& container, const std::string& name,
                                  ZMetaData* type)
{
    try
    {
        Any converted = Any(WideToUTF8(box->GetText())).ConvertTo(type);
        // The field is set only after the conversion has worked, so refused text leaves the old
        // value in place.
        if (!converted.HasBox())
            throw std::runtime_error(kConvertError);
        container->SetField(name, converted);
    }
    catch (const std::exception&)
    {
        ShowConvertError();
    }
}

void ZPropertyGrid::OpenFile(const std::string& name, ZTableCell* valueCell)
{
    if (!gPlatform)
        return;
    // The dialog may answer later: the grid and its cell are looked up again then.
    ptr<ZPropertyGrid> grid(this);
    gPlatform->ShowOpenDialog(0, {}, [grid, name, valueCell](const std::string& chosen) {
        const std::string relative = gPlatform->MakeRelativePath(chosen);
        Any object = grid->mObject;
        Any member = object.GetMember(name);
        if (!member.HasBox())
            return;
        try
        {
            member = Any(relative);
            for (const ZPropertyRow& row : grid->mRows)
            {
                // The cell pointer is only compared, never followed, because a rebuild may have
                // removed the cell in the meantime. Without a match the member is still written
                // and announced, and no text box is updated here.
                if (row.mValueCell != valueCell)
                    continue;
                if (ZTextBox* box = dynamic_cast<ZTextBox*>(row.mEditor))
                    box->SetTextUtf8(AnyToString(object.GetMember(name)));
            }
        }
        catch (const std::exception& e)
        {
            std::printf("%s\n", e.what());
            return;
        }
        grid->Announce(name);
    });
}

// Listeners get the grid as the sender and the member's name as the argument Name, which tells
// them what changed.
void ZPropertyGrid::Announce(const std::string& name)
{
    mSignal.Emit(Any(this), { { "Name", Any(name) } });
}

// Rereads the values into the editors already on show, keeping the widgets and making no
// announcement itself. For a reflected member, the unique name given to its editor is the member
// name used in the lookup.
void ZPropertyGrid::RefreshValues()
{
    if (!mTable)
        return;
    for (int i = 0; i < mTable->GetRowsCount(); ++i)
    {
        ZTableCell* cell = mTable->GetCell(i, 1);
        ZWidget* editor = cell ? cell->GetChild() : nullptr;
        if (!editor)
            continue;
        // Guarded row by row, so a value that cannot be read leaves its editor unchanged and the
        // rows after it are still refreshed.
        try
        {
            if (ZTextBox* box = dynamic_cast<ZTextBox*>(editor))
                box->SetTextUtf8(AnyToString(mObject.GetMember(box->GetUniqueName())));
            else if (ZCheckBox* check = dynamic_cast<ZCheckBox*>(editor))
                check->mChecked = AnyToBool(mObject.GetMember(check->GetUniqueName()));
        }
        catch (const std::exception&)
        {
        }
    }
}
