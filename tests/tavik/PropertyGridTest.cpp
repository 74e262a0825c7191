// Objects are shown through an Any, which holds a reference: they live on the heap.
// The property grid and the array editor: rows from reflection (hidden members left out, a check box
// for a bool, a grey box for a read-only member, a "..." button for a file path), commits on Enter
// with the message for text that does not convert, dynamic fields after the reflected rows, and the
// container rows of the array editor with its "-", "+" and commit.
#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/VectorTypes.h"
#include "core/ZDynamicObject.h"
#include "core/ZTypeManager.h"
#include "editor/panels/ZArrayEditorView.h"
#include "editor/panels/ZPropertyGrid.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZPlatformLinux.h"
#include "support/CaptureOutput.h"
#include "widgets/ZButton.h"
#include "widgets/ZCheckBox.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Seven fields are reflected and one of them is hidden, so a grid shows six rows; Reset is
// registered as a method and gets none. The attribute lists steer the editor: a read-only row gets
// no commit handler and a file path gets a button.
class Inspected : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<Inspected>(); }
    static void Reflect(ZMetaData& meta)
    {
        meta.AddBase<ZObject, Inspected>()
            .AddConstructor<Inspected>()
            .AddField("mCount", &Inspected::mCount)
            .AddField("mSpeed", &Inspected::mSpeed)
            .AddField("mEnabled", &Inspected::mEnabled)
            .AddField("mLabel", &Inspected::mLabel, { "ReadOnly" })
            .AddField("mSecret", &Inspected::mSecret, { "Hidden" })
            .AddField("mTexture", &Inspected::mTexture, { "FilePath" })
            .AddField("mSteps", &Inspected::mSteps)
            .AddMethod("Reset", &Inspected::Reset);
    }
    void Reset() { mCount = 0; }

    int mCount = 7;
    float mSpeed = 1.5f;
    bool mEnabled = false;
    std::string mLabel = "fixed";
    int mSecret = 3;
    std::string mTexture = "images/a.png";
    std::vector<int> mSteps{ 10, 20, 30 };
};

// The hidden member stands between two visible ones, so c is found at row index 2 just when the
// grid leaves hidden members out instead of keeping a gap for them.
class ThreeMembers : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<ThreeMembers>(); }
    static void Reflect(ZMetaData& meta)
    {
        meta.AddBase<ZObject, ThreeMembers>()
            .AddConstructor<ThreeMembers>()
            .AddField("a", &ThreeMembers::a)
            .AddField("b", &ThreeMembers::b)
            .AddField("hidden", &ThreeMembers::hidden, { "Hidden" })
            .AddField("c", &ThreeMembers::c);
    }
    int a = 1;
    int b = 2;
    int hidden = 0;
    int c = 3;
};

class Nothing : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<Nothing>(); }
    static void Reflect(ZMetaData& meta) { meta.AddBase<ZObject, Nothing>().AddConstructor<Nothing>(); }
};

// Has two sources of rows: mLevel through reflection, and whatever a test stores at run time in
// the DynamicObject that comes with the protocol base.
class Scripted : public ZObject, public ZDynamicObjectProtocol
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<Scripted>(); }
    static void Reflect(ZMetaData& meta)
    {
        meta.AddBase<ZObject, Scripted>()
            .AddBase<ZDynamicObjectProtocol, Scripted>()
            .AddConstructor<Scripted>()
            .AddField("mLevel", &Scripted::mLevel);
    }
    int mLevel = 1;
};

// A list reached only through a getter that returns a copy and a setter.
class Copied : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<Copied>(); }
    static void Reflect(ZMetaData& meta)
    {
        // The vector itself is not registered, so an editor that starts from the metadata has to
        // go through the getter and the setter.
        meta.AddBase<ZObject, Copied>().AddConstructor<Copied>().AddProperty("Values", &Copied::GetValues,
                                                                              &Copied::SetValues);
    }
    std::vector<float> GetValues() const { return mValues; }
    void SetValues(const std::vector<float>& values) { mValues = values; }
    std::vector<float> mValues{ 1.0f, 2.0f };
};

// The initializer runs while the program's globals are set up, before main, so the five types are
// registered by the time SetUp asks for all types to be reflected. The bool just gives the lambda
// a place to run.
const bool sInspectedRegistered = [] {
    RegisterType<Copied>("PropertyGridCopied", &Copied::Reflect);
    RegisterType<Inspected>("PropertyGridInspected", &Inspected::Reflect);
    RegisterType<ThreeMembers>("PropertyGridThreeMembers", &ThreeMembers::Reflect);
    RegisterType<Nothing>("PropertyGridNothing", &Nothing::Reflect);
    RegisterType<Scripted>("PropertyGridScripted", &Scripted::Reflect);
    return true;
}();

class PropertyGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTypeManager::Instance().ReflectAllTypes();
        mPlatform = dynamic_cast<ZPlatformLinux*>(gPlatform);
        // GTEST_SKIP leaves SetUp at once and the test body is not run, so the tests can use
        // mPlatform and mGrid without checking them. TearDown still runs, with mGrid empty.
        if (!mPlatform)
            GTEST_SKIP() << "needs the desktop platform";
        // Answers and boxes belong to the global platform and would outlast a test: a leftover
        // answer would be taken by the next dialog, and a leftover box would break the tests that
        // expect exactly one.
        mPlatform->ClearDialogAnswers();
        mPlatform->ClearShownBoxes();
        mGrid = new ZPropertyGrid();
        // The lambda captures the fixture, so TearDown lets go of the grid before the fixture is
        // destroyed. Tests read the announced names from mAnnounced in the order they came.
        mGrid->mSignal.Subscribe(this, [this](Any sender, const ZSignal::Arguments& arguments) {
            EXPECT_EQ(AnyCast<ZWidget*>(sender), mGrid.get());
            mAnnounced.push_back(AnyCast<std::string>(arguments.at("Name")));
        });
    }
    void TearDown() override
    {
        mGrid.reset();
        ZUIManager::Instance()->Clear();
    }

    // Sets the object and updates in one step, so the table and rows can be read as soon as it
    // returns. An empty Any is accepted and takes the table away.
    void Show(const Any& object)
    {
        mGrid->SetObject(object);
        mGrid->Update();
    }

    // Searches by name from the first row and gives null when none matches. The result points into
    // the grid's own rows, so look it up again after another Show.
    const ZPropertyRow* Row(const std::string& name)
    {
        for (const ZPropertyRow& row : mGrid->GetRows())
        {
            if (row.mName == name)
                return &row;
        }
        return nullptr;
    }

    // Null covers three cases: no such row, a row without an editor, as for a container, and an
    // editor of another kind, such as a check box. dynamic_cast passes a null editor on as null.
    ZTextBox* Box(const std::string& name)
    {
        const ZPropertyRow* row = Row(name);
        return row ? dynamic_cast<ZTextBox*>(row->mEditor) : nullptr;
    }

    // Sends a key-up without a key-down before it, since the commit hangs on the release. The
    // event lives on the stack and is gone when the call returns.
    static void Release(ZTextBox* box, int key)
    {
        ZKeyboardEvent event(ZKeyboardEventType::KeyUp, key);
        box->OnKeyEvent(&event);
    }

    static void TypeAndCommit(ZTextBox* box, const std::string& text)
    {
        box->SetTextUtf8(text);
        Release(box, ZPropertyGrid::kCommitKey);
    }

    ZPlatformLinux* mPlatform = nullptr;
    ptr<ZPropertyGrid> mGrid;
    std::vector<std::string> mAnnounced;
};
} // namespace

TEST_F(PropertyGrid, RowsComeFromTheVisibleFieldsAndPropertiesOnly)
{
    ptr<ThreeMembers> objectHeld(new ThreeMembers());
    ThreeMembers& object = *objectHeld;
    Show(Any(&object));
    ASSERT_NE(mGrid->GetTable(), nullptr);
    EXPECT_EQ(mGrid->GetTable()->GetRowsCount(), 3) << "the hidden member is not counted";
    ASSERT_EQ(mGrid->GetRows().size(), 3u);
    EXPECT_EQ(mGrid->GetRows()[0].mName, "a");
    EXPECT_EQ(mGrid->GetRows()[2].mName, "c");
    EXPECT_EQ(mGrid->GetSize(), vec2(230.0f, 70.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mGrid->GetTable()->GetRow(i)->mCurrentHeight, 20);
    auto* label = dynamic_cast<ZLabel*>(mGrid->GetTable()->GetCell(1, 0)->GetChild());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), L"b");

    Show(Any(&object));
    EXPECT_EQ(mGrid->GetChildsCount(), 1) << "a second Update leaves one table";
    EXPECT_EQ(mGrid->GetRows().size(), 3u);

    ptr<Nothing> emptyHeld(new Nothing());
    Nothing& empty = *emptyHeld;
    Show(Any(&empty));
    EXPECT_TRUE(mGrid->GetRows().empty());
    // The table keeps one row even though no member is listed, so its row count cannot be used as
    // the number of members; the size of GetRows can.
    EXPECT_EQ(mGrid->GetTable()->GetRowsCount(), 1);
    EXPECT_EQ(mGrid->GetSize(), vec2(0.0f, 5.0f));

    Show(Any());
    EXPECT_EQ(mGrid->GetChildsCount(), 0);
    EXPECT_EQ(mGrid->GetTable(), nullptr);
}

TEST_F(PropertyGrid, EditorsFollowTheMembersTypeAndAttributes)
{
    ptr<Inspected> objectHeld(new Inspected());
    Inspected& object = *objectHeld;
    // The capture has to be open while the rows are built, because the conversion message checked
    // at the end is printed during Show, when the vector member turns out to have no text form.
    ztest::CaptureStdout capture;
    Show(Any(&object));
    const std::string printed = capture.Finish();
    ASSERT_EQ(mGrid->GetRows().size(), 6u) << "the hidden field and the method have no row";

    auto* check = dynamic_cast<ZCheckBox*>(Row("mEnabled")->mEditor);
    ASSERT_NE(check, nullptr) << "a bool is a check box";
    EXPECT_FALSE(check->IsChecked());
    EXPECT_EQ(check->GetUniqueName(), "mEnabled");
    check->SetChecked(true);
    EXPECT_TRUE(object.mEnabled);
    EXPECT_EQ(mAnnounced, std::vector<std::string>{ "mEnabled" });

    ZTextBox* label = Box("mLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->IsEditable());
    EXPECT_EQ(label->GetColor(), ZColor(0.9f, 0.9f, 0.9f, 1.0f)) << "read-only rows are grey";
    // Without a key-up handler, Enter in this box has nothing to run, so a read-only value cannot
    // be committed from it.
    EXPECT_FALSE(label->mOnKeyUp);
    EXPECT_TRUE(Box("mCount")->IsEditable());
    EXPECT_EQ(Box("mCount")->GetText(), L"7");
    EXPECT_EQ(Row("mCount")->mButton, nullptr);

    const ZPropertyRow* texture = Row("mTexture");
    ASSERT_NE(texture->mButton, nullptr) << "a file path has its dialog button";
    EXPECT_EQ(texture->mButton->GetName(), "OpenFileDialog");
    EXPECT_EQ(texture->mButtonCell->GetChild(), texture->mButton);

    const ZPropertyRow* steps = Row("mSteps");
    EXPECT_EQ(steps->mEditor, nullptr) << "a container has no text form";
    EXPECT_EQ(steps->mValueCell->GetChild(), nullptr);
    EXPECT_NE(printed.find("Invalid type conversion!\n"), std::string::npos) << printed;
}

TEST_F(PropertyGrid, EnterCommitsTextThatConvertsAndRefusesTextThatDoesNot)
{
    ptr<Inspected> objectHeld(new Inspected());
    Inspected& object = *objectHeld;
    Show(Any(&object));
    ZTextBox* count = Box("mCount");
    count->SetTextUtf8("42");
    Release(count, 'A');
    EXPECT_EQ(object.mCount, 7) << "only Enter commits";
    EXPECT_TRUE(mAnnounced.empty());
    Release(count, ZPropertyGrid::kCommitKey);
    EXPECT_EQ(object.mCount, 42);
    EXPECT_EQ(mAnnounced, std::vector<std::string>{ "mCount" });

    struct Case
    {
        const char* member;
        const char* text;
    };
    // Empty text is refused for a float as well, not read as 0. Clearing the boxes and names on
    // each turn lets the checks expect exactly one new box and no announcement per case.
    for (const Case& refused : { Case{ "mCount", "abc" }, Case{ "mSpeed", "fast" }, Case{ "mSpeed", "" } })
    {
        SCOPED_TRACE(std::string(refused.member) + " <- '" + refused.text + "'");
        mPlatform->ClearShownBoxes();
        mAnnounced.clear();
        TypeAndCommit(Box(refused.member), refused.text);
        ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
        EXPECT_EQ(mPlatform->GetShownBoxes()[0].first, "Exception");
        EXPECT_EQ(mPlatform->GetShownBoxes()[0].second, "Unable to convert value!");
        EXPECT_TRUE(mAnnounced.empty());
    }
    EXPECT_EQ(object.mCount, 42);
    EXPECT_FLOAT_EQ(object.mSpeed, 1.5f) << "letters in a float field keep the old value";

    // Spaces around the number are ignored, and the box is then rewritten from the stored float,
    // which also drops the trailing zero.
    TypeAndCommit(Box("mSpeed"), " 2.50 ");
    EXPECT_FLOAT_EQ(object.mSpeed, 2.5f);
    EXPECT_EQ(Box("mSpeed")->GetText(), L"2.5") << "the box shows the value as stored";
}

TEST_F(PropertyGrid, TheFileButtonStoresTheChosenPathRelativeToTheRoots)
{
    ptr<Inspected> objectHeld(new Inspected());
    Inspected& object = *objectHeld;
    Show(Any(&object));
    // One answer is queued for two clicks. The first click takes it, and the second finds the
    // queue empty, which counts as a dialog closed without a choice.
    mPlatform->QueueOpenDialogAnswer(mPlatform->MakeRelativePath("images/b.png"));
    const ZPropertyRow* texture = Row("mTexture");
    texture->mButton->mOnClick(texture->mButton);
    EXPECT_EQ(object.mTexture, "images/b.png");
    EXPECT_EQ(Box("mTexture")->GetText(), L"images/b.png");
    EXPECT_EQ(mAnnounced, std::vector<std::string>{ "mTexture" });

    texture->mButton->mOnClick(texture->mButton);
    EXPECT_EQ(object.mTexture, "images/b.png") << "a dialog closed without a choice changes nothing";
    EXPECT_EQ(mAnnounced.size(), 1u);
}

TEST_F(PropertyGrid, RefreshReadsTheValuesAgainWithoutRebuilding)
{
    ptr<Inspected> objectHeld(new Inspected());
    Inspected& object = *objectHeld;
    Show(Any(&object));
    ZTextBox* count = Box("mCount");
    object.mCount = 11;
    object.mEnabled = true;
    mGrid->RefreshValues();
    EXPECT_EQ(Box("mCount"), count);
    EXPECT_EQ(count->GetText(), L"11");
    EXPECT_TRUE(dynamic_cast<ZCheckBox*>(Row("mEnabled")->mEditor)->IsChecked());
    // The refresh turns the check box on, yet nothing is announced: values read from the object
    // must not look like edits by the user.
    EXPECT_TRUE(mAnnounced.empty());
}

TEST_F(PropertyGrid, DynamicFieldsFollowTheReflectedRows)
{
    ptr<Scripted> object(new Scripted());
    // The type of the stored value picks the editor: the bool gets a check box, while the int gets
    // a text box whose text is converted back to int on commit.
    object->DynamicObject->SetField("speed", Any(3));
    object->DynamicObject->SetField("visible", Any(true));
    Show(Any(object.get()));
    ASSERT_EQ(mGrid->GetRows().size(), 3u);
    EXPECT_EQ(mGrid->GetRows()[0].mName, "mLevel");
    const ZPropertyRow* visible = Row("visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->mMember, nullptr);
    auto* check = dynamic_cast<ZCheckBox*>(visible->mEditor);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetUniqueName(), "D_visible");
    check->SetChecked(false);
    EXPECT_FALSE(AnyCast<bool>(object->DynamicObject->GetField("visible")));
    EXPECT_EQ(mAnnounced, std::vector<std::string>{ "visible" });

    mAnnounced.clear();
    TypeAndCommit(Box("speed"), "8");
    EXPECT_EQ(AnyCast<int>(object->DynamicObject->GetField("speed")), 8);
    EXPECT_TRUE(mAnnounced.empty()) << "a dynamic commit is not announced";
    TypeAndCommit(Box("speed"), "eight");
    EXPECT_EQ(AnyCast<int>(object->DynamicObject->GetField("speed")), 8);
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    EXPECT_EQ(mPlatform->GetShownBoxes()[0].second, "Unable to convert value!");
}

// ---------------------------------------------------------------- array editor

namespace
{
// The array table has the index in column 0, the value in column 1 and the erase button in column
// 2. Fetch the box again after a commit or an erase, because the grid rebuilds its rows then.
ZTextBox* ElementBox(ZArrayPropertyGrid* grid, int row)
{
    return dynamic_cast<ZTextBox*>(grid->GetTable()->GetCell(row, 1)->GetChild());
}

std::wstring IndexText(ZArrayPropertyGrid* grid, int row)
{
    auto* label = dynamic_cast<ZLabel*>(grid->GetTable()->GetCell(row, 0)->GetChild());
    return label ? label->GetText() : L"?";
}
} // namespace

TEST_F(PropertyGrid, TheArrayEditorListsEditsErasesAndAppendsElements)
{
    ptr<Inspected> objectHeld(new Inspected());
    Inspected& object = *objectHeld;
    // The Any refers to the vector inside the object, so edits in the view show up in
    // object.mSteps. The object is declared before the view and therefore outlives it.
    Any steps = Any(&object).GetMember("mSteps");
    ptr<ZArrayEditorView> view(new ZArrayEditorView(steps));
    ZArrayPropertyGrid* grid = view->GetGrid();
    ASSERT_NE(grid->GetTable(), nullptr);
    ASSERT_EQ(grid->GetTable()->GetRowsCount(), 3);
    EXPECT_EQ(IndexText(grid, 0), L"0");
    EXPECT_EQ(IndexText(grid, 2), L"2");
    EXPECT_EQ(grid->GetSize().y, 70.0f);
    EXPECT_EQ(ElementBox(grid, 1)->GetText(), L"20");
    EXPECT_EQ(view->GetSize(), vec2(600.0f, 300.0f));
    EXPECT_TRUE(view->IsMovable());
    EXPECT_TRUE(view->IsResizable());

    ZTextBox* box = ElementBox(grid, 1);
    box->SetTextUtf8("25");
    Release(box, ZPropertyGrid::kCommitKey);
    EXPECT_EQ(object.mSteps, (std::vector<int>{ 10, 25, 30 }));
    EXPECT_EQ(ElementBox(grid, 1)->GetText(), L"25") << "rebuilt from the stored value";

    // Row 0 is looked up now and not earlier, since the commit in row 1 rebuilt the table. The
    // refused text leaves 10 in place.
    box = ElementBox(grid, 0);
    box->SetTextUtf8("ten");
    Release(box, ZPropertyGrid::kCommitKey);
    EXPECT_EQ(object.mSteps[0], 10);
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    EXPECT_EQ(mPlatform->GetShownBoxes()[0].first, "Exception");

    auto* erase = dynamic_cast<ZButton*>(grid->GetTable()->GetCell(0, 2)->GetChild());
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(erase->GetName(), "-");
    // Erasing row 0 takes out the 10 and moves the others up: 30, once at index 2, is now in row 1
    // and its label has to read "1".
    erase->mOnClick(erase);
    EXPECT_EQ(object.mSteps, (std::vector<int>{ 25, 30 }));
    ASSERT_EQ(grid->GetTable()->GetRowsCount(), 2);
    EXPECT_EQ(IndexText(grid, 1), L"1");

    ZNode2D* found = nullptr;
    view->Enumerate([&](ZNode2D* node) {
        if (!found && node->GetName() == "add")
            found = node;
    });
    auto* add = dynamic_cast<ZButton*>(found);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetLabel()->GetText(), L"+");
    add->mOnClick(add);
    EXPECT_EQ(object.mSteps, (std::vector<int>{ 25, 30, 0 }));
    EXPECT_EQ(grid->GetTable()->GetRowsCount(), 3);

    // "OK" closes the window from its own button: it lives until the next mouse event.
    ZUIManager::Instance()->AddWidget(view.get());
    // Must be emptied first, or the guard in the lambda would keep it pointing at the add button.
    found = nullptr;
    view->Enumerate([&](ZNode2D* node) {
        if (!found && node->GetName() == "ok")
            found = node;
    });
    auto* ok = dynamic_cast<ZButton*>(found);
    ASSERT_NE(ok, nullptr);
    ok->mOnClick(ok);
    EXPECT_FALSE(ZUIManager::Instance()->HasWidget(view.get()));
}

TEST_F(PropertyGrid, AnEmptyContainerShowsNoTableAndStillTakesAnElement)
{
    ptr<Inspected> objectHeld(new Inspected());
    Inspected& object = *objectHeld;
    object.mSteps.clear();
    ptr<ZArrayPropertyGrid> grid(new ZArrayPropertyGrid(Any(&object).GetMember("mSteps")));
    EXPECT_EQ(grid->GetTable(), nullptr);
    // The element type is known without an element to look at, which is what lets an empty list
    // grow.
    EXPECT_EQ(grid->GetElementType(), ::GetMetaData<int>());
    EXPECT_TRUE(grid->PushBackDefault());
    grid->Update();
    EXPECT_EQ(object.mSteps, std::vector<int>{ 0 });
    ASSERT_NE(grid->GetTable(), nullptr);

    // A plain int is not a container: the grid stays without a table and the append reports false.
    // The view accepts it too, with nothing after the colon in its title.
    ptr<ZArrayPropertyGrid> plain(new ZArrayPropertyGrid(Any(5)));
    EXPECT_EQ(plain->GetTable(), nullptr);
    EXPECT_FALSE(plain->PushBackDefault());
    ptr<ZArrayEditorView> view(new ZArrayEditorView(Any(5)));
    EXPECT_EQ(view->mTitle->GetText(), L"Array editor: ");
}

TEST_F(PropertyGrid, AListBehindAPropertyIsWrittenBackThroughItsSetter)
{
    ptr<Copied> object(new Copied());
    ptr<ZArrayPropertyGrid> grid(new ZArrayPropertyGrid(Any(object.get()).GetMember("Values")));
    ASSERT_NE(grid->GetTable(), nullptr);
    ZTextBox* box = ElementBox(grid.get(), 1);
    box->SetTextUtf8("5");
    Release(box, ZPropertyGrid::kCommitKey);
    EXPECT_EQ(object->mValues, (std::vector<float>{ 1.0f, 5.0f }));
    // The append has to start from the list as it is now: the 5 in the middle of the result shows
    // that the earlier edit was not lost to an older copy.
    EXPECT_TRUE(grid->PushBackDefault());
    EXPECT_EQ(object->mValues, (std::vector<float>{ 1.0f, 5.0f, 0.0f }));
}
