/*
 * Writes node trees to object JSON, reads them back, and feeds the reader damaged or unusual
 * texts. A text goes through DeserializeFromJson into an Any, from which AnyCast takes the root
 * node; an Any without a box means that nothing was read. Type reflection has to run first, since
 * objects are made from the type names in the text. Tests of bad input start a capture of standard
 * output before the read and compare what was logged, so an additional or missing line fails most
 * of them. They also check parents and reference counts, because a child is created by the reader
 * before a node takes it.
 */
#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/Value.h"
#include "core/ZTypeManager.h"
#include "scene/ZComponent.h"
#include "scene/ZNode2D.h"
#include "scene/ZUICanvas.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace
{
class NodeJson : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }
};

// Builds three levels: a root with a component, a hidden child, and a canvas below that. The tree
// holds the inner nodes once the local handles go, so the caller needs to keep just the returned
// root.
ptr<ZNode2D> SampleTree()
{
    ptr<ZNode2D> root(new ZNode2D());
    root->SetName("root");
    root->SetPosition(vec3(10, 20, 0.5f));
    root->SetRotation(45);
    root->SetScale(vec2(2, 3));
    root->SetSize(vec2(100, 50));
    // The switch is set before the value, the same order in which the properties are written to
    // JSON, so 0.5 and 0.25 are stored as shares.
    root->SetIsAnchorPercent(true);
    root->SetAnchor(vec2(0.5f, 0.25f));
    root->SetColor(ZColor(1, 0.5f, 0.25f, 0.75f));
    root->SetTag(7);
    root->SetUniqueName("hero");
    root->SetBlendModeName("Additive");
    auto* component = new ZComponent();
    component->SetName("Plain");
    component->SetEnabled(false);
    root->AddComponent(component);

    ptr<ZNode2D> child(new ZNode2D());
    child->SetName("child");
    child->SetVisible(false);
    root->AttachChild(child);
    ptr<ZUICanvas> canvas(new ZUICanvas());
    canvas->SetCanvasZOrder(3);
    child->AttachChild(canvas);
    return root;
}
} // namespace

TEST_F(NodeJson, MembersAreWrittenInTheirOrder)
{
    // The temporary tree lives until the end of this full expression, which is long enough for the
    // raw pointer to be written out.
    const std::string text = SerializeToJson(MakeObjectValue(SampleTree().get()));
    rapidjson::Document document;
    document.Parse(text.c_str());
    ASSERT_TRUE(document.IsObject());
    std::vector<std::string> names;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
        names.emplace_back(it->name.GetString());
    // "Type" first, then the fields, then the properties in table order.
    const std::vector<std::string> expected = { "Type",       "mComponents",   "mChilds",       "Name",
                                                "UniqueName", "Tag",           "PositionPercent", "AnchorPercent",
                                                "SizePercent", "Position",     "Rotation",      "Scale",
                                                "Anchor",     "Size",          "Color",         "Opacity",
                                                "Visible",    "CascadeOpacity", "BlendMode" };
    // The order matters because the reader assigns members as they come: the three percent
    // switches must precede Position, Anchor and Size, which they affect.
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(document["Type"].GetString(), "ZNode2D");
    EXPECT_STREQ(document["mChilds"]["Type"].GetString(), "vector<ZNode2D*>");
    // This walks from the root through its first child to the canvas. The type name is written per
    // element, so a derived node in a list of ZNode2D* keeps its own type and properties.
    const auto& canvas = document["mChilds"]["Elements"][0]["mChilds"]["Elements"][0];
    EXPECT_STREQ(canvas["Type"].GetString(), "ZUICanvas");
    EXPECT_EQ(canvas["CanvasZOrder"].GetInt(), 3);
    // A node without children writes no "Elements".
    EXPECT_FALSE(canvas.HasMember("mChilds") && canvas["mChilds"].HasMember("Elements"));
}

TEST_F(NodeJson, TreeReadsBackEqual)
{
    const std::string first = SerializeToJson(MakeObjectValue(SampleTree().get()));
    const Any read = DeserializeFromJson(first);
    ZNode2D* root = AnyCast<ZNode2D*>(read);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(root->GetAnchor(), vec2(0.5f, 0.25f));
    EXPECT_TRUE(root->IsAnchorPercent());
    EXPECT_EQ(root->GetTag(), 7);
    EXPECT_EQ(root->GetBlendModeName(), "Additive");
    ASSERT_EQ(root->GetChildsCount(), 1);
    ZNode2D* child = root->GetChildNode(0);
    // No parent is written in the text; the link is restored when the child list is taken over.
    // The component's owner further down is restored in the same way.
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_FALSE(child->IsVisible());
    ASSERT_EQ(child->GetChildsCount(), 1);
    auto* canvas = dynamic_cast<ZUICanvas*>(child->GetChildNode(0));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetCanvasZOrder(), 3);
    ZComponent* component = root->GetComponent("Plain");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetOwner(), root);
    EXPECT_FALSE(component->IsEnabled());
    // The 0.75 was given as the alpha of the root's colour.
    EXPECT_FLOAT_EQ(root->GetDisplayedOpacity(), 0.75f);

    // Comparing the second writing with the first catches any written member that is lost or
    // altered without a check of its own.
    EXPECT_EQ(SerializeToJson(read), first);
}

TEST_F(NodeJson, OldChildsArrayIsRead)
{
    const std::string text = R"({
    "Type": "ZNode2D",
    "Childs": [
        { "Type": "ZNode2D", "Name": "a" },
        { "Type": "ZNode2D", "Name": "b" }
    ],
    "Name": "old"
})";
    const Any read = DeserializeFromJson(text);
    ZNode2D* root = AnyCast<ZNode2D*>(read);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildsCount(), 2);
    EXPECT_EQ(root->GetChildNode(1)->GetName(), "b");
    EXPECT_EQ(root->GetChildNode(1)->GetParent(), root);
    // The parent alone holds the child; a reference left over from the reading would make this 2.
    EXPECT_EQ(root->GetChildNode(0)->GetReferencesCount(), 1);
}

TEST_F(NodeJson, ChildrenThatAreNotNodesAreSkippedWithOneLine)
{
    // The element is put between two good nodes, "a" and "b", and the line is the one error
    // expected for it, without its prefix.
    struct Case
    {
        const char* element;
        std::string line;
    };
    // Elements that are null or of the wrong type are reported with their place in the list, here
    // 1. An unknown or absent type is reported without a place.
    const Case cases[] = {
        { "null", "a null element of 'vector<ZNode2D*>' is skipped at /mChilds/Elements/1" },
        { R"({"Type": "ZNod2D"})", "Unable to deserialize object of unexisting type: 'ZNod2D'" },
        { R"({"Name": "untyped"})", "Object value has no 'Type' member!" },
        { R"({"Type": "ZComponent"})",
          "an element of type 'ZComponent' cannot be held by 'vector<ZNode2D*>' and is skipped at /mChilds/Elements/1" },
        { R"("text")", "an element of type 'string' cannot be held by 'vector<ZNode2D*>' and is skipped at /mChilds/Elements/1" },
        { "7", "an element of type 'int' cannot be held by 'vector<ZNode2D*>' and is skipped at /mChilds/Elements/1" },
    };
    for (const Case& c : cases)
    {
        // Both the current form and the old "Childs" array.
        const std::string current = std::string(R"({"Type": "ZNode2D", "mChilds": {"Type": "vector<ZNode2D*>", "Elements": [{"Type": "ZNode2D", "Name": "a"}, )") +
                                    c.element + R"(, {"Type": "ZNode2D", "Name": "b"}]}, "Name": "top"})";
        // The old array has no "Elements" level, yet its errors are expected with the same
        // /mChilds/Elements/1 path as the current form.
        const std::string old = std::string(R"({"Type": "ZNode2D", "Childs": [{"Type": "ZNode2D", "Name": "a"}, )") +
                                c.element + R"(, {"Type": "ZNode2D", "Name": "b"}], "Name": "top"})";
        for (const std::string& text : { current, old })
        {
            ztest::CaptureStdout capture;
            const Any read = DeserializeFromJson(text);
            // Comparing the complete output, not searching in it, proves that one bad element logs
            // exactly one line.
            EXPECT_EQ(capture.Finish(), "[ERR] Deserializer: " + c.line + "\n") << text;
            ZNode2D* root = AnyCast<ZNode2D*>(read);
            ASSERT_NE(root, nullptr) << text;
            EXPECT_EQ(root->GetName(), "top");
            ASSERT_EQ(root->GetChildsCount(), 2) << text;
            EXPECT_EQ(root->GetChildNode(0)->GetName(), "a");
            // The skipped element leaves no gap: "b" was third in the text and becomes child 1.
            EXPECT_EQ(root->GetChildNode(1)->GetName(), "b");
            EXPECT_EQ(root->GetChildNode(1)->GetParent(), root);
        }
    }
}

TEST_F(NodeJson, ComponentListsSkipElementsThatAreNotComponents)
{
    // Elements 0, 2 and 3 are bad in three ways: null, a node instead of a component, and an
    // unknown type. Their lines must come in that order, and the good element between them must
    // survive.
    const std::string text = R"({"Type": "ZNode2D", "mComponents": {"Type": "ZComponentSet", "mComponentsVector": {"Type": "vector<ZComponent*>", "Elements": [null, {"Type": "ZComponent", "Name": "Kept"}, {"Type": "ZNode2D"}, {"Type": "Nope"}]}}, "Name": "owner"})";
    ztest::CaptureStdout capture;
    const Any read = DeserializeFromJson(text);
    const std::string where = " at /mComponents/mComponentsVector/Elements/";
    EXPECT_EQ(capture.Finish(),
              "[ERR] Deserializer: a null element of 'vector<ZComponent*>' is skipped" + where + "0\n"
              "[ERR] Deserializer: an element of type 'ZNode2D' cannot be held by 'vector<ZComponent*>' and is skipped" +
                  where + "2\n"
              "[ERR] Deserializer: Unable to deserialize object of unexisting type: 'Nope'\n");
    ZNode2D* owner = AnyCast<ZNode2D*>(read);
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->GetAllComponents().size(), 1u);
    EXPECT_EQ(owner->GetAllComponents()[0]->GetName(), "Kept");
}

// A read that stops after a node's children were read drops the half-made node, children and all,
// with its error; the children were never attached, and the drop must not wait for them forever.
TEST_F(NodeJson, ANodeWhoseReadStopsAfterItsChildrenIsDroppedWithThem)
{
    // An unknown type stops the whole read when it belongs to a member such as Position, while as
    // a list element it is just skipped. Position stands after mChilds here, so both children
    // exist by the time the read stops.
    const std::string text = R"({"Type": "ZNode2D", "mChilds": {"Type": "vector<ZNode2D*>", "Elements": [{"Type": "ZNode2D", "Name": "a"}, {"Type": "ZNode2D", "Name": "b"}]}, "Position": {"Type": "vec6"}})";
    ztest::CaptureStdout capture;
    const Any read = DeserializeFromJson(text);
    const std::string log = capture.Finish();
    EXPECT_FALSE(read.HasBox());
    // The exact wording is left open here; it is enough that an error was logged.
    EXPECT_NE(log.find("[ERR] Deserializer: "), std::string::npos) << log;
}

// Members are assigned in document order, the last value of a member given twice winning without a
// line; a child list read over another gives the first one's children back (the leak checker of the
// test build fails the test otherwise). Text that is not JSON reads as empty without a line.
TEST_F(NodeJson, MembersGivenTwiceAndTextsThatAreNotJson)
{
    const std::string a = R"({"Type": "ZNode2D", "Name": "a"})";
    const std::string b = R"({"Type": "ZNode2D", "Name": "b"})";
    // Wraps the given elements as a complete mChilds member; an empty string gives a list without
    // elements.
    const auto childs = [](const std::string& elements) {
        return R"("mChilds": {"Type": "vector<ZNode2D*>", "Elements": [)" + elements + "]}";
    };
    // An empty name together with an empty log marks a text that is not JSON, for which no object
    // is expected.
    struct Case
    {
        std::string text;
        std::string name;
        std::vector<std::string> children;
        std::string log;
    };
    // A later list replaces the earlier one and is not added to it: "a" followed by "b, a" gives
    // b, a. This holds even when the later list is empty or its one element is skipped. The last
    // three texts fail through a trailing comma, trailing text and a surplus brace.
    const Case cases[] = {
        { R"({"Type": "ZNode2D", "Name": "top", "Name": "again"})", "again", {}, "" },
        { R"({"Type": "ZNode2D", )" + childs(a) + R"(, "Name": "top", )" + childs(b + ", " + a) + "}", "top",
          { "b", "a" }, "" },
        { R"({"Type": "ZNode2D", )" + childs(a + ", " + b) + ", " + childs("") + R"(, "Name": "top"})", "top", {}, "" },
        { R"({"Type": "ZNode2D", "Name": "top", )" + childs(a) + ", " + childs(R"({"Type": "Nope"})") + "}", "top", {},
          "[ERR] Deserializer: Unable to deserialize object of unexisting type: 'Nope'\n" },
        { R"({"Type": "ZNode2D", "Name": "top",})", "", {}, "" },
        { R"({"Type": "ZNode2D", "Name": "top"} trailing)", "", {}, "" },
        { R"({"Type": "ZNode2D", "Name": "top"}})", "", {}, "" },
    };
    for (const Case& c : cases)
    {
        // Names the text in each failure message, since all the cases share the same checks.
        SCOPED_TRACE(c.text);
        ztest::CaptureStdout capture;
        const Any read = DeserializeFromJson(c.text);
        EXPECT_EQ(capture.Finish(), c.log);
        ZNode2D* root = AnyCast<ZNode2D*>(read);
        if (c.name.empty() && c.log.empty())
        {
            EXPECT_FALSE(read.HasBox());
            // There is no root to look at, so the remaining checks are passed over.
            continue;
        }
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetName(), c.name);
        ASSERT_EQ(root->GetChildsCount(), int(c.children.size()));
        for (size_t i = 0; i < c.children.size(); ++i)
        {
            EXPECT_EQ(root->GetChildNode(int(i))->GetName(), c.children[i]);
            EXPECT_EQ(root->GetChildNode(int(i))->GetParent(), root);
            // A child kept by a replaced list or by the reader would show a higher count here.
            EXPECT_EQ(root->GetChildNode(int(i))->GetReferencesCount(), 1);
        }
    }
}

// A read that stops inside a child list drops the children read so far with the list; their
// references go back (the leak checker of the test build fails the test otherwise).
TEST_F(NodeJson, AChildListWhoseReadStopsGivesBackItsChildren)
{
    // The Position of "b" has no "Type", and that stops the read. An element without a type logs
    // the same line but is skipped, as the cases further up show; here the fault is in a member of
    // the element, so the list and the root go as well.
    const std::string text = R"({"Type": "ZNode2D", "mChilds": {"Type": "vector<ZNode2D*>", "Elements": [{"Type": "ZNode2D", "Name": "a"}, {"Type": "ZNode2D", "Name": "b", "Position": {"y": 1}}]}})";
    ztest::CaptureStdout capture;
    const Any read = DeserializeFromJson(text);
    EXPECT_EQ(capture.Finish(), "[ERR] Deserializer: Object value has no 'Type' member!\n");
    EXPECT_FALSE(read.HasBox());
}

// A member named like a method takes no value and its value is not made: a child list read for it
// would be dropped with the references it holds (the leak checker of the test build sees those).
TEST_F(NodeJson, AMemberNamedLikeAMethodIsSkippedUnread)
{
    // The unknown type "Nope" inside the list is the probe: had the value been read, it would have
    // logged an error, so the empty output proves that the value was passed over.
    const std::string text = R"({"Type": "ZNode2D", "Name": "top", "SetName": {"Type": "vector<ZNode2D*>", "Elements": [{"Type": "ZNode2D", "Name": "a"}, {"Type": "Nope"}]}})";
    ztest::CaptureStdout capture;
    const Any read = DeserializeFromJson(text);
    EXPECT_EQ(capture.Finish(), "");
    ZNode2D* root = AnyCast<ZNode2D*>(read);
    ASSERT_NE(root, nullptr);
    // SetName was not called with the list either, so the name set before it stands.
    EXPECT_EQ(root->GetName(), "top");
    EXPECT_EQ(root->GetChildsCount(), 0);
}
