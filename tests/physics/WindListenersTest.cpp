// A wind listener destroyed while still added to the wind controller (its started tree dropped without
// a stop) leaves the controller's list, so the next wind push reaches only live listeners.
#include "physics/ZWindController.h"
#include "physics/components/ZComponentBranch.h"
#include "physics/components/ZComponentCloth.h"
#include "physics/components/ZComponentDynamicBezier.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZSprite2DMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

TEST(WindListeners, AStartedTreeDroppedWithoutAStopLeavesNoListenerBehind)
{
    struct Case
    {
        const char* name;
        // A node carrying the wind-reacting component, which it returns through `listener`.
        std::function<ZNode2D*(ZWindInterface*& listener)> make;
    };
    const Case cases[] = {
        { "cloth",
          [](ZWindInterface*& listener) -> ZNode2D* {
              auto* sprite = new ZSprite2DMesh();
              sprite->SetSize(vec2(2, 2));
              sprite->SetHSegments(2);
              sprite->SetVSegments(2);
              auto* cloth = new ZComponentCloth();
              sprite->AddComponent(cloth);
              listener = cloth;
              return sprite;
          } },
        { "dynamic Bezier",
          [](ZWindInterface*& listener) -> ZNode2D* {
              auto* mesh = new ZBezierMesh();
              mesh->SetSize(vec2(100, 50));
              auto* bezier = new ZComponentDynamicBezier();
              mesh->AddComponent(bezier);
              listener = bezier;
              return mesh;
          } },
        { "branch",
          [](ZWindInterface*& listener) -> ZNode2D* {
              auto* node = new ZNode2D();
              auto* branch = new ZComponentBranch();
              node->AddComponent(branch);
              listener = branch;
              return node;
          } },
    };
    const std::vector<ZWindInterface*>& listeners = ZWindController::Instance()->GetListeners();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = listeners.size();
        ZWindInterface* listener = nullptr;
        {
            ptr<ZNode2D> root(new ZNode2D());
            root->AttachChild(c.make(listener));
            root->Start();
            ASSERT_EQ(std::count(listeners.begin(), listeners.end(), listener), 1);
        }
        EXPECT_EQ(listeners.size(), before);
        EXPECT_EQ(std::count(listeners.begin(), listeners.end(), listener), 0);
        // What a wind area does each tick: every listener left is alive to be pushed.
        const std::vector<ZWindInterface*> left = listeners;
        for (ZWindInterface* live : left)
            live->ApplyWind(nullptr, vec2(1, 0));
    }
}
