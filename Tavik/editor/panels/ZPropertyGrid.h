// ZPropertyGrid: the editor's object inspector. For an object held in an Any it builds a three-column
// table from reflection: the member's name, an editor for its value (a check box for a bool, else a
// text box that commits on Enter) and, for "FilePath" members, a "..." button with the open dialog.
// Members marked "Hidden" get no row, "ReadOnly" ones a grey box that cannot be edited. Objects with a
// dynamic-field container (script variables) list their free fields after the reflected ones. Every
// edit written back is announced on mSignal with the grid as sender and {"Name": member name}.
// Main thread only.
#pragma once

#include "core/Any.h"
#include "core/ZSignal.h"
#include "widgets/ZWidget.h"

#include <string>
#include <vector>

class ZButton;
class ZClassMember;
class ZDynamicObject;
class ZTable;
class ZTableCell;
class ZTextBox;

struct ZPropertyRow
{
    std::string mName;
    // Null for a dynamic field.
    ZClassMember* mMember = nullptr;
    ZMetaData* mType = nullptr;
    ZTableCell* mValueCell = nullptr;
    ZTableCell* mButtonCell = nullptr;
    // The text box or check box in the value cell; null when the value could not be shown.
    ZWidget* mEditor = nullptr;
    // The "..." button of a "FilePath" member.
    ZButton* mButton = nullptr;
};

class ZPropertyGrid : public ZWidget
{
public:
    static constexpr float kRowHeight = 20.0f;
    static constexpr float kWidth = 230.0f;
    // Key code that commits a text edit.
    static constexpr int kCommitKey = 13;

    ZPropertyGrid();
    ~ZPropertyGrid() override;
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    // Rebinds the grid to another object (never writes into the old one); does not rebuild.
    void SetObject(const Any& object);
    const Any& GetObject() const { return mObject; }
    // Rebuilds the whole table from the object.
    void Update();
    // Re-reads the values of the reflected rows' editors without rebuilding or announcing.
    void RefreshValues();
    std::vector<ZPropertyRow>& GetRows() { return mRows; }
    ZTable* GetTable() const { return mTable; }

    ZSignal mSignal;

private:
    void AddReflectedRow(ZClassMember* member, int row);
    void AddDynamicRow(const ptr<ZDynamicObject>& container, const std::string& name, int row);
    void Commit(ZTextBox* box, const std::string& name);
    void CommitDynamic(ZTextBox* box, const ptr<ZDynamicObject>& container, const std::string& name,
                       ZMetaData* type);
    void OpenFile(const std::string& name, ZTableCell* valueCell);
    void Announce(const std::string& name);
    // The row's editor docked into its value cell; an editor that failed to show its value is dropped.
    void PlaceEditor(ZPropertyRow& record, ZWidget* editor);

    // Owned by the grid's children.
    ZTable* mTable = nullptr;
    Any mObject;
    std::vector<ZPropertyRow> mRows;
};

// The value as a bool through the reflection's conversion; throws "Invalid type conversion!".
bool AnyToBool(const Any& value);
// The value's text form; throws when the type has none.
std::string AnyToString(const Any& value);
// The dynamic-field container, or null with "Bad cast!" on the standard output.
ptr<ZDynamicObject> AnyToDynamicObject(const Any& value);
ZClassMember* AnyToClassMember(const Any& value);
// Name labels of the inspector rows: 3 units from the left, centred vertically.
ZWidget* MakeRowLabel(const std::string& text);
// The inspectors' table, attached to `parent`: white, no border, name 35 %, value 55 %, button 25 units.
ZTable* MakeInspectorTable(ZWidget* parent, int rows);
// Every row 20 units high, laid out at once.
void FinishInspectorTable(ZTable* table);
