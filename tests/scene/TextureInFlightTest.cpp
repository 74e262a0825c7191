// Drawables whose texture is still loading in the background: they update and draw without reading
// what the loader thread writes into the texture (its flags, its rectangle), and take the texture's
// blend mode once the load is handed back. These also run under the thread sanitizer.
#include "scene/DrawableTestFixture.h"

#include "resources/ZTexture.h"
#include "resources/ZTextureManager.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZEmitter.h"
#include "scene/ZSprite2D.h"
#include "scene/ZSprite2DMesh.h"

#include <string>

namespace
{
// One parameterised test runs the same steps for each kind of drawable in the table. A case's make
// function builds the node and starts a background load of its texture; the test then runs whole
// frames while the load is pending, finishes it and runs one more. The node's blend mode tells the
// two phases apart: Normal before the load is handed back, Premultiplied after.
struct InFlightCase
{
    const char* name;
    ptr<ZNode2D> (*make)(const std::string& path);
    // GoogleTest finds this function by argument lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const InFlightCase& c, std::ostream* os) { *os << c.name; }
};

class DrawableTextureInFlight : public DrawableTest, public ::testing::WithParamInterface<InFlightCase>
{
};

// An update and a draw, as a frame gives them.
void Frame(ZNode2D* node)
{
    node->Update(0.1f);
    node->UpdateMatrixIfNeeded();
    node->Visit();
    gRender.Flush();
}

// Serves the mesh types that share SetSize and SetTexture; the explicit size gives them an area to
// draw before the texture has one.
template <typename Mesh>
ptr<ZNode2D> MakeMesh(const std::string& path)
{
    ptr<Mesh> mesh(new Mesh());
    mesh->SetSize(vec2(64.0f, 32.0f));
    mesh->SetTexture(path);
    return mesh;
}

const InFlightCase kInFlightCases[] = {
    { "Sprite",
      [](const std::string& path) -> ptr<ZNode2D> {
          ptr<ZSprite2D> sprite(new ZSprite2D());
          sprite->SetTexture(path);
          return sprite;
      } },
    { "AnimatedSprite",
      [](const std::string& path) -> ptr<ZNode2D> {
          ptr<ZAnimatedSprite2D> sprite(new ZAnimatedSprite2D());
          // Frames of 4 × 4 split the 8 × 8 image into four. They are set by hand, so the
          // animation can run before the image size is known.
          sprite->SetFrameSize(vec2(4.0f, 4.0f));
          sprite->SetFrameCount(4);
          sprite->SetFPS(10);
          sprite->SetTexture(path);
          sprite->Play();
          return sprite;
      } },
    { "SpriteMesh", &MakeMesh<ZSprite2DMesh> },
    { "BezierMesh", &MakeMesh<ZBezierMesh> },
    { "Emitter",
      [](const std::string& path) -> ptr<ZNode2D> {
          ptr<ZEmitter> emitter(new ZEmitter());
          emitter->SetParticleSize(20.0f);
          // At 100 particles a second, a frame step of 0.1 gives about ten, so the emitter has
          // something to draw during the load.
          emitter->SetBirthRate(100.0f);
          emitter->SetTexture(path);
          emitter->Activate();
          return emitter;
      } },
};
} // namespace

TEST_P(DrawableTextureInFlight, UpdatesAndDrawsWithoutReadingTheLoadAndTakesItsBlendModeOnceLoaded)
{
    const InFlightCase& c = GetParam();
    const std::string path =
        PutImage(std::string("inflight/") + c.name + ".png", 8, 8, [](int, int) { return RGBA(255, 255, 255, 128); });
    ptr<ZNode2D> node = c.make(path);
    node->SetPosition(vec3(128.0f, 128.0f, 0.0f));
    // Finds the texture that the node's own request registered, so the test watches the same
    // object as the node.
    ptr<ZTexture> texture = ZTextureManager::Instance().FindTexture(path);
    ASSERT_NE(texture, nullptr);
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(texture->IsLoadInFlight()) << "the load is handed back only by the resource manager's update";
        Frame(node.get());
        EXPECT_EQ(node->GetBlendMode(), ZBlendMode::Normal) << "the node's own mode while the texture loads";
    }
    FinishLoads();
    ASSERT_TRUE(texture->IsLoaded());
    Frame(node.get());
    EXPECT_EQ(node->GetBlendMode(), ZBlendMode::Premultiplied) << "a loaded image is premultiplied on upload";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drawables, DrawableTextureInFlight, ::testing::ValuesIn(kInFlightCases),
                         [](const auto& info) { return std::string(info.param.name); });
